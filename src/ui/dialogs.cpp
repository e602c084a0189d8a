// Production message boxes and the switch that lets tests replace them.
#include "ui/dialogs.h"
#include "ui/designedpalette.h"

#include <QApplication>
#include <QEventLoop>

namespace {

// Texts may break lines with carriage returns alone; the box breaks them with line feeds.
QString displayText(QString text)
{
    // Pairs go first: replacing lone carriage returns beforehand would turn each "\r\n" into two
    // line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

class QtMessageDialogs final : public MessageDialogs
{
public:
    QMessageBox::StandardButton show(const MessageRequest &r) override
    {
        QMessageBox box(r.icon, r.title, QString(), r.buttons, r.owner);
        useDesignedPalette(&box);
        // Texts are composed from the settings and language files and from failures: markup
        // in them is shown as written, never laid out, loaded or followed as a link.
        box.setTextFormat(Qt::PlainText);
        box.setText(displayText(r.text));
        if (r.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(r.defaultButton);
        if (!r.modeless)
            return QMessageBox::StandardButton(box.exec());
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::exit);
        box.show();
        // The answer the user asked for takes the keyboard, as a modal box does, also where no
        // window manager gives a new window the focus.
        box.activateWindow();
        return QMessageBox::StandardButton(loop.exec());
    }
};

MessageDialogs *g_current = nullptr;

} // namespace

MessageDialogs &MessageDialogs::current()
{
    static QtMessageDialogs production;
    return g_current ? *g_current : production;
}

// Takes no ownership: the object must stay alive while installed, and nullptr brings back the
// production boxes.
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

void showModelessMessage(const QString &title, const QString &text, QMessageBox::Icon icon)
{
    MessageRequest box;
    box.title = title;
    box.text = text;
    box.icon = icon;
    box.modeless = true;
    MessageDialogs::current().show(box);
}

void showErrorBox(const QString &text)
{
    // An open modal dialog comes first as owner, so that the error box belongs to the window now
    // blocking the others; with no active window either, the box has no owner.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    showMessage(owner, QStringLiteral("Orvanta"), text, QMessageBox::Critical);
}
