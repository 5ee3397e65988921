#pragma once
// What a screen reader learns of the controls: a name, a role, and for the
// program's own drawn controls a value. Texts are UTF-8; a text of bytes in a
// display font becomes UTF-8 through font_map's shown_utf8.

#include <QRect>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

namespace kaltis::platform {

// Roles of the controls that draw themselves and that Qt knows only as plain
// widgets.
enum class AccessRole {
    Grid,       // the crossword grid
    Ruler,      // the row and column numbers beside it
    ClueList,   // a clue pane: its value is the clues in sight
    ClueItems,  // a clue pane that takes the keyboard: a list of the clues in sight
    MediaArea,  // the area a media clue is shown in
    Picture,    // a picture or a video
    ButtonBar,  // the player's buttons
};

void set_access_role(QWidget& w, AccessRole role);
// A top-level window's role: the main window is a frame, the others dialogs.
void set_window_role(QWidget& window, bool main_window);
// What a screen reader names a control after its caption: the shown text
// without the blanks that pad it on screen (and without the accelerator's
// "&" where `accelerator`). A name the program gave the control stays.
void name_after_caption(QWidget& w, const QString& shown, bool accelerator);
void set_access_name(QWidget& w, std::string_view utf8);
// A reader that follows the control hears a description that changed (Qt
// tells it).
void set_access_description(QWidget& w, std::string_view utf8);
// The value of a control given a role above (a line edit's value is its text).
void set_access_value(QWidget& w, std::string_view utf8);

// One item of a control of role ClueItems: what it is named and described
// by, and where it lies in the control (its pixels).
struct AccessItem {
    std::string name;         // UTF-8
    std::string description;  // UTF-8
    QRect area;
};
// The items of a control of role ClueItems, and which one is current (-1:
// none). While the control has the keyboard, an item that becomes current
// takes the reader's focus, and a current item whose name or description
// changes is read again.
void set_access_items(QWidget& w, const std::vector<AccessItem>& items, int current);
// Which item set_access_items made current, -1 for none.
int access_current_item(const QWidget& w);
// The control's description changed to `utf8` and is read out when the
// control has the keyboard, also when it is the same text as before.
void announce_description(QWidget& w, std::string_view utf8);

}  // namespace kaltis::platform
