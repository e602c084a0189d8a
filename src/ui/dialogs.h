// One small interface for every message box the program shows, so that tests
// can record and answer boxes instead of waiting on a modal window.
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>

class QWidget;

struct MessageRequest
{
    QWidget *owner = nullptr;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The other windows stay usable while the box is open; the call still returns only
    // when it is closed.
    bool modeless = false;
};

class MessageDialogs
{
public:
    virtual ~MessageDialogs() = default;
    virtual QMessageBox::StandardButton show(const MessageRequest &request) = 0;

    // The dialogs in use; QMessageBox-based unless a test installed its own.
    static MessageDialogs &current();
    static void setCurrent(MessageDialogs *dialogs);
};

// Shortcut for the common single-OK box.
QMessageBox::StandardButton showMessage(QWidget *owner, const QString &title, const QString &text,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A box with OK alone that leaves the windows usable while it is read: an answer that offers
// nothing to do. Returns when it is closed.
void showModelessMessage(const QString &title, const QString &text, QMessageBox::Icon icon);

// The standard error box: the failure's text, titled "Orvanta", error icon.
void showErrorBox(const QString &text);

// Runs a handler; a failure that escapes it is shown in the standard error box and the
// program goes on.
template <typename Handler>
void runHandler(Handler handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        showErrorBox(QString::fromStdString(e.what()));
    }
}
