/*
 * Describes the program's own widgets to screen readers through Qt's accessibility interfaces. The
 * setters store roles and values as dynamic properties on the widget, and list items in an
 * AccessItems child object. When a client asks about a widget, roled_widget_factory picks an
 * interface class by those properties, and the interface reads the stored data at each query. Qt
 * keeps the interface it first made for an object, so a role has to be set before a client first
 * asks. Setters that change what a reader may be following also send an event, after storing the
 * new data.
 */
#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QVariant>
#include <QWindow>

#include "platform/zoom.h"

namespace kaltis::platform {

namespace {

// The setters and the interfaces below meet only through these property names. Whether a property
// exists at all matters to the factory, not just its value.
constexpr const char* role_property = "kaltis_access_role";
constexpr const char* value_property = "kaltis_access_value";
constexpr const char* window_role_property = "kaltis_window_role";
// True while the accessible name was derived from the caption, which lets name_after_caption
// replace its own names and leave others alone.
constexpr const char* caption_name_property = "kaltis_name_from_caption";

QAccessible::Role qt_role(AccessRole role) {
    switch (role) {
        case AccessRole::Grid: return QAccessible::Canvas;
        case AccessRole::Ruler: return QAccessible::Graphic;
        case AccessRole::ClueList: return QAccessible::StaticText;
        case AccessRole::ClueItems: return QAccessible::List;
        case AccessRole::MediaArea: return QAccessible::Pane;
        case AccessRole::Picture: return QAccessible::Graphic;
        case AccessRole::ButtonBar: return QAccessible::ToolBar;
    }
    // Reached only by a number that matches no enumerator, which the casts from a property value
    // allow.
    return QAccessible::Client;
}

// A widget without the property reads as the role numbered 0, because an invalid QVariant converts
// to 0.
AccessRole role_of(const QWidget& w) { return static_cast<AccessRole>(w.property(role_property).toInt()); }

QString from_utf8(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The items of a list control, kept with the control so that they go with
// it; the item interfaces a reader has met are registered with Qt (which
// owns them) under ids kept here, so that an item keeps its identity while
// the list changes.
class AccessItems : public QObject {
public:
    explicit AccessItems(QWidget* list) : QObject(list) { setObjectName(store_name); }
    ~AccessItems() override { forget_from(0); }

    static AccessItems* of(const QWidget& w) {
        // The class declares no Q_OBJECT, so findChild can tell the store only by its object name;
        // no other direct child of the widget may carry that name.
        return w.findChild<AccessItems*>(QString::fromLatin1(store_name), Qt::FindDirectChildrenOnly);
    }
    static AccessItems& made_on(QWidget& w) {
        AccessItems* items = of(w);
        return items != nullptr ? *items : *new AccessItems(&w);
    }

    // The interfaces of the items from `first` on are given back to Qt.
    void forget_from(std::size_t first) {
        // With five registered items and a list cut to three, first is 3 and the interfaces of
        // items 3 and 4 are deleted.
        for (std::size_t i = first; i < ids.size(); ++i) QAccessible::deleteAccessibleInterface(ids[i]);
        // Without the test, resize could lengthen ids with zeros, which child would take for items
        // already registered.
        if (first < ids.size()) ids.resize(first);
    }

    std::vector<AccessItem> items;
    // Index into items, negative when there is no current item.
    int current = -1;
    // ids[i] belongs to items[i]. It may be shorter than items, since RoledWidget::child registers
    // interfaces only when they are asked for.
    std::vector<QAccessible::Id> ids;

private:
    static constexpr const char* store_name = "kaltis_access_items";
};

// One item of a list control: no widget of its own, read from the list's
// store each time a client asks.
class ItemAccess : public QAccessibleInterface {
public:
    ItemAccess(QWidget* list, int index) : list_(list), index_(index) {}

    // Turns false once the list is destroyed or has shrunk below this index, so an interface a
    // client still holds answers as invalid instead of reading past the items.
    bool isValid() const override { return item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const AccessItem* i = item();
        if (i == nullptr) return {};
        if (t == QAccessible::Name) return from_utf8(i->name);
        if (t == QAccessible::Description) return from_utf8(i->description);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const AccessItem* i = item();
        if (i == nullptr) return {};
        // The area is in the design's pixels; the list is shown at its zoom.
        const QRect shown = zoomed_rect(i->area, zoom_of(*list_));
        // list_ can be used here without a test of its own, because item() returns null once the
        // list is gone. Clients expect screen coordinates, hence mapToGlobal.
        return QRect(list_->mapToGlobal(shown.topLeft()), shown.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!list_) return s;
        // An item counts as selected whenever it is the current one, but as focused only while the
        // list itself has the keyboard.
        const bool current = AccessItems::of(*list_) != nullptr && AccessItems::of(*list_)->current == index_;
        s.selectable = true;
        s.focusable = list_->focusPolicy() != Qt::NoFocus;
        s.selected = current;
        s.focused = current && list_->hasFocus();
        s.invisible = !list_->isVisible();
        s.disabled = !list_->isEnabled();
        return s;
    }

private:
    // Looks the item up afresh at each call. The pointer leads into the store's vector, which
    // set_access_items overwrites, so it must not be kept beyond the query.
    const AccessItem* item() const {
        if (!list_) return nullptr;
        const AccessItems* store = AccessItems::of(*list_);
        if (store == nullptr || index_ < 0 || static_cast<std::size_t>(index_) >= store->items.size()) return nullptr;
        return &store->items[static_cast<std::size_t>(index_)];
    }
    // Becomes null by itself when the widget is destroyed, which the null tests in this class rely
    // on.
    QPointer<QWidget> list_;
    int index_;
};

// A widget with a role of ours: the role and the value come from the
// widget's properties, read each time a client asks; a list's items from
// its store.
class RoledWidget : public QAccessibleWidget {
public:
    explicit RoledWidget(QWidget* w)
        : QAccessibleWidget(w, qt_role(static_cast<AccessRole>(w->property(role_property).toInt()))) {}

    QAccessible::Role role() const override { return qt_role(role_of(*widget())); }
    QString text(QAccessible::Text t) const override {
        // Only the value is ours; name and description come from QAccessibleWidget, which reads
        // the ones set on the widget.
        if (t == QAccessible::Value) return widget()->property(value_property).toString();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override {
        if (!is_list()) return QAccessibleWidget::childCount();
        const AccessItems* store = AccessItems::of(*widget());
        return store == nullptr ? 0 : static_cast<int>(store->items.size());
    }
    QAccessibleInterface* child(int index) const override {
        if (!is_list()) return QAccessibleWidget::child(index);
        AccessItems* store = AccessItems::of(*widget());
        if (store == nullptr || index < 0 || static_cast<std::size_t>(index) >= store->items.size()) return nullptr;
        // Registers every item up to index, not just the one asked for, so that positions in ids
        // and items agree: a first request for item 4 creates items 0 to 4. Qt owns the interfaces
        // from then on, until forget_from deletes them.
        while (store->ids.size() <= static_cast<std::size_t>(index))
            store->ids.push_back(QAccessible::registerAccessibleInterface(
                new ItemAccess(widget(), static_cast<int>(store->ids.size()))));
        return QAccessible::accessibleInterface(store->ids[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!is_list()) return QAccessibleWidget::indexOfChild(child);
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        if (!is_list()) return QAccessibleWidget::focusChild();
        const AccessItems* store = AccessItems::of(*widget());
        // Without the keyboard on the list there is no focused child, even though a current item
        // is stored.
        if (store == nullptr || store->current < 0 || !widget()->hasFocus()) return nullptr;
        return child(store->current);
    }

private:
    // Only this role presents the stored items as children; for the others Qt's own handling of
    // child widgets applies.
    bool is_list() const { return role_of(*widget()) == AccessRole::ClueItems; }
};

// A top-level window of ours: a plain widget to Qt, which would report it as
// a client area ("filler") rather than a window.
class RoledWindow : public QAccessibleWidget {
public:
    explicit RoledWindow(QWidget* w)
        : QAccessibleWidget(w, w->property(window_role_property).toBool() ? QAccessible::Window : QAccessible::Dialog) {}
};

QAccessibleInterface* roled_widget_factory(const QString&, QObject* object) {
    // Returning null leaves the object to Qt's other factories, so widgets without our properties
    // keep their usual interfaces.
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    // Tests for presence, not truth, since a dialog stores false. The window role comes first and
    // wins if a widget has both.
    if (object->property(window_role_property).isValid()) return new RoledWindow(static_cast<QWidget*>(object));
    if (!object->property(role_property).isValid()) return nullptr;
    return new RoledWidget(static_cast<QWidget*>(object));
}

void install_factory_once() {
    // The initializer of a local static runs once, so each setter may call this without keeping
    // track.
    static const bool installed = [] {
        QAccessible::installFactory(roled_widget_factory);
        return true;
    }();
    (void)installed;
}

}  // namespace

void set_access_role(QWidget& w, AccessRole role) {
    install_factory_once();
    w.setProperty(role_property, static_cast<int>(role));
}

void set_window_role(QWidget& window, bool main_window) {
    install_factory_once();
    window.setProperty(window_role_property, main_window);
}

void name_after_caption(QWidget& w, const QString& shown, bool accelerator) {
    const bool from_caption = w.property(caption_name_property).toBool();
    // A name given through set_access_name or elsewhere takes precedence over the caption.
    if (!w.accessibleName().isEmpty() && !from_caption) return;
    QString name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Removes accelerator marks as a reader should not speak them: a single ampersand is
        // dropped and a doubled one becomes one, so " A && &B " gives "A & B" after trimming.
        if (accelerator && shown[i] == u'&') {
            if (i + 1 < shown.size() && shown[i + 1] == u'&') name += shown[++i];
            continue;
        }
        name += shown[i];
    }
    // Qt reads a caption without padding on its own; only a padded one needs
    // a name of ours, and a caption that has lost its padding takes Qt's again.
    const QString trimmed = name.trimmed();
    if (trimmed != name) {
        w.setAccessibleName(trimmed);
        w.setProperty(caption_name_property, true);
    } else if (from_caption) {
        w.setAccessibleName(QString());
        w.setProperty(caption_name_property, false);
    }
}

void set_access_name(QWidget& w, std::string_view utf8) {
    // Clearing the mark protects this name from later caption changes. An empty name gives up that
    // protection, because name_after_caption fills in where no name is set.
    w.setProperty(caption_name_property, false);
    w.setAccessibleName(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void set_access_description(QWidget& w, std::string_view utf8) { w.setAccessibleDescription(from_utf8(utf8)); }

void set_access_items(QWidget& w, const std::vector<AccessItem>& items, int current) {
    AccessItems& store = AccessItems::made_on(w);
    // Compares the number of items only; changed texts in a list of the same length raise no
    // reorder event.
    const bool same_items = store.items.size() == items.size();
    const auto same = [](const AccessItem& a, const AccessItem& b) {
        return a.name == b.name && a.description == b.description && a.area == b.area;
    };
    // Both comparisons need the old contents, so they have to stand before the store is
    // overwritten. The area counts as well: a current item that merely moved is announced again.
    const bool current_changed = store.current != current;
    const bool current_text_changed =
        current >= 0 && static_cast<std::size_t>(current) < items.size() &&
        (static_cast<std::size_t>(current) >= store.items.size() || !same(store.items[static_cast<std::size_t>(current)], items[static_cast<std::size_t>(current)]));
    store.items = items;
    // An index past the end is stored as -1: with three items, 3 means no current item.
    store.current = current < static_cast<int>(items.size()) ? current : -1;
    // Interfaces of items that remain are kept, so a client's reference to item 2 stays good and
    // reads the new text.
    store.forget_from(items.size());
    // The store is up to date by now, so a reader started later finds the right items without
    // having received any event.
    if (!QAccessible::isActive() || role_of(w) != AccessRole::ClueItems) return;
    if (!same_items) {
        QAccessibleEvent reordered(&w, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
    }
    // The reader follows the current item while the list has the keyboard.
    if (store.current >= 0 && w.hasFocus() && (current_changed || current_text_changed)) {
        QAccessibleEvent focus(&w, QAccessible::Focus);
        // The event names the list and the item's index in it; the item has no object of its own
        // to send it for.
        focus.setChild(store.current);
        QAccessible::updateAccessibility(&focus);
    }
}

int access_current_item(const QWidget& w) {
    const AccessItems* store = AccessItems::of(w);
    return store == nullptr ? -1 : store->current;
}

void announce_description(QWidget& w, std::string_view utf8) {
    const QString text = from_utf8(utf8);
    // Setting an equal text again would send no event, so a repeated announcement needs the
    // explicit one below.
    if (w.accessibleDescription() != text) {
        w.setAccessibleDescription(text);  // which tells the reader itself
        return;
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(&w, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void set_access_value(QWidget& w, std::string_view utf8) {
    const QString value = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (w.property(value_property).toString() == value) return;
    // Stored before the event goes out, so a client that asks for the value in response gets the
    // new one. An unchanged value has already returned and stays silent.
    w.setProperty(value_property, value);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(&w, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

}  // namespace kaltis::platform
