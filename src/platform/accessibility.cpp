/*
 * Supplies names, roles and values of the program's widgets to Qt's accessibility layer. Roles and
 * values are stored as dynamic properties on the widget itself, and setting a role also installs a
 * factory. When Qt needs a widget's accessible interface, the factory looks at those properties
 * and builds a matching one, or returns null so that Qt falls back on its own. Qt caches the
 * interface it gets, so a role has to be set before a client first asks about the widget.
 */
#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace kaltis::platform {

namespace {

constexpr const char* role_property = "kaltis_access_role";
constexpr const char* value_property = "kaltis_access_value";
constexpr const char* window_role_property = "kaltis_window_role";
constexpr const char* caption_name_property = "kaltis_name_from_caption";

QAccessible::Role qt_role(AccessRole role) {
    switch (role) {
        case AccessRole::Grid: return QAccessible::Canvas;
        case AccessRole::Ruler: return QAccessible::Graphic;
        case AccessRole::ClueList: return QAccessible::StaticText;
        case AccessRole::MediaArea: return QAccessible::Pane;
        case AccessRole::Picture: return QAccessible::Graphic;
        case AccessRole::ButtonBar: return QAccessible::ToolBar;
    }
    return QAccessible::Client;
}

// A widget with a role of ours: the role and the value come from the
// widget's properties, read each time a client asks.
class RoledWidget : public QAccessibleWidget {
public:
    explicit RoledWidget(QWidget* w)
        : QAccessibleWidget(w, qt_role(static_cast<AccessRole>(w->property(role_property).toInt()))) {}

    QAccessible::Role role() const override {
        return qt_role(static_cast<AccessRole>(widget()->property(role_property).toInt()));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->property(value_property).toString();
        return QAccessibleWidget::text(t);
    }
};

// A top-level window of ours: a plain widget to Qt, which would report it as
// a client area ("filler") rather than a window.
class RoledWindow : public QAccessibleWidget {
public:
    // Unlike RoledWidget's role, this one is fixed at construction: changing the property later
    // does not alter an existing interface.
    explicit RoledWindow(QWidget* w)
        : QAccessibleWidget(w, w->property(window_role_property).toBool() ? QAccessible::Window : QAccessible::Dialog) {}
};

QAccessibleInterface* roled_widget_factory(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    // Tests that the property exists, not that it is true: a dialog stores false and must still
    // get a RoledWindow. A window role wins over a control role.
    if (object->property(window_role_property).isValid()) return new RoledWindow(static_cast<QWidget*>(object));
    if (!object->property(role_property).isValid()) return nullptr;
    return new RoledWidget(static_cast<QWidget*>(object));
}

void install_factory_once() {
    // The static's initialiser runs once, so repeated role calls do not register the factory
    // again.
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
    // Marks a name derived from an earlier caption, which may be replaced; any other non-empty
    // name is kept.
    const bool from_caption = w.property(caption_name_property).toBool();
    if (!w.accessibleName().isEmpty() && !from_caption) return;
    QString name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (accelerator && shown[i] == u'&') {
            // With accelerators on, "&Snimi" gives "Snimi" and "A && B" gives "A & B"; a lone "&"
            // at the end is dropped.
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
    // Clearing the mark makes this name the program's own, so later captions leave it alone,
    // unless it is empty.
    w.setProperty(caption_name_property, false);
    w.setAccessibleName(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void set_access_description(QWidget& w, std::string_view utf8) {
    w.setAccessibleDescription(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void set_access_value(QWidget& w, std::string_view utf8) {
    const QString value = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // An unchanged value stops here, so clients are not notified again.
    if (w.property(value_property).toString() == value) return;
    w.setProperty(value_property, value);
    // The value is stored even with no client active; one that connects later reads it from the
    // property.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(&w, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

}  // namespace kaltis::platform
