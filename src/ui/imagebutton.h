// ImageButton: a push button bound to a command, its image left of its caption.
#pragma once

#include <QPushButton>

class CommandAction;

// Takes the command's caption, hint, image and availability, follows them and runs the
// command. The image stands `spacing` pixels left of the caption, the pair centred.
class ImageButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(ImageButton)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY hintChanged)
public:
    ImageButton(const QString &name, CommandAction *command, QWidget *parent);
    CommandAction *command() const { return m_command; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    void setText(const QString &) = delete; // the caption is the one way to the text
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    int spacing() const { return m_spacing; }
    void setSpacing(int pixels);

signals:
    void captionChanged(const QString &caption);
    void hintChanged(const QString &hint);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    CommandAction *m_command;
    QString m_hint;
    int m_spacing = 8;
};
