// CaptionLabel: caption and font colour.
#include "ui/captionlabel.h"

#include <QFontMetrics>

CaptionLabel::CaptionLabel(const QString &name, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
    // Captions come from the settings and language files: markup in them is shown as written,
    // never laid out, loaded or followed.
    setTextFormat(Qt::PlainText);
    // A label that names a control names it for screen readers too, in every language.
    connect(this, &CaptionLabel::captionChanged, this, [this](const QString &caption) {
        if (buddy())
            buddy()->setAccessibleName(caption);
    });
}

void CaptionLabel::setCaption(const QString &caption)
{
    QLabel::setText(caption);
    updateTip();
    emit captionChanged(caption);
}

void CaptionLabel::setTipWhenCut(bool on)
{
    m_tipWhenCut = on;
    updateTip();
}

bool CaptionLabel::captionFits() const
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = fontMetrics().boundingRect(room, flags, text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

void CaptionLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateTip();
}

void CaptionLabel::updateTip()
{
    if (m_tipWhenCut)
        setToolTip(text().isEmpty() || captionFits() ? QString() : text());
}

QColor CaptionLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void CaptionLabel::setFontColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}
