// TListBoxAccessible: accessible interface of TListBox and its factory.
#include "ui/listbox/tlistboxaccessible.h"

#include "ui/listbox/tlistbox.h"

namespace {

QAccessibleInterface *createListBoxInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(TListBox::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new TListBoxAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

TListBoxAccessible::TListBoxAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::List)
{
}

QString TListBoxAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value) {
        const TListBox *box = listBox();
        return box->itemText(box->currentIndex());
    }
    return QAccessibleWidget::text(type);
}

void TListBoxAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(createListBoxInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void TListBoxAccessible::notifyCurrentChanged(TListBox *listBox)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(listBox, listBox->itemText(listBox->currentIndex()));
    QAccessible::updateAccessibility(&event);
}

TListBox *TListBoxAccessible::listBox() const
{
    return static_cast<TListBox *>(widget());
}
