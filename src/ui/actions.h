// Commands and the controls bound to them: a command (TAction) carries caption,
// hint, images, availability and a tag; menu items (TMenuItem) and buttons
// (TBitBtn) keep their own caption and hint but follow its availability and run it.
#pragma once

#include <QAction>
#include <QPushButton>

// Hints are kept whole ("short|long"); the long part goes to the status bar.
void setHint(QObject *object, const QString &hint);
QString hintOf(const QObject *object);
QString longHint(const QString &hint);

class TAction : public QAction
{
    Q_OBJECT
    Q_DISABLE_COPY(TAction)
public:
    TAction(const QString &name, QObject *parent);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    QString hint() const { return hintOf(this); }
    void setHint(const QString &hint);
    // Image index into the enabled and disabled image lists; -1 for none.
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    // General-purpose integer, read in hot loops.
    int Tag = 0;

signals:
    void captionSet(const QString &caption);
    void hintSet(const QString &hint);
    // Asks the owner to run the update handler at idle time.
    void update();

private:
    int m_imageIndex = -1;
};

class TMenuItem : public QAction
{
    Q_OBJECT
    Q_DISABLE_COPY(TMenuItem)
public:
    TMenuItem(const QString &name, TAction *command, QObject *parent);
    TAction *command() const { return m_command; }
    void setCaption(const QString &caption) { setText(caption); }
    QString caption() const { return text(); }

private:
    TAction *m_command;
};

// A push button bound to a command; its image stands left of the caption,
// `spacing` pixels apart, the pair centred on the button.
class TBitBtn : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(TBitBtn)
public:
    TBitBtn(const QString &name, TAction *command, QWidget *parent);
    TAction *command() const { return m_command; }
    void setCaption(const QString &caption) { setText(caption); }
    QString caption() const { return text(); }
    int spacing() const { return m_spacing; }
    void setSpacing(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TAction *m_command;
    int m_spacing = 8;
};
