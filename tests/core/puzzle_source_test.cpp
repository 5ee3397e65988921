// The readable source of a puzzle: made into files byte for byte, written
// back from any well-formed puzzle so that making it again gives the same
// bytes, and every mistake of a source named with its line.

#include "puzzle_make.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "core/files/puzzle_loader.h"
#include "core/files/puzzle_source.h"
#include "core/model/field_rules.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // file name -> bytes

std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

Files sample_files(const std::vector<std::string>& names) {
    Files files;
    for (const std::string& n : names) files[n] = testing::read_file(fs::path(KALTIS_SAMPLES) / n);
    return files;
}

Files side_by_side_files(const std::string& prefix, const std::vector<std::string>& rows, int count, bool flag) {
    Files files;
    const auto blocks = testing::side_by_side_blocks(rows, count);
    for (int p = 1; p <= count; ++p) {
        testing::FixtureOptions options;
        options.side_by_side = flag;
        options.continuation = p;
        files[prefix + continuation_number_text(static_cast<Integer>(p)) + ".pzm"] =
            testing::puzzle_file(blocks[static_cast<std::size_t>(p - 1)], options);
    }
    return files;
}

// A file with everything the grid does not give: other labels and flags'
// spelling, a title with blanks around it and bytes beyond ASCII, marks and
// dashed borders, another number and value, ";" in a clue, a clue that only
// begins with "/", a one-letter field flagged as a start, a non-letter field
// other than "$1$", a letter outside the alphabet, an entered letter that is
// none, and an index line without an archive.
std::string odd_puzzle() {
    return crlf({"x/nema.bmp/ 12 /", "Ime ukr{tenice: Neobi~na \xe8 ", "Dimenzije:  004x003", "Opis:",
                 "Nastavak broj:1", "H:0", "V:0", "H:0", "V:0",
                 // row 1
                 "M$0$1$012", "$11$7$3$more; pu~ina$/nema.bmp/mesto$",
                 "AA$1$0$000", "",
                 "R$0$0$1$010", "",
                 "$0$", "",
                 // row 2
                 "E$0$0$000", "$01$1$0$$ena$",
                 "$1$", "",
                 "a$0$0$000", "$10$9$0$/samo kosa crta$$",
                 "K7$0$0$000", "",
                 // row 3
                 "L$0$0$000", "",
                 "$1$", "",
                 "$1$", "",
                 "Q$0$0$000", "$10$5$0$$$"});
}

struct RoundTripCase {
    const char* name;
    Files (*files)();
    const char* opened;
};

const RoundTripCase round_trip_cases[] = {
    {"SampleWithMediaArchive", [] { return sample_files({"ukrstenica.pzm", "ukrstenica.pzd"}); }, "ukrstenica.pzm"},
    {"SampleInThreeContinuations",
     [] { return sample_files({"velik001.pzm", "velik002.pzm", "velik003.pzm"}); }, "velik002.pzm"},
    {"FixtureInOneFile",
     [] { return Files{{"jedna.pzm", testing::puzzle_file({"MAR#K", "E#ANA", "SOL#O"})}}; }, "jedna.pzm"},
    {"FixtureSmallPuzzle", [] { return Files{{"mala.pzm", testing::small_puzzle()}}; }, "mala.pzm"},
    {"FixtureSideBySide",
     [] { return side_by_side_files("proba", {"ABCDEF#HI", "A#CDE#GHI", "ABC#EFGHI"}, 3, true); }, "proba001.pzm"},
    {"FixtureSideBySideWithoutFlag",
     [] { return side_by_side_files("bezfl", {"ABCDEF", "A#CDE#", "ABC#EF"}, 2, false); }, "bezfl002.pzm"},
    {"FixtureStacked",
     [] {
         return Files{{"snima001.pzm", testing::stacked_continuation('A', "prva")},
                      {"snima002.pzm", testing::stacked_continuation('K', "druga; treca")}};
     },
     "snima001.pzm"},
    {"FixtureOneFileWithTheStackedFlag",
     [] {
         testing::FixtureOptions options;
         options.stacked = true;
         options.title = "[ta je ovo";
         return Files{{"zastava.pzm", testing::puzzle_file({"AB#", "C#D", "EFG"}, options)}};
     },
     "zastava.pzm"},
    {"EverythingTheGridDoesNotGive", [] { return Files{{"neobicna.pzm", odd_puzzle()}}; }, "neobicna.pzm"},
};

class SourceRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// make(source(P)) == P, every file byte for byte, archives included.
TEST_P(SourceRoundTrip, MakingTheSourceGivesThePuzzleBack) {
    const RoundTripCase& c = GetParam();
    testing::TempFolder temp{"source_round_trip"};
    const Files original = c.files();
    for (const auto& [name, bytes] : original) testing::write_file(temp.root() / "in" / name, bytes);

    const pack::SourceResult source = pack::puzzle_source((temp.root() / "in" / c.opened).string());
    ASSERT_TRUE(source.ok()) << (source.errors.empty() ? "" : source.errors.front());
    for (const std::string& note : source.notes) EXPECT_EQ(note.find("druga\u010dija"), std::string::npos) << note;

    std::map<std::string, std::string> media;
    for (const pack::PackItem& item : source.media) media[item.name] = item.bytes;
    const Result<PuzzleDesign, SourceFault> design = parse_source(source.text, "ignored");
    ASSERT_TRUE(design.ok()) << pack::source_message(design.error()) << "\n" << source.text;
    const pack::MakeResult made =
        pack::make_puzzle(source.text, design->name, [&media](const std::string& n) -> std::optional<std::string> {
            const auto it = media.find(n);
            if (it == media.end()) return std::nullopt;
            return it->second;
        });
    ASSERT_TRUE(made.ok()) << made.errors.front() << "\n" << source.text;
    Files remade;
    for (const pack::MadeFile& f : made.files) remade[f.name] = f.bytes;
    EXPECT_EQ(remade.size(), original.size());
    for (const auto& [name, bytes] : original) {
        ASSERT_TRUE(remade.count(name)) << name << " was not made\n" << source.text;
        EXPECT_TRUE(remade[name] == bytes) << name << " differs\n" << source.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Puzzles, SourceRoundTrip, ::testing::ValuesIn(round_trip_cases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(PuzzleSource, LeavesTheEnteredLettersOutWhenAsked) {
    testing::TempFolder temp{"source_entered"};
    testing::write_file(temp.root() / "mala.pzm", testing::small_puzzle());
    const pack::SourceResult source = pack::puzzle_source((temp.root() / "mala.pzm").string(), false);
    ASSERT_TRUE(source.ok());
    EXPECT_EQ(source.text.find("upisano:"), std::string::npos) << source.text;
    const pack::MakeResult made = pack::make_puzzle(source.text, "x", pack::media_files_in(temp.root().string()));
    ASSERT_TRUE(made.ok());
    std::string expected = testing::small_puzzle();
    expected.replace(expected.find("RR$"), 3, "R$");
    EXPECT_EQ(made.files.front().bytes, expected);
}

// ---------------------------------------------------------------------------
// A hand-made source
// ---------------------------------------------------------------------------

// Cyrillic and Latin rows, the digraphs as one letter and marked, clues by
// answer and by number, a media item, a circle and an entered letter.
const char* const hand_made = "naziv: Ćirilica i latinica\n"
                              "opis: Džak; ljuska\n"
                              "datoteka: ruka\n"
                              "\n"
                              "mreža:\n"
                              "  ЉУТ\n"
                              "  Е # (nj)\n"
                              "// the third row\n"
                              "  ǅAK\n"
                              "\n"
                              "kružići:\n"
                              "o..\n"
                              "...\n"
                              "..o\n"
                              "upisano:\n"
                              "L..\n"
                              "#.#\n"
                              "...\n"
                              "vodoravno:\n"
                              "(LJ)UT: Ljut kao paprika\n"
                              "3. /vetar.avi/Torba\n"
                              "uspravno:\n"
                              "1: Ljeto na jugu\n"
                              "T(Nj)K: \\x2Fne medij\n";

TEST(PuzzleSource, MakesAHandMadeSourceByteForByte) {
    const pack::MakeResult made = pack::make_puzzle(hand_made, "ignored", [](const std::string& name) {
        return name == "vetar.avi" ? std::optional<std::string>("RIFF") : std::nullopt;
    });
    ASSERT_TRUE(made.ok()) << made.errors.front();
    ASSERT_EQ(made.files.size(), 2u);
    EXPECT_EQ(made.files[0].name, "ruka.pzm");
    EXPECT_EQ(made.files[0].bytes,
              crlf({"ruka/vetar.avi/4", "Naziv:]irilica i latinica", "Dimenzije:  003x003", "Opis:D`ak; ljuska",
                    "Nastavak:1", "Horizontalno:0", "Vertikalno:0", "Horizontalno:0", "Vertikalno:0",
                    "QL$0$1$000", "$11$1$0$Ljut kao paprika$Ljeto na jugu$",
                    "U$0$0$000", "", "T$0$0$000", "$01$2$0$$/ne medij$",
                    "E$0$0$000", "", "$1$", "", "W$0$0$000", "",
                    "X$0$0$000", "$10$3$0$/vetar.avi/Torba$$", "A$0$0$000", "", "K$0$1$000", ""}));
    EXPECT_EQ(made.files[1].name, "ruka.pzd");
    EXPECT_EQ(made.files[1].bytes, "RIFF" + std::string(996, '0'));
}

TEST(PuzzleSource, SplitsIntoContinuationsWithTheirNamesAndArchives) {
    const std::string source = "datoteka: deoba\nnastavci: 2 naniže\nmreža:\nABC\nD#E\nFGH\nI#J\n"
                               "vodoravno:\nABC: /a.txt/prvi\nFGH: /b.txt/treći\n"
                               "uspravno:\nADFI: dole\nCEHJ: dole dva\n";
    const pack::MakeResult made = pack::make_puzzle(source, "x", [](const std::string& name) {
        return std::optional<std::string>("tekst " + name);
    });
    ASSERT_TRUE(made.ok()) << made.errors.front();
    std::vector<std::string> names;
    for (const auto& f : made.files) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"deoba001.pzm", "deoba002.pzm", "deoba001.pzd", "deoba002.pzd"}));
    EXPECT_EQ(made.files[0].bytes.substr(0, made.files[0].bytes.find("\r\n", 20) + 2),
              crlf({"deoba001/a.txt/11", "Naziv:"}));
    // The down words start in block 1; block 2 has only its across words.
    EXPECT_NE(made.files[1].bytes.find("Vertikalno:1\r\n"), std::string::npos);
    EXPECT_NE(made.files[1].bytes.find("$10$3$0$/b.txt/tre}i$$"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Mistakes
// ---------------------------------------------------------------------------

// A good source; each case changes one line.
const char* const good_source = "datoteka: proba\n"       // 1
                                "naziv: Proba\n"          // 2
                                "mreža:\n"                // 3
                                "MAR\n"                   // 4
                                "E#A\n"                   // 5
                                "vodoravno:\n"            // 6
                                "MAR: More\n"             // 7
                                "uspravno:\n"             // 8
                                "1: Mesto\n"              // 9
                                "RA: Egipatski bog\n";    // 10

std::string with_line(int n, const std::string& text) {
    std::string s = good_source;
    std::size_t at = 0;
    for (int k = 1; k < n; ++k) at = s.find('\n', at) + 1;
    const std::size_t end = s.find('\n', at);
    return s.substr(0, at) + text + s.substr(end);
}

std::string unsafe_name(int line, const std::string& name) {
    return "red " + std::to_string(line) + ": ime medija \u201e" + name +
           "\u201c nije dozvoljeno: obi\u010dno ime datoteke iz fascikle izvora, izme\u0111u dve kose crte, bez "
           "\u201e..\u201c, putanje, \u201e$\u201c, \u201e;\u201c i slova sa kva\u010dicama.";
}

std::string too_large(const std::string& size) {
    return "red 1: mre\u017ea " + size + " prelazi granice formata: najvi\u0161e 16383 polja, najvi\u0161e 999 "
           "kolona i 999 redova u nastavku, a re\u010di najvi\u0161e polovina polja.";
}

struct BadSourceCase {
    const char* name;
    std::string source;
    std::string message;  // the whole first message
};

const std::vector<BadSourceCase>& bad_sources() {
    static const std::vector<BadSourceCase> cases = {
        {"LetterOutsideTheAlphabet", with_line(4, "MAQ"), "red 4: znak \u201eQ\u201c nije slovo azbuke."},
        {"LetterOfNoSerbianScript", with_line(5, "E#\u00c4"), "red 5: znak \u201e\u00c4\u201c nije slovo azbuke."},
        {"WordWithoutAClue", with_line(10, "// no clue"), "red 4: re\u010d uspravno 2 RA nema pitanje."},
        {"ClueWithoutAWord", with_line(10, "RA: bog\nKOS: ptica"),
         "red 11: pitanje \u201eKOS\u201c nema svoju re\u010d u mre\u017ei."},
        {"ClueNumberWithoutAWord", with_line(9, "7: Mesto"), "red 9: pitanje \u201e7\u201c nema svoju re\u010d u mre\u017ei."},
        {"GridOverTheFieldLimit", "mre\u017ea:\n" + [] {
             std::string rows;
             for (int r = 0; r < 130; ++r) rows += std::string(130, '#') + "\n";
             return rows;
         }(),
         too_large("130 x 130")},
        {"GridWiderThanAFileHolds", "mre\u017ea:\n" + std::string(1000, '#') + "\n", too_large("1000 x 1")},
        {"DollarInAClue", with_line(7, "MAR: Mo$re"), "red 7: tekst pitanja ne sme da sadr\u017ei \u201e$\u201c."},
        {"MediaNameWithDots", with_line(7, "MAR: /../tajna.bmp/More"), unsafe_name(7, "..")},
        {"MediaNameEmpty", with_line(7, "MAR: //etc/passwd"), unsafe_name(7, "")},
        {"MediaNameWithABackslash", with_line(7, "MAR: /a\\x5Cb.bmp/More"), unsafe_name(7, "a\\x5Cb.bmp")},
        {"MediaNameWithAMarkedLetter", with_line(7, "MAR: /kru\u0161ka.bmp/More"), unsafe_name(7, "kru\u0161ka.bmp")},
        {"MediaNameWithoutItsSecondSlash", with_line(7, "MAR: /more.bmp"), unsafe_name(7, "more.bmp")},
        {"MissingMediaFile", with_line(7, "MAR: /nema.bmp/More"),
         "red 7: medij \u201enema.bmp\u201c nije u fascikli izvora (ili nije obi\u010dna datoteka)."},
        {"SplitThatDoesNotDivide", with_line(2, "nastavci: 2 uporedo"),
         "red 2: nastavci ne dele mre\u017eu 3 x 2 na jednake delove."},
        {"SplitWithoutADirection", with_line(2, "nastavci: 2"), "red 2: vrednost posle \u201enastavci:\u201c ne mo\u017ee da se pro\u010dita."},
        {"RaggedRow", with_line(5, "E#AB"), "red 5: red mre\u017ee ima 4 polja, a prvi red 3."},
        {"UnknownLine", with_line(2, "naslov: Proba"), "red 2: red nije ni klju\u010dna re\u010d, ni red mre\u017ee, "
         "ni pitanje (pitanja stoje posle \u201evodoravno:\u201c ili \u201euspravno:\u201c)."},
        {"RepeatedKeyword", with_line(1, "naziv: A\nnaziv: B"), "red 2: \u201enaziv:\u201c je ve\u0107 zadato."},
        {"BadDigraph", with_line(4, "MA(Lx)"), "red 4: \u201e(Lx)\u201c nije (Lj), (Nj) ni (D\u017e)."},
        {"BadEscape", with_line(7, "MAR: More \\n"), "red 7: \u201e\\n\u201c nije oznaka bajta (\\xHH, dve heksadecimalne cifre)."},
        {"AmbiguousAnswer", "mre\u017ea:\nMA\n##\nMA\nvodoravno:\nMA: prvi\n",
         "red 6: odgovor \u201eMA\u201c se javlja vi\u0161e puta; pitanje navedi brojem re\u010di."},
        {"RepeatedClue", with_line(10, "RA: bog\n2: opet"), "red 11: re\u010d \u201e2\u201c ve\u0107 ima pitanje."},
        {"EnteredLetterOnABlockedField", std::string(good_source) + "upisano:\n...\n.A.\n",
         "red 13: upisano slovo ili kru\u017ei\u0107 na crnom polju."},
        {"CircleRowsThatDoNotMatch", std::string(good_source) + "kru\u017ei\u0107i:\no..\n",
         "red 12: redovi se ne poklapaju sa mre\u017eom (isti broj redova i polja)."},
        {"FileNameEndingInDigits", with_line(1, "datoteka: proba123"), "red 1: ime datoteke \u201eproba123\u201c nije "
         "dobro: obi\u010dno ime bez ta\u010dke, za nastavke ta\u010dno pet znakova, a za ukr\u0161tenicu u jednoj "
         "datoteci ne sme da se zavr\u0161ava sa tri cifre."},
        {"ContinuationPrefixNotFiveCharacters", with_line(1, "datoteka: pro\nnastavci: 1 uporedo"),
         "red 1: ime datoteke \u201epro\u201c nije dobro: obi\u010dno ime bez ta\u010dke, za nastavke ta\u010dno pet "
         "znakova, a za ukr\u0161tenicu u jednoj datoteci ne sme da se zavr\u0161ava sa tri cifre."},
        {"NoGrid", "naziv: Prazno\n", "izvor nema mre\u017eu (\u201emre\u017ea:\u201c pa redovi slova)."},
        {"RawFieldOutsideTheGrid", std::string(good_source) + "polje 4 1: A$0$0$000\n", "red 11: mesto je izvan ukr\u0161tenice."},
        {"NotUtf8", with_line(2, "naziv: \xe8"), "red 2: tekst nije u kodu UTF-8."},
        {"GridWithoutAnyWordToShow", "mre\u017ea:\nA#\n#B\n", "proba.pzm: U prozoru ukr\u0161tenice nema nijedne re\u010di."},
    };
    return cases;
}

class BadSource : public ::testing::TestWithParam<BadSourceCase> {};

TEST_P(BadSource, IsNamedWithItsLineAndNothingIsMade) {
    testing::TempFolder temp{"bad_source"};
    testing::write_file(temp.root() / "proba.txt", GetParam().source);
    const auto before = testing::folder_tree(temp.root());
    const pack::MakeResult made = pack::make_puzzle_file((temp.root() / "proba.txt").string());
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.errors.front(), GetParam().message);
    EXPECT_TRUE(made.files.empty());
    EXPECT_EQ(testing::folder_tree(temp.root()), before);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, BadSource, ::testing::ValuesIn(bad_sources()),
                         [](const ::testing::TestParamInfo<BadSourceCase>& info) { return info.param.name; });

// A media file of the right name that is a link is not followed out of the
// source's folder.
TEST(PuzzleSource, DoesNotFollowALinkedMediaFile) {
    testing::TempFolder temp{"source_link"};
    testing::write_file(temp.root() / "elsewhere" / "tajna.bmp", "BM tajna");
    fs::create_directories(temp.root() / "izvor");
    fs::create_symlink(temp.root() / "elsewhere" / "tajna.bmp", temp.root() / "izvor" / "tajna.bmp");
    testing::write_file(temp.root() / "izvor" / "proba.txt", with_line(7, "MAR: /tajna.bmp/More"));
    const pack::MakeResult made = pack::make_puzzle_file((temp.root() / "izvor" / "proba.txt").string());
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.errors.front(), "red 7: medij \u201etajna.bmp\u201c nije u fascikli izvora (ili nije obi\u010dna datoteka).");
}

// The tool itself: a mistake leaves the folder as it was and exits with 1;
// a good source writes the puzzle.
TEST(KaltisPackMake, WritesNothingForABadSourceAndThePuzzleForAGoodOne) {
    testing::TempFolder temp{"pack_make"};
    testing::write_file(temp.root() / "proba.txt", with_line(4, "MAQ"));
    const auto before = testing::folder_tree(temp.root());
    const std::string run = std::string("'") + KALTIS_PACK + "' make '" + (temp.root() / "proba.txt").string() +
                            "' 2>'" + (temp.root() / "..err").string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(run.c_str())), 1);
    const std::string err = testing::read_file(temp.root() / "..err");
    EXPECT_NE(err.find("red 4: znak \u201eQ\u201c nije slovo azbuke."), std::string::npos) << err;
    fs::remove(temp.root() / "..err");
    EXPECT_EQ(testing::folder_tree(temp.root()), before);

    testing::write_file(temp.root() / "proba.txt", good_source);
    EXPECT_EQ(WEXITSTATUS(std::system((std::string("'") + KALTIS_PACK + "' make '" +
                                       (temp.root() / "proba.txt").string() + "' >/dev/null").c_str())),
              0);
    const std::string made = testing::read_file(temp.root() / "proba.pzm");
    EXPECT_EQ(made.substr(0, 30), "\r\nNaziv:Proba\r\nDimenzije:  003");
}

// The committed samples are what their sources make.
TEST(Samples, AreMadeFromTheirSources) {
    for (const char* source : {"ukrstenica.txt", "velik.txt"}) {
        const pack::MakeResult made = pack::make_puzzle_file((fs::path(KALTIS_SAMPLES) / "src" / source).string());
        ASSERT_TRUE(made.ok()) << made.errors.front();
        for (const pack::MadeFile& f : made.files)
            EXPECT_TRUE(f.bytes == testing::read_file(fs::path(KALTIS_SAMPLES) / f.name)) << f.name;
    }
}

}  // namespace
}  // namespace kaltis
