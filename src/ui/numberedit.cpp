// NumberEdit: what it accepts, and entering and leaving it.
#include "ui/numberedit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

NumberEdit::NumberEdit(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setMaxLength(9);
    // Typing and pasting go through the validator; the program's own setText does not.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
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
