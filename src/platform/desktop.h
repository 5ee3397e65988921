#pragma once
// What the program asks of the desktop and the system: the process set-up,
// its own folder, the screen, the busy pointer, a message box, and ending the
// program.

#include <string>
#include <string_view>

class QWidget;

namespace kaltis::platform {

// Made once at start-up, before any file is written: a write that meets the
// user's file-size limit (`ulimit -f`) then fails with an error the program
// reports, instead of ending the program through SIGXFSZ half-way through a
// file.
void prepare_process();

// The folder of the executable, ending in "/".
std::string program_folder();

struct ScreenSize {
    int width = 0;   // pixels
    int height = 0;
};
ScreenSize screen_size();

struct OuterSize {
    int width = 0;  // pixels
    int height = 0;
};
// A window's outer size: its frame once the window manager has framed it;
// before that the client area plus the title bar and borders the style
// draws.
OuterSize outer_size(const QWidget& window);

// Shows the busy pointer while it lives; the normal pointer always comes back.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// A message in the program's voice; the text is YU-ASCII shown in Kaltis.
void show_message(QWidget* parent, std::string_view bytes);
// The same with a file's path on a second line, as it is on disk (in the
// file system's encoding, shown as plain text and selectable), so the user
// can find the file by hand.
void show_message(QWidget* parent, std::string_view bytes, const std::string& path);

// Leaves the event loop; the program ends at once.
void end_program();

}  // namespace kaltis::platform
