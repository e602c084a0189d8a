// CaptionLabel: a label whose text is its caption, shown as plain text and announced when it
// changes.
#pragma once

#include <QLabel>

class CaptionLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(CaptionLabel)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
public:
    CaptionLabel(const QString &name, QWidget *parent);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    void setText(const QString &) = delete; // the caption is the one way to the text
    // The whole caption as the tooltip while it does not fit the label, none while it does.
    void setTipWhenCut(bool on);
    bool captionFits() const;
    QColor fontColor() const;
    void setFontColor(const QColor &color);

signals:
    void captionChanged(const QString &caption);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateTip();

    bool m_tipWhenCut = false;
};
