/*
 * Drives the open dialog as a user would, from the load command to a loaded puzzle, a cancelled
 * dialog or a reported bad file. The fixture gives each test its own folder, while the program,
 * its windows and the loaded game are shared, so the dialog has to be closed again after each
 * test. Button 0 loads the highlighted file and button 1 cancels; tests either click the real
 * buttons or call dialog_button directly. Success is read from the window title and the game
 * model, and failure from a caught message with both unchanged.
 */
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
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"

namespace kaltis {
namespace {

using testing::small_puzzle;

class OpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_.folder();
    }
    // A test that stops early may leave the dialog open, and the main window is disabled while it
    // is. Cancelling enables it again for the next test.
    void TearDown() override {
        if (testing::program().open_dialog.isVisible()) dialog_button(testing::program(), 1);
    }
    // Opens the dialog on our folder and highlights `name`.
    void open_on(const std::string& name = "") {
        // The command has to come first because it opens the dialog; the folder is then changed
        // and the lists are synchronised by hand. The search by name reads the refreshed file
        // list, so it must follow both.
        run_command(testing::program(), static_cast<int>(Command::Load));
        OpenDialog& d = testing::program().open_dialog;
        d.folders->set_path(folder_);
        sync_lists(testing::program().open_dialog, ListChange::Folder);
        // Without a name the highlight stays as the synchronisation left it. A name that is not in
        // the list changes nothing and raises no failure here.
        if (!name.empty()) {
            const auto names = d.files->names();
            for (int i = 0; i < static_cast<int>(names.size()); ++i)
                if (names[static_cast<std::size_t>(i)] == name) d.files->setCurrentRow(i);
        }
    }
    testing::TempFolder dir_;
    std::string folder_;
};

TEST_F(OpenDialogTest, OpeningShowsTheFirstFileAndItsPreviewAndDisablesTheMainWindow) {
    dir_.put("prva.pzm", small_puzzle("Prva"));
    dir_.put("druga.pzm", small_puzzle("Druga"));
    dir_.put("beleska.txt", "nije ukrstenica");
    open_on();
    OpenDialog& d = testing::program().open_dialog;
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(testing::program().main_window.isEnabled());
    EXPECT_EQ(d.windowTitle(), QString("Ucitavanje ukrstenice"));
    // The text file is left out and the names come sorted, not in the order they were written, so
    // row 1 below is prva.pzm.
    EXPECT_EQ(d.files->names(), (std::vector<std::string>{"druga.pzm", "prva.pzm"}));
    d.files->setCurrentRow(1);
    EXPECT_EQ(d.file_name_box->text(), QString("prva.pzm"));
    EXPECT_EQ(d.preview->text(), QString::fromUtf8("Naziv: Prva\nDimenzije:  003x002\nOpis: proba"));
}

TEST_F(OpenDialogTest, AFolderWithoutPuzzlesLeavesNameAndPreviewEmpty) {
    open_on();
    OpenDialog& d = testing::program().open_dialog;
    EXPECT_EQ(d.files->count(), 0);
    EXPECT_TRUE(d.file_name_box->text().isEmpty());
    EXPECT_TRUE(d.preview->text().isEmpty());
    EXPECT_FALSE(d.buttons[0]->isEnabled());
    // Calling the handler directly gets past the disabled button, so this checks that the handler
    // itself ignores an empty choice.
    dialog_button(testing::program(), 0);  // nothing to load: ignored, the dialog stays open
    EXPECT_TRUE(d.isVisible());
    dialog_button(testing::program(), 1);
    EXPECT_TRUE(testing::program().main_window.isEnabled());
}

TEST_F(OpenDialogTest, ChangingFolderEmptiesTheChosenName) {
    dir_.put("prva.pzm", small_puzzle("Prva"));
    dir_.subfolder("pod");
    open_on("prva.pzm");
    OpenDialog& d = testing::program().open_dialog;
    ASSERT_EQ(d.file_name_box->text(), QString("prva.pzm"));
    // The subfolder holds no puzzles, so no new file can be highlighted and a leftover name could
    // only come from the previous folder.
    d.folders->set_path(folder_ + "pod/");
    sync_lists(testing::program().open_dialog, ListChange::Folder);
    EXPECT_TRUE(d.file_name_box->text().isEmpty());
    EXPECT_TRUE(d.preview->text().isEmpty());
}

TEST_F(OpenDialogTest, PrekidAndTheCloseBoxReturnToTheMainWindow) {
    dir_.put("prva.pzm", small_puzzle("Prva"));
    open_on("prva.pzm");
    QTest::mouseClick(testing::program().open_dialog.buttons[1], Qt::LeftButton);
    EXPECT_FALSE(testing::program().open_dialog.isVisible());
    EXPECT_TRUE(testing::program().main_window.isEnabled());
    // Opening a second time also shows that a cancelled dialog can be used again, before the close
    // box is tried as the other way out.
    open_on("prva.pzm");
    testing::program().open_dialog.close();
    EXPECT_FALSE(testing::program().open_dialog.isVisible());
    EXPECT_TRUE(testing::program().main_window.isEnabled());
}

TEST_F(OpenDialogTest, DaljeLoadsThePuzzleAndNamesItInTheTitle) {
    dir_.put("prva.pzm", small_puzzle("Prva"));
    dir_.put("druga.pzm", small_puzzle("Druga"));
    open_on("prva.pzm");
    QTest::mouseClick(testing::program().open_dialog.buttons[0], Qt::LeftButton);
    EXPECT_FALSE(testing::program().open_dialog.isVisible());
    EXPECT_TRUE(testing::program().main_window.isEnabled());
    EXPECT_TRUE(testing::program().main_window.windowTitle().endsWith(" (prva.pzm)"));
    EXPECT_EQ(testing::program().game.model().grid_cols(), 3);
    // The column comes first: the grid is 3 wide and 2 high, so 3 can only be a column.
    EXPECT_EQ(testing::program().game.model().grid.field_code(3, 1), "RR$0$0$000");
    for (auto* b : testing::program().main_window.commands) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(testing::program().places.no_puzzle_yet, 0);

    // A second load replaces the parenthesised name instead of adding one.
    open_on("druga.pzm");
    // Return in the file list must load just as the button does.
    QTest::keyClick(testing::program().open_dialog.files, Qt::Key_Return);
    // The text before the parenthesis is checked too, so the old name must be gone and not merely
    // followed by the new one.
    EXPECT_TRUE(testing::program().main_window.windowTitle().endsWith("Multimedia (druga.pzm)")) << testing::program().main_window.windowTitle().toStdString();
    EXPECT_EQ(testing::program().main_window.windowTitle().count('('), 1);
}

TEST_F(OpenDialogTest, TheLoadDrawsAboutOneHundredFiftyProgressLines) {
    std::vector<std::string> rows(30, std::string(30, 'A'));
    // Puts '#' on the diagonal at indexes 1, 4, 7 and so on up to 28, ten cells out of 900.
    for (int r = 1; r < 30; r += 3) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(r)] = '#';
    dir_.put("veca.pzm", testing::puzzle_file(rows));
    open_on("veca.pzm");
    dialog_button(testing::program(), 0);
    ASSERT_EQ(testing::program().game.model().grid_cols(), 30);
    const platform::PictureBox& status = *testing::program().open_dialog.progress;
    int lines = 0;
    // Counts grey pixels along the middle row, where each upright line one pixel wide adds one.
    // The upper limit of 152 equals the designed width of the status box in pixels.
    for (int x = 0; x < status.surface_width(); ++x)
        lines += status.pixel(x, status.surface_height() / 2) == platform::grey ? 1 : 0;
    EXPECT_GE(lines, 140);
    EXPECT_LE(lines, 152);
    // Each line runs from the top to the bottom edge.
    EXPECT_EQ(status.pixel(1, 0), platform::grey);
    EXPECT_EQ(status.pixel(1, status.surface_height() - 1), platform::grey);
}

struct BadInput {
    const char* name;
    const char* file_name;
    std::string bytes;
};

// A good puzzle is loaded first, so that each failed load has a title, a size and a field code
// that must survive it.
TEST_F(OpenDialogTest, BadPuzzlesAreReportedAndTheLoadedPuzzleStays) {
    dir_.put("dobra.pzm", small_puzzle("Dobra"));
    open_on("dobra.pzm");
    dialog_button(testing::program(), 0);
    ASSERT_EQ(testing::program().game.model().grid_cols(), 3);
    const QString title = testing::program().main_window.windowTitle();

    // Each entry is wrong in one way. The first stops after three header lines, and 999x999 would
    // mean 998001 fields. The last has the same kind of content as a good puzzle and must be
    // refused for its file name alone.
    const std::vector<BadInput> cases = {
        {"fewer than nine header lines", "kratka.pzm", "\r\nNaziv:a\r\nDimenzije:  003x002\r\n"},
        {"dimension line too short", "mere.pzm", small_puzzle("a", "1")},
        {"beyond the field limit", "velika.pzm", small_puzzle("a", "  999x999")},
        {"no numbered field", "prazna.pzm", small_puzzle("a", "  003x002", false)},
        {"digits but no five-character prefix", "ab123.pzm", small_puzzle("a")},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.put(c.file_name, c.bytes);
        open_on(c.file_name);
        // Created after the dialog is opened, so the text it holds can only come from the load
        // attempt.
        testing::MessageCatcher catcher;
        dialog_button(testing::program(), 0);
        EXPECT_FALSE(catcher.text().isEmpty());
        // A failed load must also take back any override cursor it set, or the whole application
        // would keep showing it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(testing::program().main_window.isEnabled());
        EXPECT_EQ(testing::program().main_window.windowTitle(), title);
        EXPECT_EQ(testing::program().game.model().grid_cols(), 3);
        EXPECT_EQ(testing::program().game.model().grid.field_code(3, 1), "RR$0$0$000");
    }
    // A file that went away between the listing and the load.
    dir_.put("nestala.pzm", small_puzzle("a"));
    open_on("nestala.pzm");
    // The file is removed only after it has been listed and highlighted, so the dialog still
    // offers it and the failure comes at loading.
    std::filesystem::remove(dir_.path("nestala.pzm"));
    testing::MessageCatcher catcher;
    dialog_button(testing::program(), 0);
    EXPECT_FALSE(catcher.text().isEmpty());
    EXPECT_EQ(testing::program().game.model().grid_cols(), 3);
}

}  // namespace
}  // namespace kaltis
