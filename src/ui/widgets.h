// Small controls of the main window: labels that announce their captions, the
// status-bar clock, the digits-only number entry.
#pragma once

#include <QLabel>
#include <QLineEdit>

class QTimer;

class TLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(TLabel)
public:
    TLabel(const QString &name, const QString &caption, QWidget *parent);
    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    QColor fontColor() const;
    void setFontColor(const QColor &color);

signals:
    void captionChanged(const QString &caption);
};

// A digital 24-hour clock with seconds that refreshes itself.
class TJvClock : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(TJvClock)
public:
    TJvClock(const QString &name, QWidget *parent);

private:
    void refresh();
    QTimer *m_timer;
};

// Single-line entry of at most nine characters that the keyboard and the
// clipboard fill with digits only. It announces entering and leaving the way a
// form's active control does: moving between windows or into a menu is neither.
class TNumberEdit : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(TNumberEdit)
public:
    TNumberEdit(const QString &name, QWidget *parent);
    QColor color() const;
    void setColor(const QColor &color);
    // Makes the entry the window's active control, as the focus moving in does,
    // also while the window itself has not been activated yet.
    void enterAsActiveControl();

signals:
    void entered();
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_isActiveControl = false;
};

// An empty strip of the layout with a fixed width and/or height (-1 = free).
QWidget *makePanel(const QString &name, QWidget *parent, int width = -1, int height = -1);
