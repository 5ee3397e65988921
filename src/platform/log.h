#pragma once
// Logging of failures the program keeps quiet on purpose, through Qt logging
// categories; QT_LOGGING_RULES="kaltis.*=true" shows them.

#include <string_view>

namespace kaltis::platform {

enum class LogCategory {
    Media,  // kaltis.media: a media item that cannot be shown or played
};

void log_info(LogCategory category, std::string_view text);

}  // namespace kaltis::platform
