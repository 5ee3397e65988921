#include "platform/log.h"

#include <QLoggingCategory>
#include <QString>

namespace kaltis::platform {

namespace {

// Off by default: only warnings would pass, and these lines are information.
Q_LOGGING_CATEGORY(load_log, "kaltis.load", QtWarningMsg)
Q_LOGGING_CATEGORY(save_log, "kaltis.save", QtWarningMsg)
Q_LOGGING_CATEGORY(media_log, "kaltis.media", QtWarningMsg)
Q_LOGGING_CATEGORY(settings_log, "kaltis.settings", QtWarningMsg)

const QLoggingCategory& category_of(LogArea area) {
    switch (area) {
        case LogArea::load:
            return load_log();
        case LogArea::save:
            return save_log();
        case LogArea::media:
            return media_log();
        case LogArea::settings:
            return settings_log();
    }
    return load_log();
}

}  // namespace

void log(LogArea area, const std::string& text) {
    // Paths are the file system's bytes; a name that is not UTF-8 shows its
    // bad bytes as U+FFFD, which is enough to recognise it.
    qCInfo(category_of(area)).noquote() << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kaltis::platform
