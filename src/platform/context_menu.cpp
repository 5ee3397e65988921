#include "platform/context_menu.h"

#include <QAction>
#include <QPointer>

#include "platform/fonts.h"
#include "platform/palette.h"

namespace kaltis::platform {

namespace {

const FontSpec menu_font{"Kaltis", 9.75, false, false, 0};

}  // namespace

void show_context_menu(QWidget& w, int x, int y, const std::vector<MenuEntry>& entries) {
    ContextMenu menu(&w);
    menu.setObjectName("kaltis_context_menu");
    use_fixed_palette(menu);
    menu.setFont(make_font(menu_font));
    std::vector<std::pair<QAction*, const MenuEntry*>> actions;
    for (const MenuEntry& e : entries) {
        if (e.caption.empty()) {
            menu.addSeparator();
            continue;
        }
        // Text after a tab stands in the menu's column of keys.
        QString text = to_qstring(e.caption, menu_font);
        if (!e.keys.empty()) text += QChar('\t') + QString::fromStdString(e.keys);
        QAction* a = menu.addAction(text);
        a->setEnabled(e.enabled);
        actions.emplace_back(a, &e);
    }
    QPointer<QWidget> guard(&w);
    QAction* chosen = menu.exec(w.mapToGlobal(QPoint(x, y)));
    // A platform that let the popup take the activation need not give it
    // back: the window the menu was opened from keeps the keyboard.
    if (!guard.isNull() && w.window()->isVisible() && !w.window()->isActiveWindow()) w.window()->activateWindow();
    if (chosen == nullptr || guard.isNull()) return;
    for (const auto& [action, entry] : actions)
        if (action == chosen && entry->action) entry->action();
}

void offer_context_menu(QWidget& w, std::function<void(int x, int y)> open) {
    w.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&w, &QWidget::customContextMenuRequested, &w,
                     [open = std::move(open)](const QPoint& at) { open(at.x(), at.y()); });
}

}  // namespace kaltis::platform
