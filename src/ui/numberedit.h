// NumberEdit: the number entry, digits only, at most nine of them.
#pragma once

#include <QLineEdit>

// Single-line entry that the keyboard and the clipboard fill with digits only. It
// announces entering and leaving the way a form's active control does: another window,
// a popup menu or the menu bar taking the keyboard for a while is neither.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(NumberEdit)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY hintChanged)
public:
    NumberEdit(const QString &name, QWidget *parent);
    QColor color() const;
    void setColor(const QColor &color);
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    // Makes the entry the window's active control, as the focus moving in does,
    // also while the window itself has not been activated yet.
    void enterAsActiveControl();
    bool isActiveControl() const { return m_isActiveControl; }

signals:
    void entered();
    void exited();
    void hintChanged(const QString &hint);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_hint;
    // The text as last accepted, which the validator weighs each change against.
    QString m_acceptedText;
    bool m_isActiveControl = false;
};
