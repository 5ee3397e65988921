#pragma once
// Why something the user did not ask to hear about did not happen: the
// program keeps such failures quiet (a settings file it could not write, a
// step of a load or a save), and says why in the Qt logging categories
// kaltis.load, kaltis.save, kaltis.media and kaltis.settings. They are off
// unless switched on, e.g. QT_LOGGING_RULES="kaltis.*=true".

#include <string>

namespace kaltis::platform {

enum class LogArea { load, save, media, settings };

// One line in the area's category, at info level.
void log(LogArea area, const std::string& text);

}  // namespace kaltis::platform
