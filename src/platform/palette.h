#pragma once
// The program's own colours. Every window is drawn in one fixed palette,
// text and background together in every colour role and for active,
// inactive and disabled controls alike, so that a desktop theme (a dark one
// too) changes nothing the program shows.

#include <QColor>
#include <QPalette>

class QWidget;

namespace kaltis::platform {

// The face of the main window and of message boxes.
inline const QColor window_face{0xEF, 0xEF, 0xEF};

// The palette with `face` as the windows' background.
QPalette fixed_palette(const QColor& face = window_face);
// Gives a window (and so all its controls) the fixed palette.
void use_fixed_palette(QWidget& window, const QColor& face = window_face);
// Makes it the application's, for the windows Qt makes itself (message
// boxes, the print dialog); a theme that changes later changes nothing.
void use_fixed_palette_everywhere();

}  // namespace kaltis::platform
