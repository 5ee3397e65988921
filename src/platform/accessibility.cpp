#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace kaltis::platform {

namespace {

constexpr const char* role_property = "kaltis_access_role";
constexpr const char* value_property = "kaltis_access_value";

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

QAccessibleInterface* roled_widget_factory(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType() || !object->property(role_property).isValid()) return nullptr;
    return new RoledWidget(static_cast<QWidget*>(object));
}

void install_factory_once() {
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

void set_access_name(QWidget& w, std::string_view utf8) {
    w.setAccessibleName(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void set_access_description(QWidget& w, std::string_view utf8) {
    w.setAccessibleDescription(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void set_access_value(QWidget& w, std::string_view utf8) {
    const QString value = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (w.property(value_property).toString() == value) return;
    w.setProperty(value_property, value);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(&w, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

}  // namespace kaltis::platform
