// CaptionLabel: a label whose text is its caption, shown as plain text and announced when it
// changes.
#pragma once

#include <QLabel>
#include <QPixmap>

#include <array>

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
    // Keeps the label's last two looks (caption, colour, size) as pictures and paints from them:
    // a label that blinks between two colours lays its text out twice, not at every blink.
    // Only for a label that is opaque (OpaqueOverParent): each picture holds what lies under it.
    // Off, it paints afresh; the pictures stay, each for its look alone.
    void setKeepsLooks(bool on);

signals:
    void captionChanged(const QString &caption);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Look
    {
        QString caption;
        QRgb color = 0;
        QSize size;
        qreal ratio = 0;
        qint64 under = 0; // the parent's palette
        QPixmap picture;

        bool operator==(const Look &other) const
        {
            return caption == other.caption && color == other.color && size == other.size
                && ratio == other.ratio && under == other.under;
        }
    };

    void updateTip();
    Look currentLook() const;
    // The picture of the look the label has now.
    void keepLook();

    bool m_tipWhenCut = false;
    bool m_keepsLooks = false;
    bool m_paintingLook = false;
    bool m_lookPending = false;
    std::array<Look, 2> m_looks;
    int m_olderLook = 0;
};
