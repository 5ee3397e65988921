// "&Snimi" end to end: a puzzle loaded through the real loader, letters
// changed, the button pressed, the puzzle loaded again.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"

namespace kaltis {
namespace {

// Two stacked continuations of 3 x 2; each row starts an across word.
std::string continuation(char first_letter) { return testing::stacked_continuation(first_letter, "rec; opis"); }

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and two
// freshly written files. The program object is shared, and the load in SetUp is what replaces the
// puzzle it held before.
class SaveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The character at index 7 is the last digit of the number: '1' in sniml001.pzm picks the
        // letters from A, '2' in sniml002.pzm those from K.
        for (const char* name : {"sniml001.pzm", "sniml002.pzm"})
            dir_.put(name, continuation(name[7] == '1' ? 'A' : 'K'));
        load();
    }
    // An ASSERT that fails here ends only this function, not the test that called it. Four rows
    // prove that both files were read: rows 1-2 come from the first, rows 3-4 from the second.
    void load() {
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir_.folder(), "sniml001.pzm", {"sniml001.pzm", "sniml002.pzm"}}));
        ASSERT_EQ(testing::program().game.model().grid_rows(), 4);
    }
    static void press_snimi() { QTest::mouseClick(testing::program().main_window.command_button(Command::Save), Qt::LeftButton); }

    testing::TempFolder dir_;
};

TEST_F(SaveCommand, SnimiStoresTheEnteredLettersThatTheNextLoadBringsBack) {
    // One change in row 1 and one in row 4 give each file something to store.
    testing::program().game.edit_model([&](PuzzleModel& model) { set_entered_letter(model.grid.field_code(2, 1), 'X'); });
    testing::program().game.edit_model([&](PuzzleModel& model) { set_entered_letter(model.grid.field_code(3, 4), '@'); });
    // The click runs the save before it returns, so the catcher must already be in place.
    testing::MessageCatcher catcher;
    press_snimi();
    EXPECT_TRUE(catcher.text().isEmpty()) << catcher.text().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The exact list also shows that no temporary file stays behind.
    EXPECT_EQ(dir_.names(), (std::vector<std::string>{"sniml001.pzm", "sniml002.pzm"}));

    // With X cleared in memory, the X found after the load can only come from the file.
    testing::program().game.edit_model([](PuzzleModel& model) { clear_entered_letter(model.grid.field_code(2, 1)); });
    load();
    // The entered letter follows the solution letter: D with X gives "DX", while the untouched
    // field (1, 1) keeps "C" alone.
    EXPECT_EQ(testing::program().game.model().grid.field_code(2, 1), "DX$0$0$000");
    EXPECT_EQ(testing::program().game.model().grid.field_code(3, 4), "P@$0$0$000");
    EXPECT_EQ(testing::program().game.model().grid.field_code(1, 1), "C$0$1$000");
}

TEST_F(SaveCommand, AFileThatCannotBeSavedIsNamedInOneMessage) {
    testing::program().game.edit_model([&](PuzzleModel& model) { set_entered_letter(model.grid.field_code(2, 1), 'X'); });
    testing::program().game.edit_model([&](PuzzleModel& model) { set_entered_letter(model.grid.field_code(2, 3), 'X'); });
    ASSERT_TRUE(std::filesystem::remove(dir_.path("sniml002.pzm")));
    testing::MessageCatcher catcher;
    press_snimi();
    EXPECT_EQ(catcher.text(), QString("Nije snimljeno:\nsniml002.pzm (datoteka više ne postoji)"));
    // The save must not create the deleted file again.
    EXPECT_EQ(dir_.names(), std::vector<std::string>{"sniml001.pzm"});

    // The file that could be saved was.
    load_puzzle(testing::program(), LoadRequest{dir_.folder(), "sniml001.pzm", {"sniml001.pzm"}});
    EXPECT_EQ(testing::program().game.model().grid.field_code(2, 1), "DX$0$0$000");
}

}  // namespace
}  // namespace kaltis
