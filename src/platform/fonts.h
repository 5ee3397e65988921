#pragma once
// Fonts of the program as Qt sees them. The logical names ("Kaltis",
// "C_Kaltis", "Arial", "MS Sans Serif") stay the program's; here they become
// Liberation Sans, which has Arial's metrics, and texts of bytes become the
// Unicode letters their font and character set show.

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "core/view/grid_drawing.h"

namespace kaltis::platform {

struct FontSpec {
    std::string name = "Kaltis";
    double points = 9;
    bool bold = false;
    bool italic = false;
    int charset = 0;
};

// The family every logical font is drawn in.
inline constexpr const char* drawing_family = "Liberation Sans";

// Pixel size of a point size on the 96-dpi screen the layout is designed for.
int point_to_pixels(double points);

QFont make_font(const FontSpec& look);
// The font of a field's letter or word number in the display font.
FontSpec grid_text_font(GridText kind, const std::string& display_font, int charset);
QString to_qstring(std::string_view bytes, const FontSpec& look);
// Width in pixels of a text of bytes drawn in the font.
int text_width(std::string_view bytes, const FontSpec& look);

}  // namespace kaltis::platform
