#pragma once
// Frames, option buttons, check boxes and check-mark buttons, with YU-ASCII captions and
// plain callbacks like the other controls.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/fonts.h"

namespace kaltis::platform {

// A frame with a caption; the controls placed inside it are its children, so
// their positions are relative to it.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    Frame(QWidget* parent, const FontSpec& font);
    void set_caption(std::string_view bytes);
    const std::string& caption() const { return caption_; }

private:
    FontSpec font_;
    std::string caption_;
};

// One of a group of option buttons: the buttons that share a parent exclude
// each other.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    OptionButton(QWidget* parent, const FontSpec& font);
    void set_caption(std::string_view bytes);
    const std::string& caption() const { return caption_; }
    // Selects it and deselects the others of its group; runs no on_click.
    void select();
    bool value() const { return isChecked(); }
    // Runs when the user selects the button.
    std::function<void()> on_click;

private:
    FontSpec font_;
    std::string caption_;
};

// A choice that is on or off.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(QWidget* parent, const FontSpec& font);
    void set_caption(std::string_view bytes);
    const std::string& caption() const { return caption_; }
    // Shows the state; runs no on_change.
    void set_value(bool on);
    bool value() const { return isChecked(); }
    // Runs when the user turns it on or off, with its new state.
    std::function<void(bool on)> on_change;

private:
    FontSpec font_;
    std::string caption_;
};

// A drop-down list of choices, each a caption of bytes.
class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    ChoiceList(QWidget* parent, const FontSpec& font);
    void set_choices(const std::vector<std::string>& captions);
    // Shows choice `index` without running on_choice.
    void set_choice(int index);
    int choice() const { return currentIndex(); }
    // Runs when the user picks a choice, with its index.
    std::function<void(int index)> on_choice;

private:
    FontSpec font_;
};

// A command button showing a bold check mark. The designed symbol font is
// not at hand everywhere, so the mark comes from a standard font that has it.
class CheckMarkButton : public CommandButton {
    Q_OBJECT
public:
    CheckMarkButton(QWidget* parent, double points);
};

// The check mark the buttons show.
inline constexpr char16_t check_mark = u'\u2714';

}  // namespace kaltis::platform
