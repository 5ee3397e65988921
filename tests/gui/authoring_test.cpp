// A puzzle made with kaltis-pack from a hand-written source, played: opened
// through the open dialog, its words and clues in the panes, each kind of
// media item shown from its archive, a word typed, saved and resumed.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/env_override.h"
#include "../support/files_qt.h"
#include "../support/media_clue_click.h"
#include "../support/message_catcher.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/clues/media_view.h"
#include "platform/media_controls.h"
#include "app/files/open_dialog.h"
#include "app/view/main_window.h"
#include "app/program.h"
#include "core/files/media_archive.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// Across 1 KOS, 3 LA, 4 AVA, 6 TARA; down 1 KAT, 2 SAR, 3 LA, 5 VA.
const char* const source =
    "// Ru\u010dno pisan izvor: po jedan medij svake vrste.\n"
    "datoteka: rucna\n"
    "naziv: Ru\u010dno pravljena\n"
    "opis: Po jedan medij svake vrste\n"
    "\n"
    "mre\u017ea:\n"
    "KOS#LA\n"
    "A#AVA#\n"
    "TARA#M\n"
    "\n"
    "kru\u017ei\u0107i:\n"
    "o....o\n"
    "......\n"
    "......\n"
    "\n"
    "vodoravno:\n"
    "KOS: /kos.bmp/Crna ptica\n"
    "LA: /la.wav/Ton A\n"
    "AVA: /ton.mid/\u017densko ime\n"
    "TARA: /tara.txt/Reka kroz kanjon\n"
    "\n"
    "uspravno:\n"
    "1. Sprat\n"
    "SAR: /vetar.avi/Vetar pokre\u0107e krila\n"
    "3. \u0160esti ton\n"
    "VA: Zamenica, mno\u017eina\n";

using testing::bitmap;

// Fixture for a puzzle that exists only on disk at first: SetUp writes the source and its media
// into one folder and packs them into another, open_through_dialog loads the result, and TearDown
// leaves the program without an open media view or dialog. The program is reached through
// testing::program(), so what a test leaves open there outlives the fixture.
class Authoring : public ::testing::Test {
protected:
    void SetUp() override {
        cache_ = std::make_unique<testing::PrivateCache>();
        root_ = temp_.root();
        const fs::path izvor = root_ / "izvor";
        testing::write_file(izvor / "rucna.txt", source);
        // The size matters: the test later expects the picture view to be exactly 40 by 30.
        testing::write_file(izvor / "kos.bmp", bitmap(40, 30));
        // The CRLF line ends are deliberate; the text view's bytes are compared with them still in
        // place.
        testing::write_file(izvor / "tara.txt", "TARA\r\n\r\nReka kroz kanjon.\r\n");
        for (const char* name : {"la.wav", "ton.mid", "vetar.avi"})
            testing::write_file(izvor / name, testing::read_file(fs::path(KALTIS_SAMPLES_DIR) / "src" / name));
        fs::create_directories(root_ / "igra");
        // The single quotes keep a path with spaces as one shell word. Only standard output is
        // dropped, so errors of the tool still reach the test log.
        const std::string make = std::string("'") + KALTIS_PACK + "' make '" + (izvor / "rucna.txt").string() +
                                 "' -o '" + (root_ / "igra").string() + "' >/dev/null";
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(std::system(make.c_str()), 0);
    }
    // Runs after a failed assertion too, so either window may still be open. The messages are
    // counted last, so one raised while closing fails the test as well.
    void TearDown() override {
        close_media_view(testing::program());
        if (testing::program().open_dialog.isVisible()) dialog_button(testing::program(), 1);
        EXPECT_EQ(messages_.count(), 0) << messages_.text().toStdString();
    }

    // "&U\u010ditaj", the folder, the file, "&Dalje".
    void open_through_dialog() {
        // The call returns with the dialog still open, which lets the next lines fill it in.
        run_command(testing::program(), static_cast<int>(Command::Load));
        OpenDialog& d = testing::program().open_dialog;
        d.folders->set_path((root_ / "igra").string() + "/");
        // The file names are read only after the lists have followed the new folder.
        sync_lists(testing::program().open_dialog, ListChange::Folder);
        const auto names = d.files->names();
        // The row is looked up by name, so the test does not depend on the order of the list.
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            if (names[static_cast<std::size_t>(i)] == "rucna.pzm") d.files->setCurrentRow(i);
        QTest::mouseClick(d.buttons[0], Qt::LeftButton);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_FALSE(d.isVisible());
        ASSERT_TRUE(testing::program().main_window.windowTitle().endsWith("(rucna.pzm)"));
    }

    // Declared first and so destroyed last, after the cache and the message catcher.
    testing::TempFolder temp_{"authoring"};
    fs::path root_;
    std::unique_ptr<testing::PrivateCache> cache_;
    // Lives as long as the fixture, so it covers SetUp, the test body and TearDown.
    testing::MessageCatcher messages_;
};

TEST_F(Authoring, AHandMadePuzzlePlaysWithWordsCluesMediaSaveAndResume) {
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(root_ / "igra")) made.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order. The exact comparison also proves that no media
    // file lies loose beside the puzzle.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"rucna.pzd", "rucna.pzm"}));

    open_through_dialog();
    ASSERT_EQ(testing::program().game.model().grid_cols(), 6);
    ASSERT_EQ(testing::program().game.model().grid_rows(), 3);
    // Fields are addressed as column, row from 1. The leading K is the solution letter; the 1 in
    // the third part is the circle from the source, as (3,1), numbered but without a circle, has 0
    // there. The # at (4,1) gives "$1$".
    EXPECT_EQ(testing::program().game.model().grid.field_code(1, 1), "K$0$1$000");
    EXPECT_EQ(testing::program().game.model().grid.field_code(4, 1), "$1$");

    // The words and their clues, numbered as the grid gives them.
    struct Shown {
        Long number;
        std::string media;
    };
    // Across first, then down; an empty name means a clue without media. Number 3 stands in both
    // rows because LA starts across and down at (5,1), and only the across clue has la.wav.
    const std::vector<std::vector<Shown>> expected = {
        {{1, "kos.bmp"}, {3, "la.wav"}, {4, "ton.mid"}, {6, "tara.txt"}},
        {{1, ""}, {2, "vetar.avi"}, {3, ""}, {5, ""}},
    };
    for (int d = 0; d < 2; ++d) {
        const PaneState& pane = testing::program().session.panes.pane[static_cast<std::size_t>(d)];
        // Must hold before the entries are indexed below.
        ASSERT_EQ(pane.entry_count, 4) << d;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(pane.entries[static_cast<std::size_t>(k)].number, expected[d][k].number) << d << " " << k;
            EXPECT_EQ(pane.entries[static_cast<std::size_t>(k)].media, expected[d][k].media) << d << " " << k;
        }
    }
    // The pane shows the number and the clue in capitals. This clue was given by number in the
    // source, the next one by its word, with the media name left out of the text.
    EXPECT_EQ(testing::program().session.panes.pane[1].entries[0].text, "1: SPRAT");
    EXPECT_EQ(testing::program().session.panes.pane[0].entries[0].text, "1: CRNA PTICA");

    // Every kind of media item comes out of the archive and is shown.
    const std::vector<std::pair<std::string, MediaKind>> items = {{"kos.bmp", MediaKind::Picture},
                                                                  {"tara.txt", MediaKind::Text},
                                                                  {"la.wav", MediaKind::Wave},
                                                                  {"ton.mid", MediaKind::Midi},
                                                                  {"vetar.avi", MediaKind::Video}};
    for (const auto& [name, kind] : items) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(testing::right_click_media_clue(name));
        EXPECT_TRUE(built_media_view(testing::program()).media_area->isVisible());
        EXPECT_EQ(testing::program().session.media.kind, kind);
        if (kind == MediaKind::Picture) {
            EXPECT_EQ(built_media_view(testing::program()).picture->size(), QSize(40, 30));
        }
        if (kind == MediaKind::Text) {
            EXPECT_TRUE(built_media_view(testing::program()).texts[1]->bytes().starts_with("TARA\r\n\r\nReka kroz kanjon."));
        }
        // Closed each time, so the next item has to open the view anew.
        close_media_view(testing::program());
    }

    // A click on the first across clue selects KOS: type it, save.
    testing::program().main_window.clue_bars[0]->setValue(0);
    // The point lies just below the pane's top edge, on the first clue once the bar is at 0. The
    // press alone selects the word, and KOS ends in column 3.
    QTest::mousePress(testing::program().main_window.clue_panes[0], Qt::LeftButton, {}, QPoint(30, 2));
    ASSERT_EQ(testing::program().game.model().selection_direction, Direction::Across);
    ASSERT_EQ(testing::program().game.model().selection.col2, 3);
    const std::string typed = "kos";
    // One letter per box, typed in lower case; the grid holds capitals.
    for (std::size_t i = 0; i < typed.size(); ++i) QTest::keyClick(testing::program().main_window.entry_boxes[i], typed[i]);
    QTest::keyClick(testing::program().main_window.entry_boxes[2], Qt::Key_Return);
    // The typed letter follows the solution letter: "K$0$1$000" becomes "KK$0$1$000", and the
    // circle stays.
    EXPECT_EQ(testing::program().game.model().grid.field_code(1, 1), "KK$0$1$000");
    EXPECT_EQ(testing::program().game.model().grid.field_code(3, 1), "SS$0$0$000");
    QTest::mouseClick(testing::program().main_window.command_button(Command::Save), Qt::LeftButton);

    // Opened again, the letters are back.
    open_through_dialog();
    EXPECT_EQ(testing::program().game.model().grid.field_code(1, 1), "KK$0$1$000");
    EXPECT_EQ(testing::program().game.model().grid.field_code(2, 1), "OO$0$0$000");
    EXPECT_EQ(testing::program().game.model().grid.field_code(3, 1), "SS$0$0$000");
    // A field never typed into still has the solution letter alone.
    EXPECT_EQ(testing::program().game.model().grid.field_code(5, 1), "L$0$0$000");
}

}  // namespace
}  // namespace kaltis
