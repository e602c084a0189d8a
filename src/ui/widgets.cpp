// Small controls of the main window.
#include "ui/widgets.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QTimer>

TLabel::TLabel(const QString &name, const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setObjectName(name);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    emit captionChanged(caption);
}

QColor TLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TLabel::setFontColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

TJvClock::TJvClock(const QString &name, QWidget *parent) : QLabel(parent), m_timer(new QTimer(this))
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(p);
    connect(m_timer, &QTimer::timeout, this, &TJvClock::refresh);
    m_timer->start(250); // a quarter second keeps the seconds from lagging visibly
    refresh();
}

void TJvClock::refresh()
{
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    if (now != text())
        setText(now);
}

TNumberEdit::TNumberEdit(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setMaxLength(9);
    // Typing and pasting go through the validator; the program's own setText does not.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setColor(Qt::white);
}

QColor TNumberEdit::color() const
{
    return palette().color(QPalette::Base);
}

void TNumberEdit::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TNumberEdit::enterAsActiveControl()
{
    if (!m_isActiveControl) {
        m_isActiveControl = true;
        emit entered();
    }
}

void TNumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    enterAsActiveControl();
}

void TNumberEdit::focusOutEvent(QFocusEvent *event)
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

QWidget *makePanel(const QString &name, QWidget *parent, int width, int height)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    if (width >= 0)
        panel->setFixedWidth(width);
    if (height >= 0)
        panel->setFixedHeight(height);
    return panel;
}
