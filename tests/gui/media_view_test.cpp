// The media view: what a right click on a media clue shows where, what
// closes it, and real playback of the sample puzzle's sound, tune and video on
// a machine without a sound card. Puzzles and archives go through the real
// loader and extraction; clicks go through the widgets.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/clues/clue_pane.h"
#include "app/clues/clue_selection.h"
#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/files/open_dialog.h"
#include "media_pack.h"
#include "app/program.h"
#include "app/solving/options_window.h"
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
#include "../support/event_loop.h"
#include "../support/media_clue_click.h"
#include "../support/right_click.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// Across 1 KRAVA, 4 SELO; down 1 KAS, 2 AOL, 3 AB.
const std::vector<std::string> rows = {"KRAVA", "A#O#B", "SELO#"};

// One media item of a test puzzle. With in_archive false the puzzle still refers to the name, but
// neither the archive nor its index holds it.
struct Item {
    std::string clue;  // the clue text the fixture wrote, e.g. "vodoravno 1"
    std::string name;
    std::string bytes;
    bool in_archive = true;
};

using testing::bitmap;

// The error_code form answers false where the other would throw. An empty path counts as absent,
// which is what the session holds once the view is closed.
bool exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

MediaViewControls& view() { return built_media_view(testing::program()); }
bool view_shown() { return view().media_area->isVisible(); }

// Top of the k-th clue of a pane whose clues are one line each.
QPoint clue_point(int k) { return QPoint(30, (k - 1) * 15 + 2); }

// Here k is the position in the pane, counted from one, not the clue's number: k = 2 in the across
// pane gives y = 17 and hits clue 4. A press without a release is enough, since the view reacts to
// the press.
void click_clue(int pane, int k, Qt::MouseButton button) {
    QTest::mousePress(testing::program().main_window.clue_panes[static_cast<std::size_t>(pane)], button, {}, clue_point(k));
}

class MediaViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Copies go to a per-user cache folder: keep them out of the real one.
        cache_ = std::make_unique<testing::PrivateCache>();
    }
    static void TearDownTestSuite() {
        cache_.reset();
    }

    void SetUp() override {
        // The choices live in the shared program object, and one test below switches to Cyrillic,
        // so each test starts from a known script.
        testing::program().game.set_choices(LetterChoices{Script::Latin, KeyboardCode::YuAscii});
    }
    void TearDown() override {
        // An open view would carry over into the next test. It is closed before the message count
        // is read, so a message box raised by closing fails the test as well.
        close_media_view(testing::program());
        EXPECT_EQ(messages_.count(), 0) << messages_.text().toStdString();
    }

    std::string folder() const { return dir_.folder(); }

    // The rows' puzzle with the items as media references of their clues and
    // an archive of those that are in it.
    void load(const std::vector<Item>& items) {
        testing::FixtureOptions options;
        std::vector<pack::PackItem> packed;
        for (const Item& item : items) {
            // Keyed by the clue text, so two items for the same clue would leave just the later
            // name.
            options.media[item.clue] = item.name;
            if (item.in_archive) packed.push_back({item.name, item.bytes});
        }
        // With nothing to pack, the puzzle gets no index line. An archive from an earlier load in
        // the same test may still lie in the folder, but the new puzzle text does not index it.
        if (!packed.empty()) {
            const pack::PackResult archive = pack::pack_media("proba", packed);
            ASSERT_TRUE(archive.ok());
            options.index_line = archive.index_line;
            dir_.put("proba.pzd", archive.archive);
        }
        const std::string text = testing::puzzle_file(rows, options);
        // Looks for the finished reference, such as "$/slika.bmp/vodoravno 1$". A misspelt clue
        // text thus fails here, instead of later as a view that does not open.
        for (const Item& item : items)
            ASSERT_NE(text.find("$/" + item.name + "/" + item.clue + "$"), std::string::npos) << item.clue;
        dir_.put("proba.pzm", text);
        // The file names are the same on each call, so a test can call load() in a loop and the
        // new puzzle replaces the previous one.
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{folder(), "proba.pzm", {"proba.pzm"}}));
    }

    // Static because the suite set-up runs before a fixture object exists; the tests of the suite
    // share this one cache folder.
    static std::unique_ptr<testing::PrivateCache> cache_;
    testing::TempFolder dir_;
    testing::MessageCatcher messages_;
};

// The member is declared in the class without inline, so it needs this one definition.
std::unique_ptr<testing::PrivateCache> MediaViewTest::cache_;

TEST_F(MediaViewTest, PictureOfADownWordCoversTheDownPaneWhileTheAcrossPaneStaysUsable) {
    const std::string picture = bitmap(40, 30);
    load({{"uspravno 2", "slika.bmp", picture}});
    MainWindow& w = testing::program().main_window;
    // The second down clue is AOL, number 2; here position and number happen to agree.
    click_clue(1, 2, Qt::RightButton);

    ASSERT_TRUE(view_shown());
    EXPECT_EQ(testing::program().game.model().selection_direction, Direction::Down);
    const QRect area = view().media_area->geometry();
    // 177 wide from 5 ends at 182, which is also where the scroll bar ends (165 + 17), so pane and
    // bar are both covered.
    EXPECT_EQ(area, QRect(5, 268, 177, 210));
    EXPECT_TRUE(area.contains(w.clue_panes[1]->geometry()));
    EXPECT_TRUE(area.contains(w.clue_bars[1]->geometry()));
    EXPECT_FALSE(area.intersects(w.clue_panes[0]->geometry()));
    EXPECT_FALSE(area.intersects(w.clue_bars[0]->geometry()));
    // What the user's mouse reaches there.
    EXPECT_EQ(w.childAt(w.clue_panes[0]->geometry().center()), w.clue_panes[0]);
    // childAt returns the topmost visible child, so this fails if the media area were shown but
    // lay beneath the pane.
    EXPECT_NE(w.childAt(w.clue_panes[1]->geometry().center()), w.clue_panes[1]);

    EXPECT_TRUE(view().picture->isVisible());
    // Relative to the media area, not to the window: (177 - 40) / 2 = 68.5, rounded down to 68.
    EXPECT_EQ(view().picture->geometry(), QRect(68, 50, 40, 30));
    EXPECT_EQ(view().picture->picture().pixel(20, 15), qRgb(200, 30, 30));
    EXPECT_EQ(view().texts[0]->bytes(), "2: USPRAVNO 2");

    // The copy is the item's bytes, in the per-user folder.
    const std::string copy = testing::program().session.media.copy.path;
    // rfind with start 0 can match only at the beginning, so this asks whether the path starts
    // with the cache folder.
    EXPECT_EQ(copy.rfind(cache_->path().toStdString(), 0), 0u) << copy;
    // Binary mode keeps the bytes as they are, so the comparison is exact.
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), picture);

    // The across pane is still reachable while the view covers the down pane. Its second clue is
    // number 4, and choosing it both moves the selection and closes the view.
    click_clue(0, 2, Qt::LeftButton);
    EXPECT_EQ(testing::program().game.model().selection_direction, Direction::Across);
    EXPECT_EQ(testing::program().game.chosen_clue().number, 4);
    EXPECT_FALSE(view_shown());
    EXPECT_FALSE(exists(copy));
}

TEST_F(MediaViewTest, PictureIsCentredRoundingDownSoAWidePictureGetsANegativeLeft) {
    struct Case {
        int width;
        int left;
    };
    // 178 tells rounding down from C++ integer division: (177 - 178) / 2 is -0.5, which must
    // become -1 where / would give 0. In the same way 300 gives -61.5 and so -62, while 177 fits
    // exactly at 0.
    const std::vector<Case> cases = {{40, 68}, {177, 0}, {178, -1}, {300, -62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        load({{"vodoravno 1", "slika.bmp", bitmap(c.width, 20)}});
        click_clue(0, 1, Qt::RightButton);
        ASSERT_TRUE(view_shown());
        EXPECT_EQ(view().media_area->geometry().topLeft(), QPoint(5, 42));
        EXPECT_EQ(view().picture->geometry(), QRect(c.left, 50, c.width, 20));
        close_media_view(testing::program());
    }
}

// The conversion is seen through bytes(), which returns the stored codes and line ends;
// toPlainText() would hide the difference between line endings.
TEST_F(MediaViewTest, TextPageEndsEveryLineWithCrLfAndShowsDigraphsInLatinOnly) {
    struct Case {
        const char* label;
        Script script;
        std::string file;
        std::string shown;
    };
    // LF, CR LF and a lone CR each count as one line end, so "a\r\rb\r" is a, an empty line and b.
    // A last line without an end gets one. In Latin the single codes Q, w and x become Lj, nj and
    // d`; in Cyrillic they stay, as each is one letter there.
    const std::vector<Case> cases = {
        {"latin", Script::Latin, "Qubav i wiva\nxep\r\nkraj", "Ljubav i njiva\r\nd`ep\r\nkraj\r\n"},
        {"lone CR and an empty line", Script::Latin, "a\r\rb\r", "a\r\n\r\nb\r\n"},
        {"cyrillic keeps the codes", Script::Cyrillic, "Qubav {uma\r\n", "Qubav {uma\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        { LetterChoices chosen = testing::program().game.choices(); chosen.script = c.script; testing::program().game.set_choices(chosen); }
        // Loaded after the script is set, so that both the load and the click below see the case's
        // choice.
        load({{"vodoravno 4", "strana.txt", c.file}});
        click_clue(0, 2, Qt::RightButton);
        ASSERT_TRUE(view_shown());
        // texts[1] is the page below the clue text; texts[0] is the clue text itself.
        platform::TextPage& page = *view().texts[1];
        EXPECT_TRUE(page.isVisible());
        EXPECT_EQ(page.geometry(), QRect(7, 50, 162, 154));
        EXPECT_EQ(page.bytes(), c.shown);
        close_media_view(testing::program());
    }
}

TEST_F(MediaViewTest, TextPageCannotBeEditedByTypingOrPasting) {
    load({{"vodoravno 1", "strana.txt", "Prvi red\r\nDrugi red\r\n"}});
    click_clue(0, 1, Qt::RightButton);
    platform::TextPage& page = *view().texts[1];
    ASSERT_TRUE(page.isVisible());
    const QString before = page.toPlainText();
    // Qt joins the lines with a bare \n here, although the file has CR LF.
    EXPECT_EQ(before, QString("Prvi red\nDrugi red\n"));
    EXPECT_TRUE(page.isReadOnly());
    page.setFocus();
    QTest::keyClicks(&page, "abc");
    QTest::keyClick(&page, Qt::Key_Backspace);
    QTest::keyClick(&page, Qt::Key_Delete);
    // Without something on the clipboard the paste would change nothing even in an editable box,
    // and the check would prove nothing.
    QGuiApplication::clipboard()->setText("umetnuto");
    QTest::keyClick(&page, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(page.toPlainText(), before);
    // Keys do not close the view, unlike clicks.
    EXPECT_TRUE(view_shown());
}

TEST_F(MediaViewTest, ARightClickInItsTextBoxesShowsNoMenuAndClosesTheViewAsAnyClick) {
    struct Case {
        const char* label;
        Item item;
        int box;  // texts index
    };
    const std::vector<Case> cases = {
        {"the clue text above a picture", {"vodoravno 1", "slika.bmp", bitmap(30, 30)}, 0},
        {"the text page", {"vodoravno 1", "strana.txt", "Prvi red\r\nDrugi red\r\n"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        load({c.item});
        click_clue(0, 1, Qt::RightButton);
        ASSERT_TRUE(view_shown());
        platform::TextPage& box = *view().texts[static_cast<std::size_t>(c.box)];
        ASSERT_TRUE(box.isVisible());
        // Copied into a string of its own, because closing the view empties the path in the
        // session.
        const std::string copy = testing::program().session.media.copy.path;
        // The press goes to the viewport, the child widget that receives the mouse in a scrolling
        // text box. An empty result means that no popup came up.
        EXPECT_EQ(testing::popup_after_right_click(*box.viewport(), QPoint(5, 5)), "");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(view_shown());
        EXPECT_FALSE(exists(copy));
    }
}

TEST_F(MediaViewTest, OpeningASecondItemClosesTheFirstAndDeletesItsCopy) {
    load({{"vodoravno 1", "prva.bmp", bitmap(30, 30)}, {"vodoravno 4", "druga.txt", "tekst\r\n"}});
    click_clue(0, 1, Qt::RightButton);
    const std::string first = testing::program().session.media.copy.path;
    ASSERT_TRUE(exists(first));
    EXPECT_EQ(testing::program().session.media.kind, MediaKind::Picture);

    // The first view is still open here: the right click itself must close it and delete its copy
    // before the second item is shown.
    click_clue(0, 2, Qt::RightButton);
    EXPECT_FALSE(exists(first));
    EXPECT_TRUE(exists(testing::program().session.media.copy.path));
    EXPECT_EQ(testing::program().session.media.kind, MediaKind::Text);
    EXPECT_FALSE(view().picture->isVisible());
    EXPECT_TRUE(view().texts[1]->isVisible());

    // The same item again takes the same name: the old copy went first.
    const std::string second = testing::program().session.media.copy.path;
    // Equal paths show that the name was free again. Had the first copy remained, the new one
    // could not have been written under the same name without meeting it.
    click_clue(0, 2, Qt::RightButton);
    EXPECT_EQ(testing::program().session.media.copy.path, second);
    close_media_view(testing::program());
    EXPECT_FALSE(exists(second));
    std::error_code error;
    // is_empty answers false on an error, so this also fails if the folder itself has gone.
    EXPECT_TRUE(fs::is_empty(fs::path(second).parent_path(), error)) << "a subfolder or copy was left behind";
}

TEST_F(MediaViewTest, EveryWayOfClosingTheViewDeletesTheCopy) {
    MainWindow& w = testing::program().main_window;
    struct Case {
        const char* label;
        std::function<void()> close;
    };
    // The actions are stored now and run later, one per fresh load, so they look up the view when
    // called. Two capture what they need from the test: the window for the grid, and this for
    // folder().
    const std::vector<Case> cases = {
        {"a click on the media area", [] { QTest::mousePress(view().media_area, Qt::LeftButton, {}, QPoint(170, 205)); }},
        {"a click on the picture", [] { QTest::mousePress(view().picture, Qt::LeftButton, {}, QPoint(2, 2)); }},
        {"a click on the clue text",
         [] { QTest::mousePress(view().texts[0]->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"a left click on a clue", [] { click_clue(1, 1, Qt::LeftButton); }},
        {"a right click on a clue without media", [] { click_clue(1, 2, Qt::RightButton); }},
        {"a click on a letter field", [&w] { QTest::mousePress(w.grid, Qt::LeftButton, {}, QPoint(70, 70)); }},
        {"Opcije", [] {
             // The view must already close when the options open; the options window is then
             // closed again so that the main window is enabled for the check below and for the
             // next case.
             run_command(testing::program(), static_cast<int>(Command::Options));
             close_options(testing::program());
         }},
        {"Dalje of the open dialog", [this] {
             // Goes through the dialog in the order a user would: the folder is set and the lists
             // are brought in line with it before a row can be chosen and the button pressed.
             run_command(testing::program(), static_cast<int>(Command::Load));
             OpenDialog& d = testing::program().open_dialog;
             d.folders->set_path(folder());
             sync_lists(testing::program().open_dialog, ListChange::Folder);
             d.files->setCurrentRow(0);
             dialog_button(testing::program(), 0);
         }},
        {"exit", [] {
             // Inside the event loop, as the program runs it; exit ends it.
             QTimer::singleShot(0, [] { exit_program(testing::program()); });
             EXPECT_EQ(testing::run_event_loop(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        load({{"vodoravno 1", "slika.bmp", bitmap(30, 30)}});
        click_clue(0, 1, Qt::RightButton);
        // Taken before the close, to have a path to look for afterwards.
        const std::string copy = testing::program().session.media.copy.path;
        ASSERT_TRUE(view_shown());
        ASSERT_TRUE(exists(copy));
        c.close();
        EXPECT_FALSE(view_shown());
        EXPECT_FALSE(exists(copy));
        // Deleting the file is not enough: a path left in the session would still name a copy that
        // no longer exists.
        EXPECT_TRUE(testing::program().session.media.copy.path.empty());
        // Opcije and the open dialog are windows of their own, and neither may leave the main
        // window disabled behind it.
        EXPECT_TRUE(w.isEnabled());
    }
}

TEST_F(MediaViewTest, AnItemThatCannotBeShownLeavesTheViewWithItsClueTextOnly) {
    struct Case {
        const char* label;
        Item item;
    };
    const std::vector<Case> cases = {
        {"not a bitmap", {"vodoravno 1", "slika.bmp", "nije slika"}},
        {"a bitmap claiming a huge size", {"vodoravno 1", "slika.bmp", [] {
             std::string b = bitmap(4, 4);
             // A bitmap header holds the width as a little-endian number from byte 18: 255 + 255 *
             // 256 = 65535. The pixel data is still that of a 4 by 4 picture, so the claim cannot
             // be met.
             b[18] = '\xff', b[19] = '\xff', b[20] = '\x00';  // width 65535
             return b;
         }()}},
        {"not in the index", {"vodoravno 1", "nema.bmp", bitmap(4, 4), false}},
        {"an unknown kind", {"vodoravno 1", "crtez.pcx", bitmap(4, 4)}},
        {"not a sound", {"vodoravno 1", "zvuk.wav", "nije zvuk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        load({c.item});
        click_clue(0, 1, Qt::RightButton);
        ASSERT_TRUE(view_shown());
        EXPECT_FALSE(view().picture->isVisible());
        EXPECT_FALSE(view().texts[1]->isVisible());
        EXPECT_EQ(view().texts[0]->bytes(), "1: VODORAVNO 1");
        // Whatever the player makes of it, nothing is reported and the view
        // still closes on a click.
        QTest::qWait(200);
        // The point is inside the 177 by 210 area but right of the text page, which ends before 7
        // + 162 = 169, so the press reaches the area itself.
        QTest::mousePress(view().media_area, Qt::LeftButton, {}, QPoint(170, 205));
        EXPECT_FALSE(view_shown());
    }
}

// The messages of one logging category while it lives, with that category
// switched on.
class CategoryLog {
public:
    // Name and list are set before the handler goes in, so that the first message already finds
    // both. The list is a public member and stays readable as long as the object lives.
    explicit CategoryLog(const char* category) {
        category_ = category;
        lines_ = &lines;
        QLoggingCategory::setFilterRules(QString("%1=true").arg(category));
        previous_ = qInstallMessageHandler(&CategoryLog::handle);
    }
    // The handler is taken out before the pointer is cleared, and the empty rules switch the
    // category back to its default.
    ~CategoryLog() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        lines_ = nullptr;
    }
    std::vector<std::string> lines;

private:
    // Static because Qt takes a plain function pointer. The category may be null, so that is
    // tested before the comparison, which is by content and not by address.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (lines_ && context.category && category_ == context.category) lines_->push_back(text.toStdString());
    }
    // Shared by all instances, so only one CategoryLog may live at a time; a second would redirect
    // the messages of the first.
    static inline std::string category_;
    static inline std::vector<std::string>* lines_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(MediaViewTest, AnItemThatCannotBeCopiedSaysWhyInTheMediaLog) {
    struct Case {
        const char* label;
        Item item;
        std::string logged;  // "" for nothing
    };
    // The first case shows that a successful copy logs nothing. In the other two the reason
    // follows the name, and ".." is turned down as a name before the index comes into it.
    const std::vector<Case> cases = {
        {"shown", {"vodoravno 1", "slika.bmp", bitmap(4, 4)}, ""},
        {"not in the index", {"vodoravno 1", "nema.bmp", bitmap(4, 4), false},
         "media item \"nema.bmp\" not shown: the continuation's media index does not name the item"},
        {"not a plain file name", {"vodoravno 1", "..", bitmap(4, 4), false},
         "media item \"..\" not shown: the media name is not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        load({c.item});
        // Created after the load, so that the lines come from the click and the close alone.
        CategoryLog log("kaltis.media");
        click_clue(0, 1, Qt::RightButton);
        ASSERT_TRUE(view_shown());
        // Closed while the log still listens, so a message from closing would be caught too.
        close_media_view(testing::program());
        if (c.logged.empty())
            EXPECT_EQ(log.lines, std::vector<std::string>{});
        else
            EXPECT_EQ(log.lines, std::vector<std::string>{c.logged});
    }
}

TEST_F(MediaViewTest, AVideoThatCannotPlayStillEndsSoAClickClosesIt) {
    load({{"vodoravno 1", "film.avi", "RIFF nije film"}});
    click_clue(0, 1, Qt::RightButton);
    ASSERT_TRUE(view_shown());
    // A media kind of None marks the end of playback, and a failed start must reach it as well;
    // otherwise the view would go on ignoring clicks as it does during a video. The wait is needed
    // because the player reports from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([] { return testing::program().session.media.kind == MediaKind::None; }, 10000));
    QTest::mousePress(view().picture, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(view_shown());
}

// The sample puzzle's five media clues, played for real: the tests run
// headless, without any sound card.
class MediaViewPlayback : public MediaViewTest {
protected:
    void SetUp() override {
        // GoogleTest calls only the overriding SetUp, so the letter choices of the base have to be
        // set from here.
        MediaViewTest::SetUp();
        for (const char* name : {"ukrstenica.pzm", "ukrstenica.pzd"}) {
            std::error_code error;
            // The puzzle is played from the test's temporary folder, and a failed copy is reported
            // with the file's name instead of thrown.
            fs::copy_file(fs::path(KALTIS_SAMPLES_DIR) / name, fs::path(folder()) / name, error);
            ASSERT_FALSE(error) << name;
        }
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{folder(), "ukrstenica.pzm", {"ukrstenica.pzm"}}));
    }

    static bool open_clue(const std::string& name) { return testing::right_click_media_clue(name); }
};

TEST_F(MediaViewPlayback, EachKindShowsOrPlaysToTheEndOfPlaybackNotification) {
    struct Case {
        std::string name;
        int least_ms;  // a playback that fails ends at once
    };
    // The least times tell real playback from a failure, which would also end in None but almost
    // at once.
    const std::vector<Case> sounds = {{"la.wav", 1200}, {"ton.mid", 3500}, {"vetar.avi", 2500}};
    for (const Case& c : sounds) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        // Started before the click, so the time includes opening the item; that is harmless for a
        // lower bound.
        clock.start();
        ASSERT_TRUE(open_clue(c.name));
        ASSERT_TRUE(view_shown()) << testing::program().game.chosen_clue().text << " / " << testing::program().game.chosen_clue().media_name;
        EXPECT_TRUE(view().buttons->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([] { return testing::program().session.media.kind == MediaKind::None; }, 20000)) << "no end of playback";
        EXPECT_GE(clock.elapsed(), c.least_ms);
        // Opened again, ready to be played once more.
        EXPECT_TRUE(view().player->is_open());
        EXPECT_TRUE(view().buttons->play_button()->isEnabled());
        QTest::mouseClick(view().buttons->play_button(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return view().player->is_playing(); }, 5000));
        const std::string copy = testing::program().session.media.copy.path;
        // Closes in the middle of the second playback, so the player must let go of the item and
        // its copy must go even while it is playing.
        close_media_view(testing::program());
        EXPECT_FALSE(view().player->is_open());
        EXPECT_FALSE(exists(copy));
    }

    ASSERT_TRUE(open_clue("kos.bmp"));
    EXPECT_TRUE(view().picture->isVisible());
    EXPECT_EQ(view().picture->size(), QSize(150, 110));
    close_media_view(testing::program());
    ASSERT_TRUE(open_clue("tara.txt"));
    // The blank line after the title shows the CR LF line ends of a text page in a real file.
    EXPECT_TRUE(view().texts[1]->bytes().starts_with("TARA\r\n\r\nTara izvire"));
}

TEST_F(MediaViewPlayback, AClickDuringAVideoDoesNotCloseItButAfterItsEndItDoes) {
    ASSERT_TRUE(open_clue("vetar.avi"));
    ASSERT_TRUE(view_shown());
    EXPECT_EQ(view().media_area->geometry().topLeft(), QPoint(5, 268));  // VETAR is a down word
    // Centred as a picture is: (177 - 160) / 2 = 8.5, rounded down to 8. The buttons start ten
    // pixels below the video, at 50 + 120 + 10 = 180.
    EXPECT_EQ(view().picture->geometry(), QRect(8, 50, 160, 120));
    EXPECT_EQ(view().buttons->geometry(), QRect(8, 180, 92, 23));
    const std::string copy = testing::program().session.media.copy.path;

    // Waits for a first frame, so that the clicks below fall into a playback that is really under
    // way.
    ASSERT_TRUE(QTest::qWaitFor([] { return view().picture->has_frame(); }, 5000));
    // One press on each kind of surface a click can land on, because each widget passes its clicks
    // on by itself.
    QTest::mousePress(view().picture, Qt::LeftButton, {}, QPoint(80, 60));
    QTest::mousePress(view().media_area, Qt::LeftButton, {}, QPoint(170, 205));
    QTest::mousePress(view().texts[0]->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(view_shown());
    EXPECT_EQ(testing::program().session.media.kind, MediaKind::Video);

    ASSERT_TRUE(QTest::qWaitFor([] { return testing::program().session.media.kind == MediaKind::None; }, 20000));
    // The last frame stays: the windmill's sky in the corner.
    const QImage shown = view().picture->grab().toImage();
    const QColor corner = shown.pixelColor(5, 5);
    EXPECT_GT(corner.blue(), 200);
    EXPECT_LT(corner.red(), 180);
    // The end of playback keeps the copy, which playing again needs; closing the view is what
    // deletes it.
    EXPECT_TRUE(exists(copy));

    // The same press that was ignored during playback now closes the view; the media kind having
    // become None is what changed.
    QTest::mousePress(view().picture, Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_FALSE(view_shown());
    EXPECT_FALSE(exists(copy));
}

}  // namespace
}  // namespace kaltis
