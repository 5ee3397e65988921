#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/puzzle_preview.h"

namespace kaltis {
namespace {

std::string header(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

struct PreviewCase {
    const char* name;
    std::vector<std::string> lines;
    const char* expected;  // items joined by CR
};

const std::vector<PreviewCase> preview_cases = {
    {"no flags: three items",
     {"", "Naziv: Prva ukr{tenica ", "Dimenzije:  013x011", "Opis:Za po~etnike", "Nastavak:1", "H:0", "V:0",
      "H:0", "V:0"},
     "Naziv: Prva ukr{tenica\rDimenzije:  013x011\rOpis: Za po~etnike"},
    {"horizontal flag in line 6",
     {"", "Naziv:Velika", "Dimenzije:  013x015", "Opis:Tri dela", "Nastavak: 2", "H:1", "V:0", "H:0", "V:0"},
     "Naziv: Velika\rDimenzije:  013x015\rUkr{tenica u 'horizontalnim' nastavcima\rNastavak broj: 2\r"
     "Opis: Tri dela"},
    {"vertical flag in line 9",
     {"", "Naziv:Visoka", "Dimenzije:  015x010", "Opis:", "Nastavak:3", "H:0", "V:0", "H:0", "V:1"},
     "Naziv: Visoka\rDimenzije:  015x010\rUkr{tenica u 'vertikalnim' nastavcima\rNastavak broj: 3\rOpis: "},
    // The preview reads the whole value: ten is set here although the
    // loader, which looks at the last character only, sees 0.
    {"value ten is set for the preview",
     {"", "Naziv:X", "Dimenzije:  005x005", "Opis:d", "Nastavak:1", "H:10", "V:0", "H:0", "V:0"},
     "Naziv: X\rDimenzije:  005x005\rUkr{tenica u 'horizontalnim' nastavcima\rNastavak broj: 1\rOpis: d"},
    {"both flags", {"", "N:a", "D:  001x001", "O:b", "K:7", "H:1", "V:1", "H:0", "V:0"},
     "Naziv: a\rDimenzije:  001x001\rUkr{tenica u 'horizontalnim' nastavcima\r"
     "Ukr{tenica u 'vertikalnim' nastavcima\rNastavak broj: 7\rOpis: b"},
    {"header cut after line 4: only the items before the failure",
     {"", "Naziv:Kratka", "Dimenzije:  003x003", "Opis:nema kraja"}, "Naziv: Kratka\rDimenzije:  003x003"},
    {"empty file", {}, ""},
};

TEST(PuzzlePreview, BuildsTheItemsOfTheHeader) {
    for (const PreviewCase& c : preview_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preview_text(header(c.lines)), c.expected);
    }
}

}  // namespace
}  // namespace kaltis
