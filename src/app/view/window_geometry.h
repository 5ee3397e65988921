#pragma once
// Window geometry: placement at start-up and the main window's fixed size.
//
// The outer size saved at the end of start-up is the session's saved_size.

#include "core/model/puzzle_model.h"
#include "core/view/view_state.h"

namespace kaltis {
namespace platform { class Window; }
class MainWindow;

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

}  // namespace kaltis
