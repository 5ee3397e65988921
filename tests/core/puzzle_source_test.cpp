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

// Every expected file text goes through this, so the cases list plain lines and the CRLF line ends
// of the format are added in one place.
std::string crlf(const std::vector<std::string>& lines) { return testing::crlf_text(lines); }

// The map is keyed by the bare file name, which is also how the round trip looks up the files it
// has made again.
Files sample_files(const std::vector<std::string>& names) { return testing::files_of(KALTIS_SAMPLES, names); }

// Cuts one grid into `count` blocks and gives each its own file, numbered from 1 in three digits:
// prefix "proba" and count 3 give proba001.pzm to proba003.pzm. `flag` only sets the side-by-side
// option in the files; the cut is the same without it, so a case can check that a puzzle is put
// together rightly when its files do not state their arrangement.
Files side_by_side_files(const std::string& prefix, const std::vector<std::string>& rows, int count, bool flag) {
    Files files;
    const auto blocks = testing::side_by_side_blocks(rows, count);
    for (int p = 1; p <= count; ++p) {
        testing::FixtureOptions options;
        options.side_by_side = flag;
        // The continuation number in the header must agree with the one in the file name, so both
        // come from the same `p`. It counts from 1 while the blocks are indexed from 0, hence the
        // p - 1 below.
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
    // Nine header lines come first, then two lines for each field, row by row: the field itself
    // and its clue line, which is empty where no word starts. For 4 x 3 fields that is 9 + 2 * 12
    // = 33 lines, so a field added or taken out needs both of its lines and a change of the
    // dimensions.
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

// One puzzle to be turned into a source and back. `files` is a plain function pointer, which a
// lambda can fill only if it captures nothing; the files are therefore built when the test runs
// and not when the table is set up.
struct RoundTripCase {
    const char* name;
    Files (*files)();
    // The one file handed to puzzle_source. In the cases velik002.pzm and bezfl002.pzm it is not
    // the first continuation, so the others have to be found from any of the files, in both
    // directions.
    const char* opened;
};

// `name` becomes part of the test's name, so it must be unique in the table and hold only letters
// and digits.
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
         // The second text holds a ";" while the first does not, so the character has to come
         // through a puzzle of several files as well.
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
    {"TextsWithLatinPairsThatAreTwoLetters",
     [] {
         // A puzzle made elsewhere: its texts hold L J, N J, D Ž as two
         // letters beside the one-letter codes.
         testing::FixtureOptions options;
         // The title has both spellings side by side: "Lj" as two bytes and "Q" as the one-letter
         // code. If the source wrote both in the same way, making it again could not tell them
         // apart and the bytes would differ.
         options.title = "INJEKCIJA, nad`iveti, Lj, Qubav i KRAQ";
         return Files{{"parovi.pzm", testing::puzzle_file({"ABC", "D#E"}, options)}};
     },
     "parovi.pzm"},
};

class SourceRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// make(source(P)) == P, every file byte for byte, archives included.
TEST_P(SourceRoundTrip, MakingTheSourceGivesThePuzzleBack) {
    // The way through the test: write the files to disk, read them as a source, parse that source
    // for its name, make it again with the media the source came with, and compare each file with
    // the original bytes.
    const RoundTripCase& c = GetParam();
    testing::TempFolder temp{"source_round_trip"};
    // The originals are kept in memory for the comparison at the end. On disk they go to a folder
    // "in" of their own, so that the search for continuations sees nothing else.
    const Files original = c.files();
    for (const auto& [name, bytes] : original) testing::write_file(temp.root() / "in" / name, bytes);

    const pack::SourceResult source = pack::puzzle_source((temp.root() / "in" / c.opened).string());
    ASSERT_TRUE(source.ok()) << (source.errors.empty() ? "" : source.errors.front());
    // Notes as such are allowed. Only one with the word for "different" fails the case, since a
    // puzzle that would come out different breaks the rule tested here.
    for (const std::string& note : source.notes) EXPECT_EQ(note.find("druga\u010dija"), std::string::npos) << note;

    // Stands in for the source's folder: the lookup passed to make_puzzle below answers from this
    // map, so no media file has to be written to disk.
    std::map<std::string, std::string> media;
    for (const pack::PackItem& item : source.media) media[item.name] = item.bytes;
    // The source is parsed once on its own because its name is needed below. "ignored" is the name
    // to fall back on when the source states none; each case expects the source to state it,
    // otherwise the files made would bear the wrong names.
    const Result<PuzzleDesign, SourceFault> design = parse_source(source.text, "ignored");
    ASSERT_TRUE(design.ok()) << pack::source_message(design.error()) << "\n" << source.text;
    const pack::MakeResult made =
        pack::make_puzzle(source.text, design->name, [&media](const std::string& n) -> std::optional<std::string> {
            // An unknown name must give nullopt and not an empty string: nullopt means there is no
            // such medium, while an empty string would be a medium of zero bytes.
            const auto it = media.find(n);
            if (it == media.end()) return std::nullopt;
            return it->second;
        });
    // The streamed text is evaluated only when the assertion fails, so errors.front() is not
    // reached on an empty list after a success.
    ASSERT_TRUE(made.ok()) << made.errors.front() << "\n" << source.text;
    Files remade;
    for (const pack::MadeFile& f : made.files) remade[f.name] = f.bytes;
    // Equal sizes rule out files too many; the loop over the originals then finds those that are
    // missing or differ. Neither check is enough alone.
    EXPECT_EQ(remade.size(), original.size());
    for (const auto& [name, bytes] : original) {
        // The assertion has to come before remade[name], because operator[] on a map adds an empty
        // entry for a name it does not have.
        ASSERT_TRUE(remade.count(name)) << name << " was not made\n" << source.text;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and the source and
        // not two whole files with their archive bytes.
        EXPECT_TRUE(remade[name] == bytes) << name << " differs\n" << source.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Puzzles, SourceRoundTrip, ::testing::ValuesIn(round_trip_cases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// The second argument of puzzle_source turns the entered letters off. The puzzle made from such a
// source must be the original with just the entered letter gone and all other bytes the same.
TEST(PuzzleSource, LeavesTheEnteredLettersOutWhenAsked) {
    testing::TempFolder temp{"source_entered"};
    testing::write_file(temp.root() / "mala.pzm", testing::small_puzzle());
    const pack::SourceResult source = pack::puzzle_source((temp.root() / "mala.pzm").string(), false);
    ASSERT_TRUE(source.ok());
    EXPECT_EQ(source.text.find("upisano:"), std::string::npos) << source.text;
    const pack::MakeResult made = pack::make_puzzle(source.text, "x", pack::media_files_in(temp.root().string()));
    ASSERT_TRUE(made.ok());
    std::string expected = testing::small_puzzle();
    // In a field line the answer comes first and the entered letter right after it, so "RR$" is an
    // R with an R entered, and "R$" is the same field left empty. If the fixture loses that field,
    // find gives npos and replace throws.
    expected.replace(expected.find("RR$"), 3, "R$");
    EXPECT_EQ(made.files.front().bytes, expected);
}

// ---------------------------------------------------------------------------
// A hand-made source
// ---------------------------------------------------------------------------

// Cyrillic and Latin rows, the digraphs as one letter and marked, clues by
// answer and by number, a media item, a circle and an entered letter; in the
// clue texts the Latin pairs are kept two letters with "\|".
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
                              "(LJ)UT: L\\|jut kao paprika\n"
                              "3. /vetar.avi/Torba\n"
                              "uspravno:\n"
                              "1: L\\|jeto na jugu\n"
                              "T(Nj)K: \\x2Fne medij\n";

TEST(PuzzleSource, MakesAHandMadeSourceByteForByte) {
    // The lookup knows a single name, so the test also shows that the name reaches it exactly as
    // it stands between the slashes of the clue.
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
    // The archive holds the four bytes of the item filled up with the character '0' to 1000 bytes.
    // The index line of the puzzle gives the true length, 4, which tells the item from the
    // filling.
    EXPECT_EQ(made.files[1].bytes, "RIFF" + std::string(996, '0'));
}

// Four rows split downwards in two give blocks of two rows, ABC over D#E and FGH over I#J. Each
// block takes only the media of its own clues, a.txt in the first and b.txt in the second, and the
// puzzles come before the archives in the list.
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
    // Takes the first two lines of the file. The index line is 17 characters long, so its line end
    // lies before position 20 and the search from there finds the end of the title line. The
    // length 11 is that of "tekst a.txt".
    EXPECT_EQ(made.files[0].bytes.substr(0, made.files[0].bytes.find("\r\n", 20) + 2),
              crlf({"deoba001/a.txt/11", "Naziv:"}));
    // The down words start in block 1; block 2 has only its across words.
    EXPECT_NE(made.files[1].bytes.find("Vertikalno:1\r\n"), std::string::npos);
    // The word numbers run on through the whole puzzle and do not start again in a block: FGH is
    // the first word of the second file and still has number 3.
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

// Gives good_source with line n, counted from 1, replaced. The old line end stays, so `text` comes
// without one; a line end inside `text` adds lines and moves the later ones down, which the
// expected line numbers must allow for. n has to be between 1 and 10. For n = 2 the text goes in
// at position 16, just after "datoteka: proba" and its line end, and the rest is taken from the
// end of the old title.
std::string with_line(int n, const std::string& text) {
    std::string s = good_source;
    std::size_t at = 0;
    for (int k = 1; k < n; ++k) at = s.find('\n', at) + 1;
    const std::size_t end = s.find('\n', at);
    return s.substr(0, at) + text + s.substr(end);
}

// The whole message for a media name that is not allowed. `name` is given as the source spells it,
// so a backslash shows as \\x5C and not as the character.
std::string unsafe_name(int line, const std::string& name) {
    return "red " + std::to_string(line) + ": ime medija \u201e" + name +
           "\u201c nije dozvoljeno: obi\u010dno ime datoteke iz fascikle izvora, izme\u0111u dve kose crte, bez "
           "\u201e..\u201c, putanje, \u201e$\u201c, \u201e;\u201c i slova sa kva\u010dicama.";
}

std::string too_large(const std::string& size) {
    return "red 1: mre\u017ea " + size + " prelazi granice formata: najvi\u0161e 16383 polja, najvi\u0161e 999 "
           "kolona i 999 redova u nastavku, a re\u010di najvi\u0161e polovina polja.";
}

// A source with a mistake and the message expected first. The strings are owned here because many
// of them are put together when the table is built.
struct BadSourceCase {
    const char* name;
    std::string source;
    std::string message;  // the whole first message
};

// The table is a static inside the function: it is built at the first call, which is made when the
// suite is instantiated, and later calls give the same object.
const std::vector<BadSourceCase>& bad_sources() {
    static const std::vector<BadSourceCase> cases = {
        {"LetterOutsideTheAlphabet", with_line(4, "MAQ"), "red 4: znak \u201eQ\u201c nije slovo azbuke."},
        {"LetterOfNoSerbianScript", with_line(5, "E#\u00c4"), "red 5: znak \u201e\u00c4\u201c nije slovo azbuke."},
        {"WordWithoutAClue", with_line(10, "// no clue"), "red 4: re\u010d uspravno 2 RA nema pitanje."},
        {"ClueWithoutAWord", with_line(10, "RA: bog\nKOS: ptica"),
         "red 11: pitanje \u201eKOS\u201c nema svoju re\u010d u mre\u017ei."},
        {"ClueNumberWithoutAWord", with_line(9, "7: Mesto"), "red 9: pitanje \u201e7\u201c nema svoju re\u010d u mre\u017ei."},
        {"GridOverTheFieldLimit", "mre\u017ea:\n" + [] {
             // 130 x 130 is 16900 fields, more than 16383, while 130 columns and 130 rows are well
             // under 999. Thus this case meets the field limit alone, and the next one, 1000 x 1,
             // meets only the limit on columns.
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

// Only the first message is compared here; the AllMistakes cases check whole lists and their
// order.
TEST_P(BadSource, IsNamedWithItsLineAndNothingIsMade) {
    testing::TempFolder temp{"bad_source"};
    testing::write_file(temp.root() / "proba.txt", GetParam().source);
    // Taken after the source is written, so that the source itself belongs to the state that must
    // not change.
    const auto before = testing::folder_tree(temp.root());
    // Goes through make_puzzle_file and not make_puzzle, so the media are looked up in the real
    // folder of the source and the fallback name comes from proba.txt.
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
    // The name tajna.bmp is an ordinary one and the link's target exists, so neither the rule for
    // names nor a missing target can explain the error. What is left is that the entry is a link,
    // and it gets the same message as a file that is not there.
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
    // Runs the program through the shell, so the paths are put in single quotes; a path that
    // itself has a single quote would break the command.
    testing::TempFolder temp{"pack_make"};
    testing::write_file(temp.root() / "proba.txt", with_line(4, "MAQ"));
    // The snapshot comes before the run, and the run writes its error output into the same folder.
    // That file has to be read and removed before the trees are compared, or it would count as a
    // change.
    const auto before = testing::folder_tree(temp.root());
    const std::string run = std::string("'") + KALTIS_PACK + "' make '" + (temp.root() / "proba.txt").string() +
                            "' 2>'" + (temp.root() / "..err").string() + "'";
    // std::system returns a wait status, not the exit code; WEXITSTATUS takes the code out of it.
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
    // The first line is empty because the puzzle has no archive. The 30 characters are 2 for that
    // line end, 13 for the title line and 15 up to the number of columns.
    EXPECT_EQ(made.substr(0, 30), "\r\nNaziv:Proba\r\nDimenzije:  003");
}

// ---------------------------------------------------------------------------
// Lj, Nj and Dž in texts
// ---------------------------------------------------------------------------

// A text typed in Latin shows right in both scripts: a Latin pair is the one
// letter, "\|" keeps two letters two, and the source spells the file's
// bytes back so that reading them again gives the same bytes.
TEST(SourceTexts, LatinPairsAreOneLetterAndAreSpeltBackSo) {
    // `source` is what a person may type, `bytes` what the file holds and `spelt` what is written
    // back. `spelt` may differ from `source`: the codes keep neither the script nor whether a pair
    // was Lj or LJ, so Cyrillic comes back in Latin, and a lone "Lj" after "KRALJ, " comes back as
    // "LJ".
    struct Case {
        const char* source;
        std::string bytes;
        const char* spelt;  // source_spelling of the bytes
    };
    const std::vector<Case> cases = {
        {"Ljubav, LJUBAV, ljubav", "Qubav, QUBAV, qubav", "Ljubav, LJUBAV, ljubav"},
        {"Njiva, KONJ, konj", "Wiva, KOW, kow", "Njiva, KONJ, konj"},
        {"Džak, DŽAK, džak", "Xak, XAK, xak", "Džak, DŽAK, džak"},
        {"KRALJ, Lj, ŽIVOTINJA", "KRAQ, Q, @IVOTIWA", "KRALJ, LJ, ŽIVOTINJA"},
        {"IN\\|JEKCIJA, nad\\|živeti, L\\|j", "INJEKCIJA, nad`iveti, Lj", "IN\\|JEKCIJA, nad\\|živeti, L\\|j"},
        {"lJ nJ dŽ", "lJ nJ d@", "lJ nJ dŽ"},
        {"Љубав, Џак, ǈ", "Qubav, Xak, Q", "Ljubav, Džak, Lj"},
        {"Q, W, X", "Q, W, X", "Lj, Nj, Dž"},
        {"\\x4CJ", "LJ", "L\\|J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::optional<std::string> bytes = file_spelling(c.source);
        // Has to be an assertion that stops the test, because the optional is dereferenced on the
        // next line.
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, c.bytes);
        EXPECT_EQ(source_spelling(c.bytes), c.spelt);
        // The check that matters for the round trip: whatever spelling was chosen, reading it must
        // give the same bytes. "\\x4CJ" shows why the mark is needed: its bytes are L and J, and
        // written back as a bare "LJ" they would be read as Q.
        EXPECT_EQ(file_spelling(c.spelt), c.bytes);
    }
    // A raw line is the file's bytes as they are.
    EXPECT_EQ(file_spelling("LJ Q", nullptr, nullptr, Spelling::raw), "LJ Q");
    EXPECT_EQ(source_spelling("LJ Q", Spelling::raw), "LJ Q");
    // In a raw line the mark "\\|" has no meaning, so it is refused as a bad escape and not
    // dropped in silence. The function returns no value then and gives the reason through the
    // pointer, which may also be null, as in the calls above.
    SourceProblem problem = SourceProblem::none;
    EXPECT_FALSE(file_spelling("L\\|J", &problem, nullptr, Spelling::raw));
    EXPECT_EQ(problem, SourceProblem::bad_escape);
}

// A clue takes the pairs as one letter; the title and the description (the
// open dialog shows them as they are), a media name and a raw line keep
// their letters byte for byte.
TEST(SourceTexts, MediaNamesAndRawLinesKeepTheirBytes) {
    // The same letters stand in several places on purpose. In the clue "/ljubav.txt/Ljubav" the
    // name keeps its l and j while the text after it becomes Qubav, and the title "Polje" keeps
    // both letters although the clue "konj" becomes kow.
    const std::string source = "naziv: Polje\nopis: NJIVA\nmreža:\nMAR\nE#A\n"
                               "vodoravno:\nMAR: /ljubav.txt/Ljubav\nuspravno:\n1: konj\nRA: DŽAK\n"
                               "zaglavlje 1 9: LJ\n";
    // The lookup answers only to the name as typed. Had the name been turned into letter codes,
    // the medium would count as missing and the puzzle would not be made.
    const pack::MakeResult made = pack::make_puzzle(source, "proba", [](const std::string& name) {
        return name == "ljubav.txt" ? std::optional<std::string>("tekst") : std::nullopt;
    });
    ASSERT_TRUE(made.ok()) << made.errors.front();
    const std::string& file = made.files[0].bytes;
    // Each part includes the characters around it, the line ends or the "$" signs, so that it can
    // match only as a whole line or a whole clue text. The last one is the raw line, which must
    // stay LJ and not become Q.
    for (const char* part : {"Naziv:Polje\r\n", "Opis:NJIVA\r\n", "$11$1$0$/ljubav.txt/Qubav$kow$", "$01$2$0$$XAK$",
                             "\r\nLJ\r\n"})
        EXPECT_NE(file.find(part), std::string::npos) << part << " in\n" << file;
}

// ---------------------------------------------------------------------------
// Text media
// ---------------------------------------------------------------------------

struct TextMediaCase {
    const char* what;
    std::string file;      // tara.txt beside the source
    // Empty means that no puzzle may be made and `message` is the error. A case that succeeds
    // therefore needs an item of at least one byte.
    std::string item;      // what the archive holds
    std::string message;   // the error or note, "" for none
};

// Made from a source whose clue names tara.txt on line 7.
const char* const text_media_source = "datoteka: proba\nnaziv: Proba\nmreža:\nMAR\nE#A\nvodoravno:\n"
                                      "MAR: /tara.txt/Reka\nuspravno:\n1: Mesto\nRA: Egipatski bog\n";

TEST(TextMedia, AUtf8FileIsStoredInTheLetterCodesAndOneInThemAsItIs) {
    const std::string at = "red 7: medij \u201etara.txt\u201c";
    const std::vector<TextMediaCase> cases = {
        {"Latin UTF-8", "TARA\r\n\r\nKanjon Tare, Šćepan Polje, Đurđevića\r\n",
         "TARA\r\n\r\nKawon Tare, [}epan Poqe, \\ur|evi}a\r\n", ""},
        {"Cyrillic UTF-8", "ТАРА\nКањон, Џак, ђ", "TARA\nKawon, Xak, |", ""},
        {"two letters kept apart", "IN\\|JEKCIJA ž", "INJEKCIJA `", ""},
        {"the UTF-8 mark on plain ASCII", "\xEF\xBB\xBFLJUBAV", "QUBAV", ""},
        {"already in the codes", "Kawon [}epan Poqa\r\n", "Kawon [}epan Poqa\r\n", ""},
        {"a character of no Serbian letter", "Reka\r\n10 €\r\n", "",
         at + ", njegov red 2: znak \u201e€\u201c nije slovo azbuke ni znak ASCII."},
        {"an ASCII letter code in UTF-8", "Šta je [1]?", "",
         at + ", njegov red 1: znak \u201e[\u201c u tekstu u UTF-8 ne mo\u017ee da stoji: u kodovima slova je to "
              "slovo; napi\u0161i samo slovo (\u0160, \u0110, \u010c, \u0106, \u017d, ...)."},
        {"the mark on what is not UTF-8", "\xEF\xBB\xBFRe\xe8", "",
         at + " po\u010dinje oznakom UTF-8, a nije u kodu UTF-8."},
        {"eight bits, not UTF-8", "Re\xe8ni", "Re\xe8ni",
         at + " nije ni u UTF-8 ni u kodovima slova (7 bita); pakuje se kakav jeste, a igra mo\u017eda ne\u0107e "
              "pokazati njegova slova."},
    };
    for (const TextMediaCase& c : cases) {
        SCOPED_TRACE(c.what);
        const pack::MakeResult made = pack::make_puzzle(text_media_source, "proba", [&c](const std::string& name) {
            return name == "tara.txt" ? std::optional<std::string>(c.file) : std::nullopt;
        });
        // The whole list is compared, so a bad text file must give just the one error and no
        // second one about a missing medium.
        if (c.item.empty()) {
            ASSERT_FALSE(made.ok());
            EXPECT_EQ(made.errors, std::vector<std::string>{c.message});
            continue;
        }
        ASSERT_TRUE(made.ok()) << made.errors.front();
        // A text that is neither valid UTF-8 nor seven-bit codes is still packed, and the note is
        // the only sign of it. In the other good cases there must be no note.
        EXPECT_EQ(made.notes, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        ASSERT_EQ(made.files.size(), 2u);
        // The index line must count the bytes as stored and not those of the file read: the marked
        // LJUBAV is 9 bytes on disk but 5 in the archive, as QUBAV.
        EXPECT_EQ(made.files[0].bytes.substr(0, made.files[0].bytes.find("\r\n")),
                  "proba/tara.txt/" + std::to_string(c.item.size()));
        // Only the start is compared, as the archive may go on with filling after the item.
        EXPECT_EQ(made.files[1].bytes.substr(0, c.item.size()), c.item);
    }
}

// `source` writes a text item with its letters in UTF-8 where making it
// again gives the same item, and the item as it is where it would not.
TEST(TextMedia, TheSourceWritesTheLettersBackSoThatMakingItAgainIsExact) {
    // `item` is what the archive holds and `file` what is written beside the source.
    struct Case {
        std::string item;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"TARA\r\n\r\nKawon Tare, [}epan Poqe\r\n", "TARA\r\n\r\nKanjon Tare, Šćepan Polje\r\n"},
        {"KAWON i Xak", "KANJON i Džak"},
        {"QUBAV", "\xEF\xBB\xBFLJUBAV"},
        {"INJEKCIJA i Qubav", "\xEF\xBB\xBFIN\\|JEKCIJA i Ljubav"},
        {"INJEKCIJA", "INJEKCIJA"},
        {"Re\xe8ni [", "Re\xe8ni ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(text_media_file(c.item), c.file);
        EXPECT_EQ(stored_text_media(text_media_file(c.item)).bytes, c.item);
    }

    // The same rule along the whole way: a UTF-8 file is made into a puzzle, written out, read
    // back as a source, and must come out with the bytes it had at first. The files made go to
    // "out", so the reading cannot find the text file in "in".
    testing::TempFolder temp{"text_media_source"};
    const std::string utf8 = "TARA\r\n\r\nKanjon Tare, Šćepan Polje.\r\n";
    testing::write_file(temp.root() / "in" / "proba.txt", text_media_source);
    testing::write_file(temp.root() / "in" / "tara.txt", utf8);
    const pack::MakeResult made = pack::make_puzzle_file((temp.root() / "in" / "proba.txt").string());
    ASSERT_TRUE(made.ok()) << made.errors.front();
    std::vector<std::string> errors;
    fs::create_directories(temp.root() / "out");
    // make_puzzle_file only gives the files in memory; this call puts them on disk. The folder has
    // been created just before.
    ASSERT_TRUE(pack::write_made_files((temp.root() / "out").string(), made.files, errors));
    const pack::SourceResult source = pack::puzzle_source((temp.root() / "out" / "proba.pzm").string());
    ASSERT_TRUE(source.ok()) << source.errors.front();
    EXPECT_TRUE(source.notes.empty()) << source.notes.front();
    ASSERT_EQ(source.media.size(), 1u);
    EXPECT_EQ(source.media[0].bytes, utf8);
}

// ---------------------------------------------------------------------------
// Every mistake at once
// ---------------------------------------------------------------------------

std::string word_without_clue(int line, const std::string& word) {
    // `word` holds the direction, the number and the answer, such as "uspravno 1 ME"; `line` is
    // the grid row where the word starts.
    return "red " + std::to_string(line) + ": re\u010d " + word + " nema pitanje.";
}

// Like BadSourceCase, but with each message in the order given, so one message too many fails as
// well as one too few.
struct AllMistakesCase {
    const char* name;
    std::string source;
    std::vector<std::string> messages;  // all of them, in order
};

// The order is by line, with the words that lack a clue at the end although their rows come
// earlier. A clue with a mistake still counts as the clue of its word: in the first case MAR and
// RA have bad texts, and only ME is reported as lacking one. If the grid itself has bad rows,
// nothing is said about words or clues, since they depend on it.
const std::vector<AllMistakesCase>& all_mistakes() {
    static const std::vector<AllMistakesCase> cases = {
        {"LinesInLineOrderThenWordsWithoutAClue",
         "datoteka: proba\n"                  // 1
         "naslov: Proba\n"                    // 2
         "mreža:\n"                           // 3
         "MAR\n"                              // 4
         "E#A\n"                              // 5
         "vodoravno:\n"                       // 6
         "MAR: /nema.bmp/Mo$re\n"             // 7
         "KOS: ptica\n"                       // 8
         "uspravno:\n"                        // 9
         "RA: Egipatski \\q bog\n"            // 10
         "naziv: A\n"                         // 11
         "naziv: B\n",                        // 12
         {"red 2: red nije ni klju\u010dna re\u010d, ni red mre\u017ee, ni pitanje (pitanja stoje posle "
          "\u201evodoravno:\u201c ili \u201euspravno:\u201c).",
          "red 7: tekst pitanja ne sme da sadr\u017ei \u201e$\u201c.",
          "red 7: medij \u201enema.bmp\u201c nije u fascikli izvora (ili nije obi\u010dna datoteka).",
          "red 8: pitanje \u201eKOS\u201c nema svoju re\u010d u mre\u017ei.",
          "red 10: \u201e\\q b\u201c nije oznaka bajta (\\xHH, dve heksadecimalne cifre).",
          "red 12: \u201enaziv:\u201c je ve\u0107 zadato.", word_without_clue(4, "uspravno 1 ME")}},
        {"EveryBadRowOfTheGridAndNothingThatFollowsFromIt", "mreža:\nMAQ\nE#A\nAY#\nvodoravno:\nMAR: More\n",
         {"red 2: znak \u201eQ\u201c nije slovo azbuke.", "red 4: znak \u201eY\u201c nije slovo azbuke."}},
        {"EveryRaggedRow", "mreža:\nMAR\nE#AB\nSO\n",
         {"red 3: red mre\u017ee ima 4 polja, a prvi red 3.", "red 4: red mre\u017ee ima 2 polja, a prvi red 3."}},
        {"NumberAndAnswerThatNameDifferentWords", std::string(good_source) + "2 MAR: opet\n",
         {"red 11: pitanje \u201e2 MAR\u201c nema svoju re\u010d u mre\u017ei."}},
        {"OverlaysAndTheSplit",
         "nastavci: 2 uporedo\nmreža:\nMAR\nE#A\nkružići:\no..\n.o.\nupisano:\n...\n\nvodoravno:\nMAR: More\n"
         "uspravno:\n1: Mesto\nRA: bog\n",
         {"red 1: nastavci ne dele mre\u017eu 3 x 2 na jednake delove.",
          "red 7: upisano slovo ili kru\u017ei\u0107 na crnom polju.",
          "red 9: redovi se ne poklapaju sa mre\u017eom (isti broj redova i polja)."}},
    };
    return cases;
}

class AllMistakes : public ::testing::TestWithParam<AllMistakesCase> {};

// Comparing the lists as wholes checks the texts, their number and their order at once.
TEST_P(AllMistakes, AreNamedInOneRun) {
    testing::TempFolder temp{"all_mistakes"};
    testing::write_file(temp.root() / "proba.txt", GetParam().source);
    const pack::MakeResult made = pack::make_puzzle_file((temp.root() / "proba.txt").string());
    EXPECT_EQ(made.errors, GetParam().messages);
    EXPECT_TRUE(made.files.empty());
}

INSTANTIATE_TEST_SUITE_P(Mistakes, AllMistakes, ::testing::ValuesIn(all_mistakes()),
                         [](const ::testing::TestParamInfo<AllMistakesCase>& info) { return info.param.name; });

// A grid of `words` across words "AB" and no clue: each a mistake.
std::string grid_without_clues(int words) {
    std::string s = "mre\u017ea:\n";
    for (int left = words; left > 0; left -= 20) {
        std::string row;
        for (int k = 0; k < 20; ++k) row += k < left ? "AB#" : "###";
        s += row + "\n" + std::string(60, '#') + "\n";
    }
    return s;
}

// A hundred messages, then how many more there are.
TEST(Mistakes, AtMostAHundredAndThenHowManyMore) {
    const std::vector<std::pair<int, std::string>> cases = {
        {100, ""}, {101, "... i jo\u0161 1 gre\u0161ka."}, {103, "... i jo\u0161 3 gre\u0161ke."},
        {111, "... i jo\u0161 11 gre\u0161aka."}, {125, "... i jo\u0161 25 gre\u0161aka."}};
    for (const auto& [words, more] : cases) {
        SCOPED_TRACE(words);
        const pack::MakeResult made = pack::make_puzzle(grid_without_clues(words), "proba", pack::media_files_in("."));
        ASSERT_EQ(made.errors.size(), more.empty() ? 100u : 101u);
        EXPECT_EQ(made.errors.front(), word_without_clue(2, "vodoravno 1 AB"));
        EXPECT_EQ(made.errors[99], word_without_clue(2 + 2 * (99 / 20), "vodoravno 100 AB"));
        if (!more.empty()) {
            EXPECT_EQ(made.errors.back(), more);
        }
    }
}

// kaltis-pack kostur: the clue lines every word lacks, to be added to the
// source as they are; the source then makes a puzzle.
TEST(KaltisPackSkeleton, WritesTheMissingClueLinesReadyToFillIn) {
    testing::TempFolder temp{"pack_skeleton"};
    const fs::path source = temp.root() / "proba.txt";
    testing::write_file(source, "mreža:\nMA#\n(Lj)##\nMA#\nvodoravno:\nMA: prvi\n");
    const std::string pack = std::string("'") + KALTIS_PACK + "'";
    const std::string err = (temp.root() / "..err").string();
    // The arguments bring their own redirection of the output; the error output goes to the same
    // file each time and is overwritten, so it holds the messages of the last run only.
    const auto run = [&](const std::string& args) {
        return WEXITSTATUS(std::system((pack + " " + args + " 2>'" + err + "'").c_str()));
    };
    // "MA" names two words: the one mistake besides the words themselves.
    EXPECT_EQ(run("kostur '" + source.string() + "' >'" + (temp.root() / "..out").string() + "'"), 0);
    EXPECT_EQ(testing::read_file(temp.root() / "..out"),
              "\n// Re\u010di bez pitanja (broj i odgovor): posle dvota\u010dke upi\u0161i pitanje.\n"
              "uspravno:\n1 M(Lj)M:\n");
    EXPECT_EQ(testing::read_file(err), "Napomena: " + source.string() + ": red 6: odgovor \u201eMA\u201c se javlja "
              "vi\u0161e puta; pitanje navedi brojem re\u010di.\n");

    testing::write_file(source, "mreža:\nMA#\n(Lj)##\nMA#\n");
    // The output is appended to the very file that is read, which is how the tool is meant to be
    // used. The lines give number and answer together, because "MA:" alone would again fit two
    // words.
    EXPECT_EQ(run("kostur '" + source.string() + "' >>'" + source.string() + "'"), 0);
    EXPECT_EQ(testing::read_file(source),
              "mreža:\nMA#\n(Lj)##\nMA#\n"
              "\n// Re\u010di bez pitanja (broj i odgovor): posle dvota\u010dke upi\u0161i pitanje.\n"
              "vodoravno:\n1 MA:\n2 MA:\nuspravno:\n1 M(Lj)M:\n");
    // The clue texts are still empty at this point. A line with nothing after the colon counts as
    // a clue, so the source can be made before it is filled in.
    EXPECT_EQ(run("make '" + source.string() + "' >/dev/null"), 0) << testing::read_file(err);
    EXPECT_TRUE(fs::exists(temp.root() / "proba.pzm"));

    // Without a grid to number there is no skeleton.
    testing::write_file(source, "mreža:\nMAQ\n");
    // A bad letter in the grid is an error here and not a note, with the exit code 1, for without
    // a sound grid the words cannot be numbered.
    EXPECT_EQ(run("kostur '" + source.string() + "' >/dev/null"), 1);
    EXPECT_EQ(testing::read_file(err),
              "Gre\u0161ka: " + source.string() + ": red 2: znak \u201eQ\u201c nije slovo azbuke.\n");
}

// The committed samples are what their sources make.
TEST(Samples, AreMadeFromTheirSources) {
    // When the maker's output changes on purpose, the committed samples have to be made again from
    // these sources, or this test fails.
    for (const char* source : {"ukrstenica.txt", "velik.txt"}) {
        const pack::MakeResult made = pack::make_puzzle_file((fs::path(KALTIS_SAMPLES) / "src" / source).string());
        ASSERT_TRUE(made.ok()) << made.errors.front();
        for (const pack::MadeFile& f : made.files)
            EXPECT_TRUE(f.bytes == testing::read_file(fs::path(KALTIS_SAMPLES) / f.name)) << f.name;
    }
}

}  // namespace
}  // namespace kaltis
