#include "platform/fonts.h"

#include <QFontMetrics>
#include <cmath>

#include "platform/font_map.h"

namespace kaltis::platform {

int point_to_pixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont make_font(const FontSpec& look) {
    QFont font(drawing_family);
    font.setPixelSize(point_to_pixels(look.points));
    font.setBold(look.bold);
    font.setItalic(look.italic);
    // Metrics must not depend on the screen's hinting, so that line breaks and
    // centring come out the same offscreen, under Xvfb and on a desktop.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

FontSpec grid_text_font(GridText kind, const std::string& display_font, int charset) {
    if (kind == GridText::Letter) return FontSpec{display_font, letter_points(display_font), true, false, charset};
    return FontSpec{display_font, number_points, false, false, charset};
}

QString to_qstring(std::string_view bytes, const FontSpec& look) {
    const std::u32string text = shown_text(bytes, look.name, look.charset);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

int text_width(std::string_view bytes, const FontSpec& look) {
    return QFontMetrics(make_font(look)).horizontalAdvance(to_qstring(bytes, look));
}

}  // namespace kaltis::platform
