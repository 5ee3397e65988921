#pragma once
// The parts of the program loaded on first use rather than at start-up:
// the media player's engine (kaltis-media, Qt Multimedia with the sound
// system's libraries) and the print dialog (kaltis-print, Qt PrintSupport
// with the printing system's). Each is a shared module in the program's
// module folder, which lies where the installation puts it as seen from the
// program's own folder (../lib/kaltis for the usual bin/ and lib/); the
// build keeps the same layout, its program folder beside its module folder.
// A program or test elsewhere in the build tree uses the build's modules.
//
// A module that cannot be loaded (missing, or a library it needs missing) is
// a fault of the installation: the user is told in a message naming the
// module's file, never more than the program can then do. Media tells it
// once in a run, from the event loop after the click that asked for it;
// printing tells it each time it is asked for, before the call returns. For
// media the media log (kaltis.media) says why as well.

#include <string>

class QWidget;

namespace kaltis::platform {

enum class Module { media, print };

// The module's one entry point (its exported function, by the name its
// header gives), loaded with the module on first use and the same pointer
// from then on; null, after the message over `parent`, when the module
// cannot be loaded. The module stays loaded until the process ends.
void* module_entry(Module module, QWidget* parent);

// The file the module is loaded from.
std::string module_file(Module module);

// For tests: modules are looked for in this folder only (an empty one goes
// back to where the program looks), and the media message may be told again.
// A module already loaded stays loaded and is found again by its path.
void set_module_folder(const std::string& folder);

}  // namespace kaltis::platform
