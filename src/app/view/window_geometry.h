#pragma once
// Window geometry: placement at start-up and the main window's fixed size.
//
// Owner of saved_width/saved_height: the main window's outer size at the end
// of start-up, in twips.

#include "core/model/puzzle_model.h"
#include "core/view/view_state.h"

namespace kaltis {
namespace platform { class Window; }

const SavedSize& saved_size();

// On a screen lower than the window the caption goes and the window grows by
// 300 twips; then the window is centred on the screen.
void apply_startup_geometry(platform::Window& window);
// Centres any window on the screen.
void centre_on_screen(platform::Window& window);
// The last step of start-up.
void save_window_size(platform::Window& window);
// The main window's resize event: back to the outer size saved at the end of
// start-up. Before that, and while the window is minimised, nothing happens.
void frm_glavni_Form_Resize();

}  // namespace kaltis
