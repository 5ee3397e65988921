#pragma once
// Window geometry: placement at start-up and the main window's fixed size.
//
// The outer size saved at the end of start-up is the session's saved_size.

#include "core/model/puzzle_model.h"
#include "core/view/view_state.h"
#include "core/view/zoom_steps.h"

namespace kaltis {
namespace platform { class Window; }
class MainWindow;
class Program;

// On a screen lower than the window the caption (and with it the title bar)
// goes and the window grows by 300 twips; then the window is centred on the
// screen.
void apply_startup_geometry(platform::Window& window);
// Centres any window, its frame included, in the screen's available area and
// keeps it inside: a window larger than the area starts at its top left
// corner. Once the window manager has framed the shown window it is placed
// again by the frame's real size.
void centre_on_screen(platform::Window& window);
// The last step of start-up: the window's outer size kept in `saved`.
void save_window_size(SavedSize& saved, platform::Window& window);
// The main window's resize event: back to the outer size saved at the end of
// start-up. Before that, and while the window is minimised, nothing happens.
void spring_back_to_saved_size(const SavedSize& saved, MainWindow& window);

// The zoom: the main window, the open dialog and the options window shown at
// a step of core/view/zoom_steps.h.
//
// The largest step at which the main window, framed, fits on its screen.
int largest_zoom_on_screen(Program& p);
// The three windows at `percent`, or at the largest step that fits when it
// does not (the design for what is no step). The main window keeps its
// centre where it can and stays on the screen, as does a shown options
// window; a hidden dialog is centred again. The size the main window springs
// back to is its new one. Nothing happens at the zoom already shown.
void show_at_zoom(Program& p, int percent);
// Ctrl++, Ctrl+- and Ctrl+0.
void change_zoom(Program& p, ZoomChange change);
// The keys of the main window: Ctrl++ (and Ctrl+=, for a keyboard whose +
// is a shifted =), Ctrl+- and Ctrl+0, also on the keypad.
void connect_zoom_keys(Program& p);

}  // namespace kaltis
