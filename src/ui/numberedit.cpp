// NumberEdit: what it accepts, and entering and leaving it.
#include "ui/numberedit.h"

#include <QFocusEvent>
#include <QValidator>

namespace {

constexpr qsizetype kMostDigits = 9;

// Sees each change against the text before it. The line edit's own length limit would cut an
// insertion short before any check, so a pasted 1234567890123 became 123456789: here an
// insertion that leaves more than nine digits is refused whole, and blanks around what was
// inserted (a number copied with its line break) are dropped.
class DigitsValidator : public QValidator
{
public:
    DigitsValidator(const QString &before, QObject *parent) : QValidator(parent), m_before(before) {}

    State validate(QString &input, int &pos) const override
    {
        // The inserted part lies between what the new text shares with the old at each end;
        // the old text holds no blanks, so every blank lies inside that part.
        qsizetype head = 0;
        while (head < input.size() && head < m_before.size() && input[head] == m_before[head])
            ++head;
        qsizetype tail = 0;
        while (tail < input.size() - head && tail < m_before.size() - head
               && input[input.size() - 1 - tail] == m_before[m_before.size() - 1 - tail])
            ++tail;
        const QString inserted = input.sliced(head, input.size() - head - tail);
        const QString trimmed = inserted.trimmed();
        if (trimmed.size() != inserted.size()) {
            if (trimmed.isEmpty())
                return Invalid;
            input = input.first(head) + trimmed + input.last(tail);
            pos = int(head + trimmed.size());
        }
        if (input.size() > kMostDigits)
            return Invalid;
        for (const QChar c : std::as_const(input))
            if (c < u'0' || c > u'9')
                return Invalid;
        return Acceptable;
    }

private:
    const QString &m_before;
};

} // namespace

NumberEdit::NumberEdit(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    // Typing, pasting and dropping go through the validator; the program's own setText is
    // never refused.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_acceptedText = text; });
    setValidator(new DigitsValidator(m_acceptedText, this));
    setColor(Qt::white);
}

QColor NumberEdit::color() const
{
    return palette().color(QPalette::Base);
}

void NumberEdit::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void NumberEdit::setHint(const QString &hint)
{
    m_hint = hint;
    emit hintChanged(hint);
}

void NumberEdit::enterAsActiveControl()
{
    if (!m_isActiveControl) {
        m_isActiveControl = true;
        emit entered();
    }
}

void NumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    enterAsActiveControl();
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window (a message box), a popup menu or the menu bar taking the
    // keyboard leaves the entry the window's active control; it gets the focus
    // back unchanged.
    // Nor does being disabled while a task runs: the task hands the focus back at its end.
    if (!isEnabled())
        return;
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        break;
    }
    if (m_isActiveControl) {
        m_isActiveControl = false;
        emit exited();
    }
}
