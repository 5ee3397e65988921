// The media view through a user's clicks: the copy folder is trusted only as
// the user's own real folder, closing the view deletes only the copy that was
// written, and the clue text at the top shows whole.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "media_pack.h"
#include "app/view/main_window.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "core/solving/letters.h"
#include "platform/media_controls.h"
#include "platform/media_player.h"
#include "../support/env_override.h"
#include "../support/files_qt.h"
#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// Across 1 KRAVA, 4 SELO; down 1 KAS, 2 AOL, 3 AB.
const std::vector<std::string> rows = {"KRAVA", "A#O#B", "SELO#"};

using testing::bitmap;

using testing::write_file;

using testing::folder_tree;
std::string contents(const fs::path& path) { return testing::read_file(path); }

MediaViewControls& view() { return built_media_view(testing::program()); }
bool view_shown() { return view().media_area->isVisible(); }

// The k-th clue of a pane whose clues are one line each.
void click_clue(int pane, int k, Qt::MouseButton button) {
    QTest::mousePress(testing::program().main_window.clue_panes[static_cast<std::size_t>(pane)], button, {},
                      QPoint(30, (k - 1) * 15 + 2));
}

class MediaFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Copies go to a per-user cache folder: keep them out of the real one.
        cache_ = std::make_unique<testing::PrivateCache>();
    }
    static void TearDownTestSuite() {
        cache_.reset();
    }
    void SetUp() override {
        testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
        std::error_code ec;
        fs::remove_all(media_folder(), ec);
        outside_ = dir_.root() / "outside";
        fs::create_directories(outside_);
        write_file((outside_ / "slika.bmp").string(), "theirs");
    }
    void TearDown() override {
        close_media_view(testing::program());
        std::error_code ec;
        fs::remove(media_folder(), ec);  // a link a test left there
        EXPECT_EQ(messages_.count(), 0) << messages_.text().toStdString();
    }

    static fs::path media_folder() {
        std::string folder = platform::media_copy_folder();
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    std::string folder() const { return dir_.folder(); }

    // The rows' puzzle whose clue `clue` names `name`, held in its archive.
    void load(const std::string& clue, const std::string& name, const std::string& bytes) {
        const pack::PackResult archive = pack::pack_media("proba", {{name, bytes}});
        ASSERT_TRUE(archive.ok());
        testing::FixtureOptions options;
        options.index_line = archive.index_line;
        options.media[clue] = name;
        const std::string text = testing::puzzle_file(rows, options);
        ASSERT_NE(text.find("$/" + name + "/" + clue + "$"), std::string::npos) << clue;
        dir_.put("proba.pzd", archive.archive);
        dir_.put("proba.pzm", text);
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{folder(), "proba.pzm", {"proba.pzm"}}));
    }

    static std::unique_ptr<testing::PrivateCache> cache_;
    testing::TempFolder dir_;
    fs::path outside_;
    testing::MessageCatcher messages_;
};

std::unique_ptr<testing::PrivateCache> MediaFaults::cache_;

TEST_F(MediaFaults, ACopyFolderThatIsALinkIsNotWrittenInto) {
    load("vodoravno 1", "slika.bmp", bitmap(40, 30));
    fs::create_directories(media_folder().parent_path());
    fs::create_symlink(outside_, media_folder());
    const auto before = folder_tree(outside_);

    click_clue(0, 1, Qt::RightButton);
    ASSERT_TRUE(view_shown());
    EXPECT_FALSE(view().picture->isVisible());  // nothing to show but the clue text
    EXPECT_EQ(view().texts[0]->bytes(), "1: VODORAVNO 1");
    EXPECT_EQ(folder_tree(outside_), before);

    QTest::mousePress(view().media_area, Qt::LeftButton, {}, QPoint(100, 190));
    EXPECT_FALSE(view_shown());
    EXPECT_EQ(folder_tree(outside_), before);
}

TEST_F(MediaFaults, ClosingTheViewAfterItsFolderWasSwappedDeletesOnlyTheCopyItWrote) {
    const std::string picture = bitmap(40, 30);
    load("vodoravno 1", "slika.bmp", picture);
    click_clue(0, 1, Qt::RightButton);
    ASSERT_TRUE(view_shown());
    ASSERT_TRUE(view().picture->isVisible());
    const fs::path copy = testing::program().session.media.copy.path;
    ASSERT_EQ(copy.parent_path(), media_folder());
    ASSERT_EQ(contents(copy), picture);
    // Only the user may enter the folder; a program of the user's own can
    // still swap it.
    EXPECT_EQ(fs::status(media_folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    const fs::path moved = media_folder().parent_path() / "moved";
    fs::rename(media_folder(), moved);
    fs::create_symlink(outside_, media_folder());

    QTest::mousePress(view().media_area, Qt::LeftButton, {}, QPoint(100, 190));
    EXPECT_FALSE(view_shown());
    EXPECT_EQ(contents(outside_ / "slika.bmp"), "theirs");
    EXPECT_FALSE(fs::exists(moved / "slika.bmp"));
    fs::remove_all(moved);
}

// Where each line of the box's text lies in its viewport.
std::vector<QRect> line_rects(platform::TextPage& box) {
    std::vector<QRect> rects;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + layout->lineAt(i).textStart());
            const QRect at = box.cursorRect(cursor);  // as tall as the line, one pixel wide
            rects.push_back(QRect(0, at.top(), box.viewport()->width(), at.height()));
        }
    }
    return rects;
}

// The lowest row of the viewport with ink on it, or -1.
int lowest_ink_row(platform::TextPage& box) {
    const QImage image = box.viewport()->grab().toImage();
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return y;
    return -1;
}

TEST_F(MediaFaults, TheClueTextShowsOnlyWholeLinesAndAllOfAShortClue) {
    load("vodoravno 1", "slika.bmp", bitmap(40, 30));
    click_clue(0, 1, Qt::RightButton);
    ASSERT_TRUE(view_shown());
    platform::TextPage& box = *view().texts[0];
    // Clear of the picture or text page below it.
    EXPECT_LE(box.geometry().bottom(), media_content_top - 1);
    EXPECT_EQ(box.geometry().topLeft(), QPoint(7, 5));
    EXPECT_EQ(box.width(), 162);

    // The sample puzzle's longest media clue, a short one and one that fills
    // three lines: each shows whole, with nothing to scroll.
    for (const std::string text : {"12: REKA KROZ KANJON U CRNOJ GORI", "1: KRATKO",
                                   "12: REKA KROZ KANJON TARE U CRNOJ GORI I BOSNI"}) {
        SCOPED_TRACE(text);
        box.set_bytes(text);
        QApplication::processEvents();
        const std::vector<QRect> lines = line_rects(box);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 3u);
        for (const QRect& line : lines) EXPECT_TRUE(box.viewport()->rect().contains(line)) << line.y();
        EXPECT_EQ(box.verticalScrollBar()->maximum(), 0);
        const int ink = lowest_ink_row(box);
        EXPECT_GE(ink, lines.back().top());
        EXPECT_LE(ink, lines.back().bottom());
    }

    // A longer one scrolls by whole lines down to its last, and no ink of a
    // line cut by the edge shows.
    box.set_bytes("3: OVAJ OPIS JE ^AK TOLIKO DUGA^AK DA SE NI U TRI REDA NE MO@E SMESTITI ]ELI");
    QApplication::processEvents();
    QScrollBar& bar = *box.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    for (int value = 0; value <= bar.maximum(); ++value) {
        SCOPED_TRACE(value);
        bar.setValue(value);
        QApplication::processEvents();
        const QRect seen = box.viewport()->rect();
        const std::vector<QRect> lines = line_rects(box);
        QRegion whole;
        for (const QRect& line : lines)
            if (seen.contains(line)) whole += line;
        EXPECT_GE(whole.rectCount(), 1);
        const QImage image = box.viewport()->grab().toImage();
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128 && !whole.contains(QPoint(x, y))) ++stray;
        EXPECT_EQ(stray, 0) << "ink of a line cut by the edge";
        if (value == bar.maximum()) {
            EXPECT_TRUE(seen.contains(lines.back()));
        }
    }
}

}  // namespace
}  // namespace kaltis
