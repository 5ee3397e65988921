// The word counts of Opcije, read off the real window after a real load: they
// count the words of the puzzle (one per start in the clue records), over all
// the continuations that were found, whatever marks the letter fields carry.
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"
#include "platform/picture_box.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// Stacked continuations (flag in header line 7) cut from one assembled grid,
// `block_rows` rows each, with the across and down marks set on every letter
// field: the counts must not come from them.
std::vector<std::string> stacked_files(const std::vector<std::string>& rows, int block_rows) {
    testing::FixtureOptions options;
    options.title = "stog";
    options.marks = testing::WordMarks::every_letter;
    return testing::stacked_files(rows, block_rows, options);
}

// 4 x 6 in two blocks of three rows. Across: ABC EF GH | KL MNO PQR. Down:
// ADGJM and FIL start above the edge and run over it, CE above it, KOQ and NP
// below it.
const std::vector<std::string> stacked_grid = {
    "ABC#", "D#EF", "GH#I",  //
    "J#KL", "MNO#", "#PQR",
};

struct CountCase {
    const char* name;
    std::vector<std::string> present;  // the files in the folder
    const char* opened;
    long across;
    long down;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class StatisticsFaults : public ::testing::Test {
protected:
    void TearDown() override {
        if (testing::program().options_window.isVisible()) QTest::mouseClick(testing::program().options_window.option_commands[0], Qt::LeftButton);
    }

    std::string folder() const { return dir_.folder(); }
    void put(const std::string& name, const std::string& bytes) { dir_.put(name, bytes); }
    void put_files(const std::vector<std::string>& names) {
        const std::vector<std::string> stacked = stacked_files(stacked_grid, 3);
        for (const std::string& name : names) {
            if (name.rfind("stogo", 0) == 0) {
                put(name, stacked[static_cast<std::size_t>(std::stoi(name.substr(5, 3)) - 1)]);
                continue;
            }
            std::error_code error;
            fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(folder()) / name, error);
            ASSERT_FALSE(error) << name;
        }
    }
    void load(const std::string& chosen, const std::vector<std::string>& names) {
        testing::MessageCatcher catcher;
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{folder(), chosen, names})) << catcher.text().toStdString();
    }
    // The Opcije button of the main window, as the user presses it.
    static void press_opcije() {
        QTest::mouseClick(testing::program().main_window.command_button(Command::Options), Qt::LeftButton);
        ASSERT_TRUE(testing::program().options_window.isVisible());
    }
    static std::string label(int index) { return testing::program().options_window.captions[static_cast<std::size_t>(index)]->caption(); }

    testing::TempFolder dir_;
};

class StatisticsCounts : public StatisticsFaults, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StatisticsCounts, OpcijeCountsTheWordsOfAllLoadedContinuations) {
    const CountCase& c = GetParam();
    put_files(c.present);
    load(c.opened, c.present);
    press_opcije();
    EXPECT_EQ(label(5), "Ukupan broj re~i: " + std::to_string(c.across + c.down));
    EXPECT_EQ(label(6), "Broj vodoravnih re~i: " + std::to_string(c.across));
    EXPECT_EQ(label(7), "Broj uspravnih re~i: " + std::to_string(c.down));
}

INSTANTIATE_TEST_SUITE_P(
    Puzzles, StatisticsCounts,
    ::testing::Values(
        // Five circled letters, all of them with the mark in the third position.
        CountCase{"circled_letters", {"ukrstenica.pzm"}, "ukrstenica.pzm", 28, 28},
        // Three side-by-side files; the counts are the whole puzzle's from any of them.
        CountCase{"side_by_side_first", {"velik001.pzm", "velik002.pzm", "velik003.pzm"}, "velik001.pzm", 90, 93},
        CountCase{"side_by_side_middle", {"velik001.pzm", "velik002.pzm", "velik003.pzm"}, "velik002.pzm", 90, 93},
        // Without the middle file: the words starting in it are not there; a
        // word starting in the first block and running into it is.
        CountCase{"side_by_side_middle_missing", {"velik001.pzm", "velik003.pzm"}, "velik003.pzm", 59, 60},
        CountCase{"stacked", {"stogo001.pzm", "stogo002.pzm"}, "stogo002.pzm", 6, 5},
        // ADGJM and FIL start in the missing block: their lower parts are not words.
        CountCase{"stacked_first_missing", {"stogo002.pzm"}, "stogo002.pzm", 3, 2}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(StatisticsFaults, OpcijeShowsTheSamplesCountsInSerbianAndTheCirclesStay) {
    put_files({"ukrstenica.pzm"});
    load("ukrstenica.pzm", {"ukrstenica.pzm"});
    press_opcije();
    OptionsWindow& o = testing::program().options_window;
    EXPECT_EQ(o.captions[5]->text().toStdString(), "Ukupan broj reči: 56");
    EXPECT_EQ(o.captions[6]->text().toStdString(), "Broj vodoravnih reči: 28");
    EXPECT_EQ(o.captions[7]->text().toStdString(), "Broj uspravnih reči: 28");
    QTest::mouseClick(o.option_commands[0], Qt::LeftButton);

    // The third mark position still draws the ring around the letter, and
    // only there; the selected word is left out, its highlight recolours it.
    const PuzzleModel& m = testing::program().game.model();
    const platform::PictureBox& grid = *testing::program().main_window.grid;
    const auto dark_near = [&grid](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (grid.pixel(x + dx, y + dy) == platform::black) return true;
        return false;
    };
    int rings = 0;
    for (Integer c = m.view_col; c <= std::min<Integer>(m.grid_cols(), m.view_col + 14); ++c) {
        for (Integer r = m.view_row; r <= std::min<Integer>(m.grid_rows(), m.view_row + 14); ++r) {
            if (c >= m.selection.col1 && c <= m.selection.col2 && r >= m.selection.row1 && r <= m.selection.row2)
                continue;
            const std::string& code = m.grid.field_code(c, r);
            const std::size_t dollar = code.find('$');
            const bool marked = is_letter_field(code) && dollar != std::string::npos && dollar + 3 < code.size() &&
                                code[dollar + 3] == '1';
            const int x0 = 28 * (c - m.view_col), y0 = 28 * (r - m.view_row);
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r) + " " + code);
            EXPECT_EQ(dark_near(x0 + 3, y0 + 18), marked) << "left of the ring";
            EXPECT_EQ(dark_near(x0 + 23, y0 + 18), marked) << "right of the ring";
            if (marked) ++rings;
        }
    }
    EXPECT_GT(rings, 0);
}

}  // namespace
}  // namespace kaltis
