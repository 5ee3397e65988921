#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

#include "app/shell/settings.h"
#include "core/model/puzzle_model.h"
#include "platform/log.h"

namespace kaltis {
namespace {

QStringList* captured = nullptr;

void capture(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (captured != nullptr) captured->append(QString(context.category) + ": " + text);
}

// Switches the program's categories on and keeps what they say.
class LogCapture : public testing::Test {
protected:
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
    const std::string app_folder = app_state().app_folder;
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // Neither place can take the file: no such program folder, and a
    // configuration folder under a file.
    app_state().app_folder = "/nonexistent-kaltis-folder/";
    qputenv("XDG_CONFIG_HOME", "/dev/null/config");
    write_settings();
    app_state().app_folder = app_folder;
    qputenv("XDG_CONFIG_HOME", config);

    ASSERT_EQ(lines_.size(), 1);
    EXPECT_TRUE(lines_[0].startsWith("kaltis.settings: settings not written: /nonexistent-kaltis-folder/m_kaltis_ini.txt"))
        << lines_[0].toStdString();
}

TEST_F(LogCapture, TheCategoriesAreQuietUnlessSwitchedOn) {
    QLoggingCategory::setFilterRules("");
    platform::log(platform::LogArea::save, "not shown");
    EXPECT_TRUE(lines_.isEmpty());
    QLoggingCategory::setFilterRules("kaltis.*=true");
    for (const auto area : {platform::LogArea::load, platform::LogArea::save, platform::LogArea::media,
                            platform::LogArea::settings})
        platform::log(area, "x");
    EXPECT_EQ(lines_, (QStringList{"kaltis.load: x", "kaltis.save: x", "kaltis.media: x", "kaltis.settings: x"}));
}

}  // namespace
}  // namespace kaltis
