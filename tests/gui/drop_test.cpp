// A puzzle dropped on the main window: the drag and the drop as the window
// system delivers them, with file URLs, to the main window's native window,
// which finds the control under the pointer and the window that takes it.
// The puzzle opens as one named on the command line does, with its
// continuations from its folder and the question about unsaved letters.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/startup_state.h"
#include "../support/temp_folder.h"
#include "app/files/load_puzzle.h"
#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// As a file manager gives them: file URLs, each byte of the path that is
// not plain ASCII percent-encoded, whatever the encoding of the name.
std::unique_ptr<QMimeData> files(const std::vector<std::string>& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/")));
    data->setUrls(urls);
    return data;
}

struct DropResult {
    bool entered = false;  // the drag was taken
    bool dropped = false;  // the drop was taken
};

// The drag over the grid and the drop there, as the window system sends them.
DropResult drop_on_main_window(const QMimeData& data) {
    MainWindow& w = testing::program().main_window;
    QWindow* native = w.windowHandle();
    const QPointF at = w.grid->mapTo(&w, QPointF(100, 100));
    DropResult result;
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &enter);
    result.entered = enter.isAccepted();
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &drop);
    result.dropped = drop.isAccepted();
    settle();
    return result;
}

class DropOnMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testing::program().main_window.activateWindow();
        settle();
        for (const char* name : {"velik001.pzm", "velik002.pzm", "velik003.pzm", "ukrstenica.pzm", "ukrstenica.pzd"}) {
            std::error_code error;
            fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(dir_.folder()) / name, error);
            ASSERT_FALSE(error) << name;
        }
    }
    static std::string title() { return testing::program().main_window.windowTitle().toStdString(); }
    testing::TempFolder dir_;
};

TEST_F(DropOnMainWindow, OpensThePuzzleWithItsContinuationsFromItsFolder) {
    const DropResult r = drop_on_main_window(*files({dir_.path("velik002.pzm")}));
    EXPECT_TRUE(r.entered);
    EXPECT_TRUE(r.dropped);
    Program& p = testing::program();
    ASSERT_FALSE(p.no_puzzle_yet());
    EXPECT_EQ(title(), "Brelvin KALTIS Multimedia (velik002.pzm)");
    EXPECT_EQ(p.game.model().grid_cols(), 39);
    for (const Integer state : p.game.model().continuation_state) EXPECT_GE(state, 0) << "every continuation read";
    // The dialog shows the puzzle's folder from now on, as after Dalje.
    EXPECT_EQ(p.open_dialog.folders->path(), dir_.folder());
    EXPECT_EQ(p.open_dialog.chosen_name(), "velik002.pzm");
}

TEST_F(DropOnMainWindow, ThePuzzleAmongOtherFilesOpensAndANameOfAnyBytes) {
    // Its archive first: the puzzle is what opens.
    drop_on_main_window(*files({dir_.path("ukrstenica.pzd"), dir_.path("ukrstenica.pzm")}));
    EXPECT_EQ(title(), "Brelvin KALTIS Multimedia (ukrstenica.pzm)");
    // A name that is not UTF-8 keeps its bytes.
    const std::string latin2 = "\xe8vor.pzm";
    fs::copy_file(dir_.path("ukrstenica.pzm"), dir_.path(latin2));
    fs::copy_file(dir_.path("ukrstenica.pzd"), dir_.path("\xe8vor.pzd"));
    testing::MessageCatcher catcher;
    drop_on_main_window(*files({dir_.path(latin2)}));
    EXPECT_EQ(catcher.count(), 0) << catcher.text().toStdString();
    EXPECT_EQ(testing::program().game.model().puzzle_path, dir_.path(latin2));
}

TEST_F(DropOnMainWindow, UnsavedLettersAreAskedAboutFirst) {
    Program& p = testing::program();
    ASSERT_TRUE(load_puzzle(p, LoadRequest{dir_.folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
    QTest::keyClicks(p.main_window.entry_boxes[0], "ab");
    QTest::keyClick(p.main_window.entry_boxes[0], Qt::Key_Return);
    ASSERT_EQ(title().front(), '*');

    testing::MessageCatcher catcher;
    catcher.answer({QMessageBox::RejectRole});
    drop_on_main_window(*files({dir_.path("velik001.pzm")}));
    ASSERT_EQ(catcher.questions().size(), 1);
    EXPECT_EQ(catcher.questions()[0].toStdString(),
              "Slova upisana posle poslednjeg snimanja nisu snimljena u ukrštenicu. Da ih snimim?");
    EXPECT_EQ(title(), "*Brelvin KALTIS Multimedia (ukrstenica.pzm)") << "Prekid: all as it was";

    catcher.answer({QMessageBox::DestructiveRole});
    drop_on_main_window(*files({dir_.path("velik001.pzm")}));
    EXPECT_EQ(catcher.questions().size(), 2);
    EXPECT_EQ(title(), "Brelvin KALTIS Multimedia (velik001.pzm)");
}

TEST_F(DropOnMainWindow, WhatIsNoLocalFileOrComesWhileADialogIsOpenIsNotTaken) {
    auto web = std::make_unique<QMimeData>();
    web->setUrls({QUrl("https://example.org/ukrstenica.pzm")});
    EXPECT_FALSE(drop_on_main_window(*web).entered);
    auto text = std::make_unique<QMimeData>();
    text->setText(QString::fromStdString(dir_.path("ukrstenica.pzm")));
    EXPECT_FALSE(drop_on_main_window(*text).entered);
    EXPECT_TRUE(testing::program().no_puzzle_yet());

    // While the open dialog is up, the main window takes nothing.
    open_dialog(testing::program());
    settle();
    EXPECT_FALSE(drop_on_main_window(*files({dir_.path("ukrstenica.pzm")})).dropped);
    dialog_button(testing::program(), 1);
    settle();
    EXPECT_TRUE(testing::program().no_puzzle_yet());

    // A file that is no puzzle: the loader says why, nothing changes.
    testing::MessageCatcher catcher;
    drop_on_main_window(*files({dir_.path("ukrstenica.pzd")}));
    EXPECT_EQ(catcher.count(), 1);
    EXPECT_TRUE(testing::program().no_puzzle_yet());
}

}  // namespace
}  // namespace kaltis
