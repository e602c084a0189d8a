// Production message boxes and the switch that lets tests replace them.
#include "ui/dialogs.h"

#include <QApplication>

namespace {

class QtMessageDialogs final : public MessageDialogs
{
public:
    QMessageBox::StandardButton show(const MessageRequest &r) override
    {
        QMessageBox box(r.icon, r.title, r.text, r.buttons, r.owner);
        if (r.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(r.defaultButton);
        return QMessageBox::StandardButton(box.exec());
    }
};

MessageDialogs *g_current = nullptr;

} // namespace

MessageDialogs &MessageDialogs::current()
{
    static QtMessageDialogs production;
    return g_current ? *g_current : production;
}

void MessageDialogs::setCurrent(MessageDialogs *dialogs)
{
    g_current = dialogs;
}

QMessageBox::StandardButton showMessage(QWidget *owner, const QString &title, const QString &text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return MessageDialogs::current().show({owner, title, text, icon, buttons, defaultButton});
}

void showErrorBox(const QString &text)
{
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    showMessage(owner, QStringLiteral("Orvanta"), text, QMessageBox::Critical);
}
