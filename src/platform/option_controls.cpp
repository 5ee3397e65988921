/*
 * Wraps Qt's group box, radio button, check box and combo box so that captions come in as bytes
 * and user actions go out through plain callbacks. Each constructor stores its FontSpec, which
 * later turns caption bytes into Unicode text. Callbacks hang on signals Qt sends for user
 * actions, so setting a state from code leaves them silent.
 */
#include "platform/option_controls.h"

#include <QSignalBlocker>
#include <QStringList>

#include "platform/accessibility.h"
#include "platform/zoom.h"

namespace kaltis::platform {

Frame::Frame(QWidget* parent, const FontSpec& font) : QGroupBox(parent), font_(font) {
    set_design_font(*this, make_font(font_));
}

void Frame::set_caption(std::string_view bytes) {
    caption_ = std::string(bytes);
    setTitle(to_qstring(bytes, font_));
    // The title must be set first, because this reads it back.
    name_after_caption(*this, title(), true);
}

OptionButton::OptionButton(QWidget* parent, const FontSpec& font) : QRadioButton(parent), font_(font) {
    set_design_font(*this, make_font(font_));
    setFocusPolicy(Qt::TabFocus);
    // clicked, unlike toggled, fires only for the user (or click()).
    connect(this, &QRadioButton::clicked, this, [this](bool checked) {
        // Clicking the button that is already selected runs on_click again, since checked is still
        // true.
        if (checked && on_click) on_click();
    });
}

void OptionButton::set_caption(std::string_view bytes) {
    caption_ = std::string(bytes);
    setText(to_qstring(bytes, font_));
    name_after_caption(*this, text(), true);
}

void OptionButton::select() { setChecked(true); }

CheckBox::CheckBox(QWidget* parent, const FontSpec& font) : QCheckBox(parent), font_(font) {
    set_design_font(*this, make_font(font_));
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        if (on_change) on_change(checked);
    });
}

void CheckBox::set_caption(std::string_view bytes) {
    caption_ = std::string(bytes);
    setText(to_qstring(bytes, font_));
    name_after_caption(*this, text(), true);
}

void CheckBox::set_value(bool on) {
    // setChecked sends no clicked, so on_change is silent anyway; the blocker also holds back
    // toggled.
    const QSignalBlocker quiet(this);
    setChecked(on);
}

ChoiceList::ChoiceList(QWidget* parent, const FontSpec& font) : QComboBox(parent), font_(font) {
    set_design_font(*this, make_font(font_));
    setFocusPolicy(Qt::TabFocus);
    // activated, unlike currentIndexChanged, fires only for the user.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (on_choice) on_choice(index);
    });
}

void ChoiceList::set_choices(const std::vector<std::string>& captions) {
    // Refilling moves the current index: the first item added becomes choice 0, and an empty list
    // leaves -1. An earlier choice is lost, so call set_choice afterwards.
    const QSignalBlocker quiet(this);
    clear();
    for (const std::string& caption : captions) addItem(to_qstring(caption, font_));
}

void ChoiceList::set_choice(int index) {
    const QSignalBlocker quiet(this);
    // An index of -1 shows no choice.
    setCurrentIndex(index);
}

CheckMarkButton::CheckMarkButton(QWidget* parent, double points)
    : CommandButton(parent, FontSpec{drawing_family, points, true, false, 0}) {
    QFont f = make_font(FontSpec{drawing_family, points, true, false, 0});
    // Liberation Sans has no check mark; these do, and Qt would fall back to
    // any font that has one anyway.
    f.setFamilies(QStringList{"DejaVu Sans", "Segoe UI Symbol", "Noto Sans Symbols2", drawing_family});
    // Replaces the font the base constructor was given.
    set_design_font(*this, f);
    setText(QString(QChar(check_mark)));
}

}  // namespace kaltis::platform
