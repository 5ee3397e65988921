// A puzzle named on the command line loads as the open dialog and Dalje
// would load it; one that cannot be loaded is reported and leaves the
// program at its start state.
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/files/open_dialog.h"
#include "app/shell/command_line.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// What a load leaves on screen and in the program, as far as a user or the
// next command can tell.
struct Seen {
    std::string caption;
    std::string puzzle_path;
    int cols = 0, rows = 0, view_col = 0, view_row = 0, continuations = 0;
    int selection_direction = 0, selection_col1 = 0, selection_row1 = 0;
    // 0 once a puzzle has been loaded.
    Integer no_puzzle_yet = 0;
    std::string dialog_folder, chosen_name, previewed_path, preview;
    int dialog_mode = 0;
    bool dialog_visible = false, main_enabled = false, save_enabled = false;
    std::vector<std::string> entry;
    QImage grid;

    // Compares each member, the grid image included, so a member added later takes part without
    // further work.
    bool operator==(const Seen&) const = default;
};

// Found by GoogleTest when a comparison fails. It prints a summary only, so two results can look
// alike in the message and still differ in the preview, the entry boxes or the grid.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.caption << " | " << s.puzzle_path << " | " << s.cols << "x" << s.rows << " at " << s.view_col << ","
        << s.view_row << " | dialog " << s.dialog_folder << s.chosen_name << " mode " << s.dialog_mode;
}

// Copies everything out of the program, so a result taken before testing::fresh_program() can be
// compared with one taken after it.
Seen seen() {
    const MainWindow& w = testing::program().main_window;
    const PuzzleModel& m = testing::program().game.model();
    const OpenDialog& d = testing::program().open_dialog;
    Seen s;
    s.caption = w.windowTitle().toStdString();
    s.puzzle_path = m.puzzle_path;
    s.cols = m.grid_cols();
    s.rows = m.grid_rows();
    s.view_col = m.view_col;
    s.view_row = m.view_row;
    s.continuations = m.continuation_count;
    s.selection_direction = direction_number(m.selection_direction);
    s.selection_col1 = m.selection.col1;
    s.selection_row1 = m.selection.row1;
    s.no_puzzle_yet = testing::program().places.no_puzzle_yet;
    s.dialog_folder = d.folders->path();
    s.chosen_name = d.chosen_name();
    s.previewed_path = testing::program().session.dialog.previewed_path;
    s.preview = d.preview->text().toStdString();
    s.dialog_mode = static_cast<int>(testing::program().session.dialog.mode);
    s.dialog_visible = d.isVisible();
    s.main_enabled = w.isEnabled();
    s.save_enabled = w.command_button(Command::Save)->isEnabled();
    for (const auto* box : w.entry_boxes) s.entry.push_back(box->text().toStdString());
    s.grid = w.grid->image();
    return s;
}

class CommandLinePuzzle : public ::testing::Test {
protected:
    void SetUp() override {
        // The three velik files belong together: loading the middle one finds its neighbours in
        // the same folder. copy_file reports an error if a sample is missing or the target already
        // exists, which fails the test here.
        for (const char* name : {"velik001.pzm", "velik002.pzm", "velik003.pzm", "ukrstenica.pzm", "ukrstenica.pzd"})
            fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(folder_.path(name)));
    }
    // Učitaj, our folder, the file, Dalje; false when the list lacks it.
    bool choose_in_dialog(const std::string& name) {
        run_command(testing::program(), static_cast<int>(Command::Load));
        OpenDialog& d = testing::program().open_dialog;
        if (!d.folders->set_path(folder_.folder())) return false;
        // The file list follows the folder only after this call, so it has to come before the
        // names are read.
        sync_lists(testing::program().open_dialog, ListChange::Folder);
        const std::vector<std::string> names = d.files->names();
        const auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) return false;
        d.files->setCurrentRow(static_cast<int>(at - names.begin()));
        dialog_button(testing::program(), 0);
        // Says that the file was listed and the button pressed, not that the load succeeded; a
        // file that cannot be loaded returns true as well.
        return true;
    }
    testing::TempFolder folder_;
};

TEST_F(CommandLinePuzzle, LoadsAsTheDialogAndDaljeWould) {
    // The middle continuation: its neighbours come from the folder, the
    // window starts on its block.
    ASSERT_TRUE(choose_in_dialog("velik002.pzm"));
    const Seen through_dialog = seen();
    ASSERT_EQ(through_dialog.continuations, 3);
    ASSERT_EQ(through_dialog.no_puzzle_yet, 0);

    // The second load must begin at the start state, or what the dialog left behind could make the
    // results agree.
    testing::fresh_program();
    testing::MessageCatcher catcher;
    EXPECT_TRUE(open_puzzle_file(testing::program(), folder_.path("velik002.pzm")));
    // Covers the dialog's own state too, such as its folder, chosen name and preview, not just the
    // puzzle.
    EXPECT_EQ(seen(), through_dialog);
    EXPECT_EQ(catcher.count(), 0);
}

TEST_F(CommandLinePuzzle, ARelativePathIsFromTheCurrentFolder) {
    // A relative name is joined to the folder given, while "/tmp/a.pzm" stays as it is. No
    // arguments give an empty puzzle path. After "--" a name may begin with a dash, and the slash
    // that ends "/home/" is not doubled.
    const CommandLine line = read_command_line({"velik002.pzm"}, folder_.root().string());
    ASSERT_EQ(line.action, CommandLine::Action::run);
    EXPECT_EQ(line.puzzle, folder_.path("velik002.pzm"));
    EXPECT_EQ(read_command_line({"/tmp/a.pzm"}, "/home").puzzle, "/tmp/a.pzm");
    EXPECT_EQ(read_command_line({}, "/home").puzzle, "");
    EXPECT_EQ(read_command_line({"--", "-a.pzm"}, "/home/").puzzle, "/home/-a.pzm");
}

TEST_F(CommandLinePuzzle, ABadOrMissingFileIsReportedAndLeavesTheStartState) {
    folder_.put("pokvarena.pzm", "samo jedan red\r\n");
    folder_.put("beleska.txt", "nije ukrstenica\r\n");
    struct Case {
        const char* name;
        std::string path;
    };
    // The cases fail for different reasons: wrong contents, no such file, no such folder, a name
    // without the puzzle ending, and a folder in place of a file. Each must give exactly one
    // message.
    const Case cases[] = {
        {"not a puzzle", folder_.path("pokvarena.pzm")},
        {"missing file", folder_.path("nema.pzm")},
        {"missing folder", folder_.path("nema/ukrstenica.pzm")},
        {"not a puzzle's name", folder_.path("beleska.txt")},
        {"a folder", folder_.folder()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::fresh_program();
        // Taken anew for each case, right after the program is reset, so one failure cannot hide
        // what another left behind.
        const Seen at_start = seen();
        testing::MessageCatcher catcher;
        EXPECT_FALSE(open_puzzle_file(testing::program(), c.path));
        EXPECT_EQ(catcher.count(), 1);
        EXPECT_FALSE(catcher.text().isEmpty());
        EXPECT_EQ(seen(), at_start);
    }
}

TEST_F(CommandLinePuzzle, ABadFileSaysWhatTheDialogSays) {
    folder_.put("pokvarena.pzm", "samo jedan red\r\n");
    QString through_dialog;
    {
        // Lives only in this block, so the two catchers never overlap; the text is copied out
        // before this one goes.
        testing::MessageCatcher catcher;
        ASSERT_TRUE(choose_in_dialog("pokvarena.pzm"));
        through_dialog = catcher.text();
    }
    testing::fresh_program();
    testing::MessageCatcher catcher;
    // The result is not looked at here, since only the wording of the message matters.
    open_puzzle_file(testing::program(), folder_.path("pokvarena.pzm"));
    EXPECT_EQ(catcher.text(), through_dialog);
}

}  // namespace
}  // namespace kaltis
