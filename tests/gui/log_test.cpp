/*
 * Gathers what the program writes to its Qt logging categories and compares it with the expected
 * lines. The fixture points a file-level pointer at its own list, and the message handler, a plain
 * function with no object of its own, appends through that pointer. The tests then cause messages
 * by a settings write, by puzzle loads or by calling platform::log directly. Handler, filter rules
 * and pointer belong to the whole process, so tear-down resets them before the next test.
 */
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/shell/settings.h"
#include "core/model/puzzle_model.h"
#include "platform/log.h"

namespace kaltis {
namespace {

// Null outside a running LogCapture test; the handler then drops what it is given.
QStringList* captured = nullptr;

void capture(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (captured != nullptr) captured->append(QString(context.category) + ": " + text);
}

// Switches the program's categories on and keeps what they say.
class LogCapture : public ::testing::Test {
protected:
    // The list is in place before the handler that writes to it, and the handler before the rule
    // that lets messages through.
    void SetUp() override {
        captured = &lines_;
        previous_ = qInstallMessageHandler(capture);
        QLoggingCategory::setFilterRules("kaltis.*=true");
    }
    void TearDown() override {
        QLoggingCategory::setFilterRules("");
        qInstallMessageHandler(previous_);
        captured = nullptr;
    }
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(LogCapture, ASettingsFileThatCannotBeWrittenSaysWhyInItsCategory) {
    // The program object and the environment outlive this test, so both are copied here and put
    // back before the first check that could return early.
    const AppState places = testing::program().places;
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // Neither place can take the file: no such program folder, and a
    // configuration folder under a file.
    testing::program().places.run_from("/nonexistent-kaltis-folder/");
    qputenv("XDG_CONFIG_HOME", "/dev/null/config");
    write_settings(testing::program());
    testing::program().places = places;
    qputenv("XDG_CONFIG_HOME", config);

    // Must stop the test on failure: the next line indexes the list, which an empty one does not
    // allow.
    ASSERT_EQ(lines_.size(), 1);
    EXPECT_TRUE(lines_[0].startsWith("kaltis.settings: settings not written: /nonexistent-kaltis-folder/m_kaltis_ini.txt"))
        << lines_[0].toStdString();
}

TEST_F(LogCapture, AContinuationNotInTheFolderIsNamedInTheLoadCategory) {
    testing::TempFolder dir;
    const std::vector<std::vector<std::string>> blocks =
        testing::side_by_side_blocks({"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM"}, 3);
    // Writes continuations 1 and 3 and leaves out 2. The numbers count from one, so 3 takes
    // blocks[2] and becomes logcc003.pzm.
    for (const int p : {1, 3}) {
        testing::FixtureOptions options;
        options.side_by_side = true;
        options.continuation = p;
        dir.put("logcc00" + std::to_string(p) + ".pzm",
                testing::puzzle_file(blocks[static_cast<std::size_t>(p - 1)], options));
    }
    const std::string folder = std::filesystem::absolute(dir.root()).string() + "/";
    // A gap between continuations does not fail the load; the log line is what tells of it.
    ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{folder, "logcc001.pzm", {"logcc001.pzm", "logcc003.pzm"}}));
    EXPECT_TRUE(lines_.contains("kaltis.load: continuation 2 not in the folder (logcc002.pzm): its fields are missing"))
        << lines_.join("\n").toStdString();
}

// The log is read in a terminal or a journal: a load's message is in
// letters there, not in the stored codes the message box draws from.
TEST_F(LogCapture, APuzzleThatIsNotLoadedIsLoggedInLetters) {
    testing::TempFolder dir;
    const std::string folder = std::filesystem::absolute(dir.root()).string() + "/";
    testing::MessageCatcher catcher;
    EXPECT_FALSE(load_puzzle(testing::program(), LoadRequest{folder, "nema.pzm", {"nema.pzm"}}));
    // The user is told as well as the log, and just once.
    EXPECT_EQ(catcher.count(), 1);
    EXPECT_TRUE(lines_.contains(QString::fromUtf8("kaltis.load: not loaded: ") + QString::fromStdString(folder) +
                                QString::fromUtf8("nema.pzm: Datoteka ukrštenice ne može da se pročita.")))
        << lines_.join("\n").toStdString();
}

TEST_F(LogCapture, TheCategoriesAreQuietUnlessSwitchedOn) {
    // Undoes the rule the fixture set, so the handler is installed but the category is off.
    QLoggingCategory::setFilterRules("");
    platform::log(platform::LogArea::save, "not shown");
    EXPECT_TRUE(lines_.isEmpty());
    QLoggingCategory::setFilterRules("kaltis.*=true");
    for (const auto area : {platform::LogArea::load, platform::LogArea::save, platform::LogArea::media,
                            platform::LogArea::settings})
        platform::log(area, "x");
    // Comparing the whole list also checks the order and that no earlier line slipped in.
    EXPECT_EQ(lines_, (QStringList{"kaltis.load: x", "kaltis.save: x", "kaltis.media: x", "kaltis.settings: x"}));
}

}  // namespace
}  // namespace kaltis
