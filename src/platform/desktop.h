#pragma once
// What the program asks of the desktop and the system: the process set-up,
// its own folder, the screen, the busy pointer, a message box, and ending the
// program.

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace kaltis::platform {

// Made once at start-up, before any file is written: a write that meets the
// user's file-size limit (`ulimit -f`) then fails with an error the program
// reports, instead of ending the program through SIGXFSZ half-way through a
// file. No control shows a context menu of Qt's own (the English "Copy /
// Select All" of a text box, "Scroll here" of a scroll bar): a menu the
// program designs comes through Qt::CustomContextMenu, which still reaches
// its control.
void prepare_process();

// Runs `action` once from the event loop when the program is asked to end by
// SIGTERM (a logout or shutdown, `kill`), SIGHUP (its terminal closed) or
// SIGINT (Ctrl+C in it). The signal handler only writes a byte into a pipe
// the event loop watches, so the action may do anything the program does.
// After the first signal a second one of the same kind ends the program at
// once, in case its event loop no longer runs. Set once; a later call only
// replaces the action.
void on_end_signal(std::function<void()> action);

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

// Leaves the event loop; the program ends at once.
void end_program();

}  // namespace kaltis::platform
