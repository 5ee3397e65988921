#include "platform/log.h"

#include <QLoggingCategory>
#include <QString>

// Off unless a logging rule turns them on: these are reasons for a user who
// asks why something did not happen, not warnings.
Q_LOGGING_CATEGORY(kaltis_media_log, "kaltis.media", QtWarningMsg)

namespace kaltis::platform {

void log_info(LogCategory category, std::string_view text) {
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    switch (category) {
        case LogCategory::Media:
            qCInfo(kaltis_media_log).noquote() << message;
            break;
    }
}

}  // namespace kaltis::platform
