#pragma once
// The program's own context menus: entries with YU-ASCII captions in the
// program's font, the keys that do the same shown beside them, opened where
// the user asked for them. Qt's own menus never show (prepare_process
// swallows them); a control that offers one of ours asks for it through
// Qt::CustomContextMenu, which gets through.

#include <QMenu>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace kaltis::platform {

// One entry: the caption ("&" before the accelerator), the keys shown at its
// right ("Ctrl+Z", or ""), whether it can be chosen now, and what it does.
// An entry without a caption is a separator line.
struct MenuEntry {
    std::string caption;
    std::string keys;
    bool enabled = true;
    std::function<void()> action;
};

// The menu itself: a menu of the program's, apart from any of Qt's by its class.
class ContextMenu : public QMenu {
    Q_OBJECT
public:
    explicit ContextMenu(QWidget* parent) : QMenu(parent) {}
};

// Opens a menu of `entries` at pixel (x, y) of `w` and waits until it closes;
// the chosen entry's action runs once the menu has gone.
void show_context_menu(QWidget& w, int x, int y, const std::vector<MenuEntry>& entries);

// From now on a right press on `w` (after the press itself has done what it
// does) and the menu key or Shift+F10 while it has the keyboard run `open`
// with the pixel the menu belongs at.
void offer_context_menu(QWidget& w, std::function<void(int x, int y)> open);

}  // namespace kaltis::platform
