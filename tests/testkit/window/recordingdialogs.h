// Message boxes recorded instead of shown, answered from a queue, so no test
// waits on a modal window.
#pragma once

#include "ui/dialogs.h"

#include <QList>

#include <functional>

class RecordingDialogs final : public MessageDialogs
{
public:
    RecordingDialogs() : m_previous(&MessageDialogs::current()) { MessageDialogs::setCurrent(this); }
    // Gives the boxes back to whoever had them, so that one recorder may live inside another.
    ~RecordingDialogs() override { MessageDialogs::setCurrent(m_previous); }
    RecordingDialogs(const RecordingDialogs &) = delete;
    RecordingDialogs &operator=(const RecordingDialogs &) = delete;

    QMessageBox::StandardButton show(const MessageRequest &request) override
    {
        boxes << request;
        if (onShow)
            onShow(request);
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    }

    QString lastText() const { return boxes.isEmpty() ? QString() : boxes.last().text; }

    QList<MessageRequest> boxes;
    QList<QMessageBox::StandardButton> answers;
    // Runs while the "box" is open, e.g. to let time pass.
    std::function<void(const MessageRequest &)> onShow;

private:
    MessageDialogs *m_previous;
};
