// Controls named for readers by a property: one accessibility factory serves them all.
#include "ui/readername.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

// nameForReaders leaves a role and a property's name on the widget; the shared factory later finds
// them there and builds an interface that reads the property at each request for the name.
constexpr char kNameProperty[] = "orvantaReaderNameProperty";
constexpr char kRoleProperty[] = "orvantaReaderRole";

class PropertyNamed : public QAccessibleWidget
{
public:
    PropertyNamed(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        // Two lookups: a stored "text" leads to the widget's current text property.
        return widget()->property(widget()->property(kNameProperty).toByteArray().constData()).toString();
    }
};

QAccessibleInterface *propertyNamed(const QString &, QObject *object)
{
    // Null leaves unmarked objects to Qt's other factories.
    if (!object || !object->isWidgetType() || !object->property(kNameProperty).isValid())
        return nullptr;
    return new PropertyNamed(static_cast<QWidget *>(object), QAccessible::Role(object->property(kRoleProperty).toInt()));
}

} // namespace

// Call it before the widget's interface is first made, since Qt keeps that one.
void nameForReaders(QWidget *widget, const char *property, QAccessible::Role role)
{
    static const bool installed = (QAccessible::installFactory(&propertyNamed), true);
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
    widget->setProperty(kNameProperty, QByteArray(property));
}
