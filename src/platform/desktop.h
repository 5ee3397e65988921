#pragma once
// What the program asks of the desktop and the system: the process set-up,
// its own folder, the screen, the busy pointer, a message box, and ending the
// program.

#include <cstddef>
#include <functional>
#include <initializer_list>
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

// The part of the window's screen that windows may take (the screen less the
// desktop's panels), in the logical pixels windows are measured in.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
ScreenArea screen_area(const QWidget& window);

// What the window manager's frame adds on each side of a window's client
// area, in logical pixels: the real frame once the window manager has framed
// the window; before that, the title bar and borders the style draws, taken
// as the screen's device pixels that a window manager draws its frame in
// (at a scale factor of 2 a frame of 30 device pixels adds 15 logical ones).
// None for a window that asks for no frame.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};
FrameMargins frame_margins(const QWidget& window);
// Whether the window manager has framed the window.
bool is_framed(const QWidget& window);

struct OuterSize {
    int width = 0;  // pixels
    int height = 0;
};
// A window's outer size: its client area and frame_margins().
OuterSize outer_size(const QWidget& window);
// Puts the top-left corner of the window's frame (of its client area plus
// frame_margins() while it is not framed yet) at the given point.
void move_frame_to(QWidget& window, int left, int top);
// Asks the window manager for no title bar and no borders; for a window
// that is not shown yet.
void drop_frame(QWidget& window);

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

// A message that keeps nobody waiting: shown beside `parent`, which takes
// input as before, until the user closes it (its object name is
// notice_object_name). The text is YU-ASCII shown in Kaltis.
void show_notice(QWidget* parent, std::string_view bytes);
inline constexpr const char* notice_object_name = "kaltis_notice";

// What an answer to a question does, which the desktop's button order, a
// screen reader and a test go by.
enum class AnswerRole { save, discard, cancel, yes, no };
struct Answer {
    std::string_view caption;  // YU-ASCII, "&" before the accelerator
    AnswerRole role;
};
// A question in the program's voice with at least one answer, each a button
// placed as the desktop places buttons of its role; the first answer is the
// default. Escape and the close box give the cancel answer, or else the
// "no" one, or else the last. Returns the index of the answer given.
std::size_t ask(QWidget* parent, std::string_view question, std::initializer_list<Answer> answers);

// Leaves the event loop; the program ends at once.
void end_program();

}  // namespace kaltis::platform
