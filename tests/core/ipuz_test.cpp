// The ipuz exchange format: a puzzle written as ipuz and made again gives its
// files back byte for byte; what is written keeps ipuz's structural rules;
// a file from another program is made as it says; and what the puzzle files
// cannot hold is refused with the cell or clue it is about.

#include "pack_ipuz.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "core/files/ipuz.h"
#include "core/files/json.h"
#include "core/files/puzzle_loader.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Takes puzzles through both directions of the converter: files in a temporary folder become ipuz
// text plus media, and that text, with a lookup for the media, becomes files again that are
// compared with the first ones. The same cases feed a second test, which looks only at the JSON
// and checks its structure. Further tests go one way, from a foreign file, an edited one and
// faulty ones that must yield a given message and no files. The last ones run the command-line
// tool and look at its exit code and the folders it leaves.
std::string crlf(const std::vector<std::string>& lines) { return testing::crlf_text(lines); }

Files sample_files(const std::vector<std::string>& names) { return testing::files_of(KALTIS_SAMPLES, names); }

// Continuations count from 1 in the names and options but the blocks from 0, so proba001.pzm holds
// blocks[0].
Files side_by_side_files(const std::string& prefix, const std::vector<std::string>& rows, int count) {
    Files files;
    const auto blocks = testing::side_by_side_blocks(rows, count);
    for (int p = 1; p <= count; ++p) {
        testing::FixtureOptions options;
        options.side_by_side = true;
        options.continuation = p;
        files[prefix + continuation_number_text(static_cast<Integer>(p)) + ".pzm"] =
            testing::puzzle_file(blocks[static_cast<std::size_t>(p - 1)], options);
    }
    return files;
}

// What ipuz cannot say and the extension carries: other labels and flags, a
// title with a byte beyond ASCII, marks and dashed borders of every kind, a
// raw record with ";", a clue that only begins with "/", a one-letter field
// flagged as a start, a non-letter field other than "$1$", a letter outside
// the alphabet, an entered letter that is none, an index without an archive,
// and a clue with a control byte.
Files odd_puzzle() {
    // 4 by 3 fields with two strings each: the field's code, then its record, empty where it has
    // none. A record opens with two flags, for an across and a down word starting there, and then
    // the number. The numbers 7, 1, 9 and 5 do not follow the order of the grid, so they have to
    // be carried as they are. In the last record the $ ends the hex escape; a hex digit in its
    // place would be read as part of it.
    return {{"neobicna.pzm",
             crlf({"x/nema.bmp/ 12 /", "Ime ukr{tenice: Neobi~na \xe8 ", "Dimenzije:  004x003", "Opis:",
                   "Nastavak broj:1", "H:0", "V:0", "H:0", "V:0",
                   "M$0$1$012", "$11$7$3$more; pu~ina$/nema.bmp/mesto$",  // row 1
                   "AA$1$0$000", "", "R$0$0$1$010", "", "$0$", "",
                   "E$0$0$021", "$01$1$0$$ena$",  // row 2
                   "$1$", "", "a$0$0$000", "$10$9$0$/samo kosa crta$$", "K7$0$0$000", "",
                   "L$0$0$000", "", "$1$", "", "$1$", "", "Q$0$0$000", "$10$5$0$$\x01$"})}};
}

// Dashed borders on all four sides, circles, entered letters (Lj among
// them) and a clue with a byte no letter stands for.
Files dashed_puzzle() {
    // The codes behind the styles and letters that a later test looks for. The digits 012, 010 and
    // 021 give the dashed sides TR, R and BL, and the 1 before the first and last of them gives
    // the circle. Q is the byte for Lj, so QQ is Lj both as solution and as entered letter; the X
    // in AX is an entered Dž.
    return {{"crte.pzm",
             crlf({"", "Naziv:Crte", "Dimenzije:  003x002", "Opis:Sa crtama", "Nastavak:1", "Horizontalno:0",
                   "Vertikalno:0", "Horizontalno:0", "Vertikalno:0",
                   "QQ$0$1$012", "$11$1$0$Prvo \xe8$Dole$", "A$0$0$010", "", "R$0$1$021", "$01$2$0$$Ra$",
                   "E$0$0$001", "", "$1$", "", "AX$0$0$000", ""})}};
}

// files is a function, so the samples are read when a case runs and not when the table is built.
// opened is the one path given to the converter, which must find the other continuations itself.
// name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct RoundTripCase {
    const char* name;
    Files (*files)();
    const char* opened;
};

// velik002.pzm is the middle one of three, so the search has to go both ways. The case with
// velik001 and velik003 leaves a gap between them, and the gap must still be there afterwards.
const RoundTripCase round_trip_cases[] = {
    {"SampleWithMediaArchive", [] { return sample_files({"ukrstenica.pzm", "ukrstenica.pzd"}); }, "ukrstenica.pzm"},
    {"SampleInThreeContinuations",
     [] { return sample_files({"velik001.pzm", "velik002.pzm", "velik003.pzm"}); }, "velik002.pzm"},
    {"FixtureSmallPuzzle", [] { return Files{{"mala.pzm", testing::small_puzzle()}}; }, "mala.pzm"},
    {"FixtureSideBySide", [] { return side_by_side_files("proba", {"ABCDEF#HI", "A#CDE#GHI", "ABC#EFGHI"}, 3); },
     "proba001.pzm"},
    {"FixtureStacked",
     [] {
         return Files{{"snima001.pzm", testing::stacked_continuation('A', "prva")},
                      {"snima002.pzm", testing::stacked_continuation('K', "druga; treca")}};
     },
     "snima001.pzm"},
    {"SampleWithAMissingContinuation", [] { return sample_files({"velik001.pzm", "velik003.pzm"}); }, "velik003.pzm"},
    {"DashedBordersAndCircles", dashed_puzzle, "crte.pzm"},
    {"EverythingIpuzDoesNotSay", odd_puzzle, "neobicna.pzm"},
};

// Two tests use this fixture, so each case is run through both.
class IpuzRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The lookup holds its own copy of the map, because it is used after this function has returned.
// An unknown name gives nullopt; of two items with the same name the later one counts.
pack::MediaFiles media_of(const std::vector<pack::PackItem>& items) {
    std::map<std::string, std::string> media;
    for (const pack::PackItem& item : items) media[item.name] = item.bytes;
    return [media](const std::string& n) -> std::optional<std::string> {
        const auto it = media.find(n);
        if (it == media.end()) return std::nullopt;
        return it->second;
    };
}

// make(ipuz(P)) == P, every file byte for byte, archives included.
TEST_P(IpuzRoundTrip, MakingTheIpuzGivesThePuzzleBack) {
    const RoundTripCase& c = GetParam();
    testing::TempFolder temp{"ipuz_round_trip"};
    const Files original = c.files();
    // The converter reads from disk, and the continuations and the archive have to lie in one
    // folder with the opened file.
    for (const auto& [name, bytes] : original) testing::write_file(temp.root() / name, bytes);

    const pack::IpuzResult ipuz = pack::puzzle_ipuz((temp.root() / c.opened).string());
    // The streamed text is evaluated only when the check fails, so errors.front() is not read from
    // an empty list.
    ASSERT_TRUE(ipuz.ok()) << ipuz.errors.front();
    // Notes as such are allowed; a note fails the test only if it contains this stem of the word
    // for "different".
    for (const std::string& note : ipuz.notes) EXPECT_EQ(note.find("druga\u010dij"), std::string::npos) << note;
    // The name given here must lose to the one kept in the ipuz text: the files have to come out
    // under their first names, and any use of "ignored" would fail the name check below.
    const pack::MakeResult made = pack::make_puzzle_from_ipuz(ipuz.text, "ignored", media_of(ipuz.media));
    ASSERT_TRUE(made.ok()) << made.errors.front() << "\n" << ipuz.text;
    Files remade;
    for (const pack::MadeFile& f : made.files) remade[f.name] = f.bytes;
    // The count catches a file too many, the loop after it one that is missing or changed.
    EXPECT_EQ(remade.size(), original.size());
    for (const auto& [name, bytes] : original) {
        ASSERT_TRUE(remade.count(name)) << name << " was not made\n" << ipuz.text;
        // Compared as a bool, so a failure prints the name and the ipuz text and not two long byte
        // strings.
        EXPECT_TRUE(remade[name] == bytes) << name << " differs\n" << ipuz.text;
    }
}

// ---------------------------------------------------------------------------
// The structural rules of what is written, checked on the JSON alone
// ---------------------------------------------------------------------------

std::vector<std::u32string> cells_of(const std::string& utf8) {
    // Decodes UTF-8 by hand and relies on well-formed input. The lead byte gives the length n and
    // the top bits, each further byte six more. For Љ, the bytes D0 89, n is 2, D0 & 1F is 10, and
    // (10 << 6) | 09 is 409, all in hex.
    std::u32string cps;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        cps += cp;
        i += static_cast<std::size_t>(n);
    }
    // One string for each code point, so a result of size 1 means a single character, while LJ
    // typed as two letters gives 2.
    std::vector<std::u32string> out;
    for (const char32_t cp : cps) out.push_back(std::u32string(1, cp));
    return out;
}

// Every rule broken, as text; none when the file keeps them all.
std::vector<std::string> structural_problems(const JsonValue& root) {
    std::vector<std::string> problems;
    // Collects the broken rules as text and lets the walk go on, so one run can report several.
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) problems.push_back(what);
    };
    expect(root.find("version") && root.find("version")->text == "http://ipuz.org/v2", "version");
    expect(root.find("kind") && root.find("kind")->items.size() == 1 &&
               root.find("kind")->items[0].text == "http://ipuz.org/crossword#1",
           "kind");
    expect(root.find("org.libipuz:locale") && root.find("org.libipuz:locale")->text == "sr_RS", "locale");
    const JsonValue* dims = root.find("dimensions");
    // A missing size, or one that is no integer, becomes 0 and fails the check for positive sizes.
    const long long width = dims && dims->find("width") ? dims->find("width")->integer().value_or(0) : 0;
    const long long height = dims && dims->find("height") ? dims->find("height")->integer().value_or(0) : 0;
    expect(width > 0 && height > 0, "dimensions");
    for (const char* key : {"puzzle", "solution", "saved"}) {
        const JsonValue* grid = root.find(key);
        // The saved grid is optional; the other two must be there.
        if (!grid && std::string(key) == "saved") continue;
        expect(grid && grid->items.size() == static_cast<std::size_t>(height), std::string(key) + " rows");
        // The conditional gives a vector by value, which the loop keeps alive; for a missing grid
        // it is empty and the loop does nothing.
        for (const JsonValue& row : grid ? grid->items : std::vector<JsonValue>{})
            expect(row.items.size() == static_cast<std::size_t>(width), std::string(key) + " row length");
    }
    // From here on cells are reached by index up to width and height, so a grid of the wrong shape
    // must not get any further.
    if (!problems.empty()) return problems;
    // A set, so a repeated letter leaves fewer than 30 and fails.
    std::set<std::u32string> charset;
    for (const auto& c : cells_of(root.find("charset")->text)) charset.insert(c);
    expect(charset.size() == 30, "charset has the 30 letters");
    // Labels: each on a letter cell, each number once, each in a clue list.
    const JsonValue& puzzle = *root.find("puzzle");
    // From the number to its (column, row), both counted from 0.
    std::map<long long, std::pair<long long, long long>> labels;
    for (long long r = 0; r < height; ++r) {
        for (long long c = 0; c < width; ++c) {
            const JsonValue& cell = puzzle.items[r].items[c];
            // A cell is either the bare label or an object that holds the label under "cell" and a
            // style beside it.
            const JsonValue* label = cell.is_object() ? cell.find("cell") : &cell;
            if (cell.is_object()) {
                // The object form is meant for styled cells only, so a missing or empty style
                // counts as a problem.
                const JsonValue* style = cell.find("style");
                expect(style && style->is_object() && !style->members.empty(), "style object");
                for (const auto& [k, v] : style ? style->members : decltype(style->members){}) {
                    if (k == "shapebg") {
                        expect(v.text == "circle", "shapebg value " + v.text);
                    } else if (k == "dashed") {
                        // "TR" passes, while an empty string or any other character fails. Order
                        // and repeats are not looked at.
                        expect(!v.text.empty() && v.text.find_first_not_of("TRBL") == std::string::npos,
                               "dashed sides " + v.text);
                    } else {
                        problems.push_back("style key " + k);
                    }
                }
            }
            const JsonValue& solution = root.find("solution")->items[r].items[c];
            // Such a field must have no solution either. Skipping the rest keeps it out of the
            // labels.
            if (label->is_null()) {  // a field of a missing continuation
                expect(solution.is_null(), "solution of a missing field");
                continue;
            }
            const bool block = label->is_string() && label->text == "#";
            // Comparing the two flags catches a block in either grid that the other one lacks.
            expect(block == (solution.is_string() && solution.text == "#"), "solution block");
            if (!block) {
                // The size is tested before element 0 is read, so an empty solution fails without
                // touching it.
                expect(solution.is_string() && cells_of(solution.text).size() == 1 &&
                           charset.count(cells_of(solution.text)[0]),
                       "solution letter " + solution.text);
                if (const JsonValue* saved = root.find("saved")) {
                    const JsonValue& s = saved->items[r].items[c];
                    // 0 means nothing was entered; anything else has to be one letter of the
                    // charset.
                    expect(s.integer() == 0 || (s.is_string() && cells_of(s.text).size() == 1 &&
                                                charset.count(cells_of(s.text)[0])),
                           "saved letter " + s.text);
                }
                // A label that is no integer becomes -1 and fails; 0 is a letter cell without a
                // number.
                const long long n = label->integer().value_or(-1);
                expect(n >= 0, "label");
                // emplace keeps the first entry and returns false when the number is already in
                // the map, which is how a repeat shows.
                if (n > 0) expect(labels.emplace(n, std::pair{c, r}).second, "label repeated");
            }
        }
    }
    // Clues: each number labels a cell where a word starts in its direction.
    const auto open = [&](long long c, long long r) {
        // Outside the grid counts as closed, like a block or a missing field, so a word can start
        // at the edge.
        if (c < 0 || r < 0 || c >= width || r >= height) return false;
        const JsonValue& cell = puzzle.items[r].items[c];
        const JsonValue* label = cell.is_object() ? cell.find("cell") : &cell;
        return !label->is_null() && !(label->is_string() && label->text == "#");
    };
    // Numbers named by a clue in at least one direction; a field that starts both words is stored
    // once.
    std::set<long long> clued;
    for (const char* direction : {"Across", "Down"}) {
        const bool across = std::string(direction) == "Across";
        const JsonValue* list = root.find("clues")->find(direction);
        expect(list != nullptr, std::string("clues ") + direction);
        for (const JsonValue& clue : list ? list->items : std::vector<JsonValue>{}) {
            // A clue is either an array with the number first or an object with a "number" key.
            const long long n = clue.is_array() ? clue.items[0].integer().value_or(0)
                                                : clue.find("number")->integer().value_or(0);
            const auto at = labels.find(n);
            expect(at != labels.end(), "clue number " + std::to_string(n));
            // Without a labelled cell there is no place to test, and the end iterator must not be
            // read.
            if (at == labels.end()) continue;
            const auto [c, r] = at->second;
            // A start needs a closed field before it and an open one after it. In the dashed
            // puzzle 2 stands at (2, 0) of a 3 by 2 grid: (2, -1) is outside and (2, 1) is open,
            // so a down word starts there. Across, (1, 0) before it is open, so none does.
            const bool starts = across ? !open(c - 1, r) && open(c + 1, r) : !open(c, r - 1) && open(c, r + 1);
            expect(starts, std::string(direction) + " " + std::to_string(n) + " starts no word");
            clued.insert(n);
        }
    }
    // The reverse check: a number in the grid that no clue names is a problem too.
    for (const auto& [n, place] : labels) expect(clued.count(n) > 0, "label without clue " + std::to_string(n));
    return problems;
}

TEST_P(IpuzRoundTrip, WritesAFileThatKeepsTheStructuralRules) {
    const RoundTripCase& c = GetParam();
    testing::TempFolder temp{"ipuz_rules"};
    for (const auto& [name, bytes] : c.files()) testing::write_file(temp.root() / name, bytes);
    const pack::IpuzResult ipuz = pack::puzzle_ipuz((temp.root() / c.opened).string());
    ASSERT_TRUE(ipuz.ok()) << ipuz.errors.front();
    // The text is parsed anew, so the rules are tested on what a reader of the file gets and not
    // on the converter's own data.
    const Result<JsonValue, JsonFault> json = parse_json(ipuz.text);
    ASSERT_TRUE(json.ok());
    const std::vector<std::string> problems = structural_problems(*json);
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << ipuz.text;
}

// The last argument puts the case's name into the test's name in place of its index.
INSTANTIATE_TEST_SUITE_P(Puzzles, IpuzRoundTrip, ::testing::ValuesIn(round_trip_cases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// The visible parts of what is written: Cyrillic letters one a cell, the
// circle and the dashed sides as styles, the picture as the clue's image and
// the other media in our key.
TEST(Ipuz, WritesLettersInCyrillicAndMarksAsStyles) {
    testing::TempFolder temp{"ipuz_shown"};
    for (const auto& [name, bytes] : dashed_puzzle()) testing::write_file(temp.root() / name, bytes);
    const pack::IpuzResult ipuz = pack::puzzle_ipuz((temp.root() / "crte.pzm").string());
    ASSERT_TRUE(ipuz.ok());
    const std::string& t = ipuz.text;
    // Sides are written in the order T, R, B, L. In the code's last three digits the middle one
    // gives R for 1 and L for 2, the last one B for 1 and T for 2, so 012 is TR and 021 is BL.
    EXPECT_NE(t.find("[{\"cell\": 1, \"style\": {\"shapebg\": \"circle\", \"dashed\": \"TR\"}}, "
                     "{\"cell\": 0, \"style\": {\"dashed\": \"R\"}}, "
                     "{\"cell\": 2, \"style\": {\"shapebg\": \"circle\", \"dashed\": \"BL\"}}]"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("[\"\u0409\", \"\u0410\", \"\u0420\"]"), std::string::npos) << t;  // Љ А Р
    // Lj is one Cyrillic letter here too. 0 stands in the letter fields with nothing entered, and
    // the block is repeated from the puzzle grid.
    EXPECT_NE(t.find("\"saved\": [\n    [\"\u0409\", 0, 0],\n    [0, \"#\", \"\u040f\"]"), std::string::npos) << t;
    // The byte e8 stands for no letter, so the clue shows U+FFFD in its place. This puzzle is also
    // a round-trip case, so the byte itself has to be kept elsewhere in the text.
    EXPECT_NE(t.find("[1, \"\u041f\u0440\u0432\u043e \ufffd\"]"), std::string::npos) << t;  // Прво �
    EXPECT_NE(t.find("\"notes\": \"\u0421\u0430 \u0446\u0440\u0442\u0430\u043c\u0430\""), std::string::npos) << t;

    testing::TempFolder sample{"ipuz_sample"};
    for (const auto& [name, bytes] : sample_files({"ukrstenica.pzm", "ukrstenica.pzd"}))
        testing::write_file(sample.root() / name, bytes);
    const pack::IpuzResult media = pack::puzzle_ipuz((sample.root() / "ukrstenica.pzm").string());
    ASSERT_TRUE(media.ok());
    // A bitmap goes under "image"; the sound in the next check goes under the program's own key.
    EXPECT_NE(media.text.find("{\"number\": 6, \"clue\": \"\u0426\u0440\u043d\u0430 \u043f\u0442\u0438\u0446\u0430 "
                              "\u043f\u0435\u0432\u0430\u0447\u0438\u0446\u0430\", \"image\": \"kos.bmp\"}"),
              std::string::npos)
        << media.text;
    EXPECT_NE(media.text.find("\"rs.kaltis:media\": \"la.wav\"}"), std::string::npos) << media.text;
    // The five are the files that the tool's test at the end finds beside its ipuz file.
    EXPECT_EQ(media.media.size(), 5u);
}

// ---------------------------------------------------------------------------
// A file written by another program
// ---------------------------------------------------------------------------

// Latin letters in either case, Lj typed as two letters in one cell, labels
// as strings, a named style, a dashed side, no extension.
const char* const foreign = R"({
  "version": "http://ipuz.org/v2",
  "kind": ["http://ipuz.org/crossword#1"],
  "title": "Strana ukrštenica",
  "author": "Neko drugi",
  "styles": {"krug": {"shapebg": "circle"}},
  "dimensions": {"width": 3, "height": 2},
  "puzzle": [[{"cell": "1", "style": "krug"}, 0, "2"], [0, "#", {"cell": 0, "style": {"dashed": "B"}}]],
  "solution": [["LJ", "a", "R"], ["Е", "#", "ž"]],
  "clues": {"Across": [{"number": 1, "clue": "Čovek sa sela", "enumeration": "3"}],
            "Down:Uspravno": [[1, "Đak"], [2, "Reka"]]}
})";

TEST(Ipuz, MakesAFileOfAnotherProgramAsItsSourceWould) {
    // The media folder does not exist, which is no obstacle as long as no clue names a medium.
    const pack::MakeResult made = pack::make_puzzle_from_ipuz(foreign, "strana", pack::media_files_in("/nonexistent"));
    ASSERT_TRUE(made.ok()) << made.errors.front();
    // The same puzzle in the source format. The o stands for the circle that the foreign file
    // gives through a named style, and the line for field 3 2 for the dashed bottom side, @ being
    // the code byte of Ž. Equal bytes at the end mean that small letters, labels given as strings
    // and the heading "Down:Uspravno" leave no trace.
    const pack::MakeResult expected = pack::make_puzzle(
        "naziv: Strana ukrštenica\nmreža:\n(Lj)AR\nE#Ž\nkružići:\no..\n...\n"
        "vodoravno:\n1. Čovek sa sela\nuspravno:\n1. Đak\n2. Reka\npolje 3 2: @$0$0$001\n",
        "strana", pack::media_files_in("/nonexistent"));
    ASSERT_TRUE(expected.ok()) << expected.errors.front();
    ASSERT_EQ(made.files.size(), 1u);
    EXPECT_EQ(made.files[0].name, "strana.pzm");
    EXPECT_EQ(made.files[0].bytes, expected.files[0].bytes);
}

// An edit made in another program wins over the raw code the extension
// keeps for that field.
TEST(Ipuz, AnEditedFieldTakesTheEditOverTheKeptCode) {
    testing::TempFolder temp{"ipuz_edit"};
    for (const auto& [name, bytes] : odd_puzzle()) testing::write_file(temp.root() / name, bytes);
    const pack::IpuzResult ipuz = pack::puzzle_ipuz((temp.root() / "neobicna.pzm").string());
    ASSERT_TRUE(ipuz.ok());
    std::string edited = ipuz.text;
    // Row 2's last field keeps "K7$0$0$000" (an entered "7"); its solution becomes Š.
    const std::string row = "[\"\u0415\", \"#\", \"\u0410\", \"\u041a\"]";
    // This also keeps replace from being called with npos, which would throw.
    ASSERT_NE(edited.find(row), std::string::npos) << edited;
    // Only the solution changes from К to Ш; the extension in the same text still holds the code
    // that begins with K. The two now disagree, and that is what the maker has to notice.
    edited.replace(edited.find(row), row.size(), "[\"\u0415\", \"#\", \"\u0410\", \"\u0428\"]");
    const pack::MakeResult made = pack::make_puzzle_from_ipuz(edited, "x", media_of(ipuz.media));
    ASSERT_TRUE(made.ok()) << made.errors.front();
    const std::string& bytes = made.files.front().bytes;
    EXPECT_EQ(bytes.find("K7$0$0$000"), std::string::npos);
    // [ is the code byte of Š. A $ follows it at once, so the entered 7 went away together with
    // the old code. The line ends on both sides show that this is the whole code.
    EXPECT_NE(bytes.find("\r\n[$0$0$000\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("M$0$1$012"), std::string::npos);  // the other kept codes stay
}

// ---------------------------------------------------------------------------
// Refusals
// ---------------------------------------------------------------------------

// A good file: MAR over E#A; each case replaces one piece of it.
const char* const good_ipuz = R"({
  "version": "http://ipuz.org/v2",
  "kind": ["http://ipuz.org/crossword#1"],
  "charset": "АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ",
  "dimensions": {"width": 3, "height": 2},
  "puzzle": [[1, 0, 2], [0, "#", 0]],
  "solution": [["М", "А", "Р"], ["Е", "#", "А"]],
  "clues": {"Across": [[1, "More"]], "Down": [[1, "Mesto"], [2, "Egipatski bog"]]}
})";

// Replaces the first occurrence only. If the piece is not there, a failure is recorded and the
// good file comes back unchanged.
std::string replaced(const std::string& what, const std::string& with) {
    std::string s = good_ipuz;
    const auto at = s.find(what);
    if (at == std::string::npos) ADD_FAILURE() << what << " is not in the file";
    else s.replace(at, what.size(), with);
    return s;
}

// Only the first error is compared with the message; others may follow it.
struct RefusalCase {
    const char* name;
    std::string ipuz;
    std::string message;  // the first message
};

const std::vector<RefusalCase>& refusals() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Places in the messages count from 1, column first. Some numbers: of 40 opening
    // brackets the 33rd passes the 32 levels; 200 x 100 is 20000 fields, over 16383; clue 2 across
    // fails because 2 stands at (3, 1), the last field of its row; and 3 columns cannot be cut
    // into 2 equal parts. Cyrillic letters are given as escapes, since А and Latin A look the
    // same.
    static const std::vector<RefusalCase> cases = {
        {"NotJson", replaced("\"version\"", "version"), "datoteka nije ispravan JSON (red 2, znak 3)."},
        {"TooDeep", std::string(40, '[') + std::string(40, ']'),
         "JSON je ugne\u017e\u0111en dublje od 32 nivoa (red 1, znak 33)."},
        {"NotACrossword", replaced("crossword#1", "sudoku#1"),
         "\u201ekind\u201c ne navodi ukr\u0161tenicu (http://ipuz.org/crossword#1)."},
        {"LetterOutsideTheAlphabet", replaced("[\"\u041c\", \"\u0410\", \"\u0420\"]", "[\"\u041c\", \"Q\", \"\u0420\"]"),
         "polje (2, 1): \u201esolution: Q\u201c nije slovo srpske azbuke."},
        {"RebusOfTwoLetters", replaced("[\"\u041c\", \"\u0410\", \"\u0420\"]", "[\"\u041c\", \"AB\", \"\u0420\"]"),
         "polje (2, 1): \u201esolution: AB\u201c nije slovo srpske azbuke."},
        {"LetterNotInCharset", replaced("\u0410\u0411\u0412", "\u0411\u0412"),
         "polje (2, 1): slovo \u201e\u0410\u201c nije u \u201echarset\u201c."},
        {"TooManyFields", replaced("\"width\": 3, \"height\": 2", "\"width\": 200, \"height\": 100"),
         "mre\u017ea 200 x 100 prelazi granice formata: najvi\u0161e 16383 polja, a re\u010di najvi\u0161e polovina "
         "polja."},
        {"RowsAgainstDimensions", replaced("\"height\": 2", "\"height\": 3"),
         "\u201epuzzle\u201c ima 2 redova, a \u201edimensions\u201c druga\u010dije."},
        {"RowLength", replaced("[0, \"#\", 0]", "[0, \"#\"]"),
         "red 2 u \u201epuzzle\u201c ima 2 polja, a \u201edimensions\u201c druga\u010dije."},
        {"ShapeWithoutAFieldCode", replaced("[1, 0, 2]", "[1, {\"cell\": 0, \"style\": {\"shapebg\": \"star\"}}, 2]"),
         "polje (2, 1): \u201eshapebg: star\u201c nema oznaku polja u ukr\u0161tenici (kru\u017ei\u0107 je "
         "\u201eshapebg\u201c: \u201ecircle\u201c, a isprekidana je najvi\u0161e jedna uspravna i jedna vodoravna "
         "ivica slovnog polja)."},
        {"TwoVerticalDashedSides", replaced("[1, 0, 2]", "[1, {\"cell\": 0, \"style\": {\"dashed\": \"LR\"}}, 2]"),
         "polje (2, 1): \u201edashed: LR\u201c nema oznaku polja u ukr\u0161tenici (kru\u017ei\u0107 je "
         "\u201eshapebg\u201c: \u201ecircle\u201c, a isprekidana je najvi\u0161e jedna uspravna i jedna vodoravna "
         "ivica slovnog polja)."},
        {"StyleWithoutAFieldCode", replaced("[0, \"#\", 0]", "[0, \"#\", {\"cell\": 0, \"style\": {\"barred\": \"R\"}}]"),
         "polje (3, 2): stil \u201ebarred\u201c ukr\u0161tenica ne mo\u017ee da dr\u017ei (samo kru\u017ei\u0107 i "
         "isprekidane ivice)."},
        {"OmittedCell", replaced("[0, \"#\", 0]", "[0, null, 0]"),
         "polje (2, 2) je izostavljeno (null); ukr\u0161tenica ne mo\u017ee da izostavi polje."},
        {"SolutionAgainstBlocks", replaced("[\"\u0415\", \"#\", \"\u0410\"]", "[\"\u0415\", \"\u0410\", \"\u0410\"]"),
         "polje (2, 2): \u201esolution\u201c se ne sla\u017ee sa \u201epuzzle\u201c u tome da li je polje crno."},
        {"ClueNumberNotInTheGrid", replaced("[[1, \"More\"]]", "[[1, \"More\"], [9, \"Devet\"]]"),
         "pitanje vodoravno 9: nijedno polje ne nosi broj 9."},
        {"ClueNotAtAWordStart", replaced("[[1, \"More\"]]", "[[1, \"More\"], [2, \"Dva\"]]"),
         "pitanje vodoravno 2: u polju s brojem 2 ne po\u010dinje vodoravna re\u010d."},
        {"WordWithoutClue", replaced(", [2, \"Egipatski bog\"]", ""),
         "re\u010d uspravno 2 (polje (3, 1)) nema pitanje."},
        {"ClueTextOutsideTheAlphabet", replaced("\"More\"", "\"Mor\u00e9\""),
         "pitanje vodoravno 1: znak \u201e\u00e9\u201c ukr\u0161tenica ne mo\u017ee da dr\u017ei (samo slova srpske "
         "azbuke i znaci ASCII)."},
        {"DollarInAClue", replaced("\"More\"", "\"Mo$re\""), "pitanje vodoravno 1: tekst ne sme da sadr\u017ei \u201e$\u201c."},
        {"PictureThatIsNoBmp", replaced("[[1, \"More\"]]", "[{\"number\": 1, \"clue\": \"More\", \"image\": \"more.png\"}]"),
         "pitanje vodoravno 1: slika \u201emore.png\u201c nije .bmp; program prikazuje samo slike BMP."},
        {"MediaNameWithAPath", replaced("[[1, \"More\"]]", "[{\"number\": 1, \"clue\": \"More\", \"image\": \"../more.bmp\"}]"),
         "pitanje vodoravno 1: ime medija \u201e../more.bmp\u201c nije obi\u010dno ime datoteke pored datoteke ipuz "
         "(bez putanje, \u201e..\u201c, \u201e$\u201c, \u201e;\u201c i slova sa kva\u010dicama)."},
        {"MissingMedia", replaced("[[1, \"More\"]]", "[{\"number\": 1, \"clue\": \"More\", \"rs.kaltis:media\": \"more.wav\"}]"),
         "pitanje vodoravno 1: medij \u201emore.wav\u201c nije pored datoteke ipuz (ili nije obi\u010dna datoteka)."},
        {"TitleOutsideTheAlphabet", replaced("\"charset\"", "\"title\": \"Caf\u00e9\", \"charset\""),
         "\u201etitle\u201c: znak \u201e\u00e9\u201c ukr\u0161tenica ne mo\u017ee da dr\u017ei (samo slova srpske "
         "azbuke i znaci ASCII)."},
        {"ContinuationsThatDoNotDivide",
         replaced("\"charset\"", "\"rs.kaltis:puzzle\": {\"file\": \"delov\", \"continuations\": 2, \"layout\": "
                                 "\"side-by-side\"}, \"charset\""),
         "nastavci ne dele mre\u017eu 3 x 2 na jednake delove."},
    };
    return cases;
}

class IpuzRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(IpuzRefusal, NamesTheCellOrClueAndMakesNothing) {
    const RefusalCase& c = GetParam();
    const pack::MakeResult made = pack::make_puzzle_from_ipuz(c.ipuz, "proba", pack::media_files_in("/nonexistent"));
    // Stops here if the file was accepted, as there would be no first error to read.
    ASSERT_FALSE(made.ok());
    // One mistake is enough to withhold the whole result; no partly made files are returned.
    EXPECT_TRUE(made.files.empty());
    EXPECT_EQ(made.errors.front(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, IpuzRefusal, ::testing::ValuesIn(refusals()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(IpuzMistakes, AreAllGivenUpToTheLimit) {
    std::string rows;
    // 60 rows of a single cell, each with Q as its solution, which makes more mistakes than are
    // reported. The comma goes before each row but the first.
    for (int r = 0; r < 60; ++r) rows += std::string(r ? ", " : "") + "[\"Q\"]";
    const std::string ipuz = "{\"version\": \"http://ipuz.org/v2\", \"kind\": [\"http://ipuz.org/crossword#1\"], "
                             "\"dimensions\": {\"width\": 1, \"height\": 60}, \"puzzle\": [" +
                             std::string("[0]") + [] {
                                 std::string s;
                                 // The first row is written before this lambda runs, so each of
                                 // the other 59 brings its own comma.
                                 for (int r = 1; r < 60; ++r) s += ", [0]";
                                 return s;
                             }() + "], \"solution\": [" + rows + "], \"clues\": {}}";
    const pack::MakeResult made = pack::make_puzzle_from_ipuz(ipuz, "proba", pack::media_files_in("/nonexistent"));
    // The 50 mistakes that are kept, and one closing line saying that the list was cut: 51 in all.
    ASSERT_EQ(made.errors.size(), ipuz_fault_limit + 1);
    // Mistakes come in the order of the grid and one for each cell, so the second is about row 2.
    EXPECT_EQ(made.errors[1], "polje (1, 2): \u201esolution: Q\u201c nije slovo srpske azbuke.");
    EXPECT_EQ(made.errors.back(), "... (prikazano je prvih 50 gre\u0161aka)");
}

// ---------------------------------------------------------------------------
// The tool itself
// ---------------------------------------------------------------------------

int run(const std::string& command) { return WEXITSTATUS(std::system(command.c_str())); }

// The single quotes keep a path with spaces in one piece for the shell; args must bring its own.
// Normal output is dropped, and the error output goes to the file err, from which the tests read
// the messages.
std::string pack_command(const std::string& args, const fs::path& err) {
    return std::string("'") + KALTIS_PACK + "' " + args + " >/dev/null 2>'" + err.string() + "'";
}

TEST(KaltisPackIpuz, WritesTheSamplesAndMakesThemBackByteForByte) {
    testing::TempFolder temp{"pack_ipuz"};
    // velik003.pzm is the last of three continuations; opening it has to bring in the other two,
    // as the count of 3 further down shows.
    for (const auto& [sample, name] : {std::pair{"ukrstenica.pzm", "u"}, std::pair{"velik003.pzm", "v"}}) {
        // Creates the parent folder as well, so the ipuz file and its media have a place beside
        // the output folder "made".
        fs::create_directories(temp.root() / name / "made");
        const fs::path ipuz = temp.root() / name / "x.ipuz";
        ASSERT_EQ(run(pack_command("ipuz '" + (fs::path(KALTIS_SAMPLES) / sample).string() + "' -o '" +
                                       ipuz.string() + "'",
                                   temp.root() / "err")),
                  0)
            << testing::read_file(temp.root() / "err");
        ASSERT_EQ(run(pack_command("make '" + ipuz.string() + "' -o '" + (temp.root() / name / "made").string() + "'",
                                   temp.root() / "err")),
                  0)
            << testing::read_file(temp.root() / "err");
        // This walks over what was made, so an empty folder would pass; the two counts after the
        // loop rule that out.
        for (const auto& [file, bytes] : testing::folder_tree(temp.root() / name / "made"))
            EXPECT_TRUE(bytes == testing::read_file(fs::path(KALTIS_SAMPLES) / file)) << file;
    }
    EXPECT_EQ(testing::folder_tree(temp.root() / "u" / "made").size(), 2u);
    EXPECT_EQ(testing::folder_tree(temp.root() / "v" / "made").size(), 3u);
    // The media lie beside the ipuz file.
    for (const char* media : {"kos.bmp", "tara.txt", "la.wav", "ton.mid", "vetar.avi"})
        EXPECT_TRUE(fs::is_regular_file(temp.root() / "u" / media)) << media;
}

TEST(KaltisPackIpuz, RefusesAMistakeWithItsCellAndWritesNothing) {
    testing::TempFolder temp{"pack_ipuz_bad"};
    testing::write_file(temp.root() / "proba.ipuz",
                        replaced("[\"\u041c\", \"\u0410\", \"\u0420\"]", "[\"\u041c\", \"\u00c4\", \"\u0420\"]"));
    // Taken before the run, because the run itself adds the error file to this folder. That file
    // has to be removed again before the two trees can be equal.
    const auto before = testing::folder_tree(temp.root());
    // A mistake in the file ends the tool with exit code 1, and its message goes to the error
    // output.
    EXPECT_EQ(run(pack_command("make '" + (temp.root() / "proba.ipuz").string() + "'", temp.root() / "..err")), 1);
    const std::string err = testing::read_file(temp.root() / "..err");
    EXPECT_NE(err.find("polje (2, 1): \u201esolution: \u00c4\u201c nije slovo srpske azbuke."), std::string::npos) << err;
    fs::remove(temp.root() / "..err");
    // The tree holds names and contents, so this also shows that the ipuz file itself was left as
    // it was.
    EXPECT_EQ(testing::folder_tree(temp.root()), before);
}

}  // namespace
}  // namespace kaltis
