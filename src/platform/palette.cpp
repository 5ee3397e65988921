/*
 * Builds a palette in layers and hands it to one window or to the whole application. fixed_palette
 * first gives every role the same blue, then lays the table's colours over it, and last puts in
 * the caller's face. The order matters, since a later layer overwrites an earlier one. No state is
 * kept, so each call builds a new palette.
 */
#include "platform/palette.h"

#include <QApplication>
#include <QWidget>
#include <array>

namespace kaltis::platform {

namespace {

// Colours are 0xAARRGGBB, alpha first. Base goes from white to 0xEFEFEF when disabled, so a
// disabled box takes the grey of the default face.
struct RoleColours {
    QPalette::ColorRole role;
    QRgb normal;    // active and inactive
    QRgb disabled;
};

// Dark text on light faces and white boxes, greyed text when disabled.
constexpr std::array<RoleColours, 20> role_colours{{
    {QPalette::WindowText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Button, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
    {QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE},
    {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
    {QPalette::Text, 0xFF000000, 0xFFBEBEBE},
    {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::ButtonText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Base, 0xFFFFFFFF, 0xFFEFEFEF},
    {QPalette::Window, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Shadow, 0xFF767676, 0xFFB1B1B1},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
    {QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Link, 0xFF0000FF, 0xFF0000FF},
    {QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF},
    {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7},
    {QPalette::ToolTipBase, 0xFFFFFFDC, 0xFFFFFFDC},
    {QPalette::ToolTipText, 0xFF000000, 0xFF000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
}};

}  // namespace

QPalette fixed_palette(const QColor& face) {
    QPalette palette;
    // A role this table does not know (a later Qt's) still gets a colour of
    // ours, never the theme's.
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, static_cast<QPalette::ColorRole>(role), QColor(0x30, 0x8C, 0xC6));
    for (const RoleColours& c : role_colours) {
        // fromRgba keeps the alpha byte, which QColor's plain QRgb constructor drops:
        // PlaceholderText, 0x80000000, would turn from half-transparent to solid black.
        const QColor normal = QColor::fromRgba(c.normal);
        palette.setColor(QPalette::Active, c.role, normal);
        palette.setColor(QPalette::Inactive, c.role, normal);
        palette.setColor(QPalette::Disabled, c.role, QColor::fromRgba(c.disabled));
    }
    // Without a group this sets all three, so the caller's face replaces the table's Window entry
    // for disabled windows as well.
    palette.setColor(QPalette::Window, face);
    return palette;
}

void use_fixed_palette(QWidget& window, const QColor& face) { window.setPalette(fixed_palette(face)); }

void use_fixed_palette_everywhere() { QApplication::setPalette(fixed_palette()); }

}  // namespace kaltis::platform
