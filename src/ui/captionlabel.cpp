// CaptionLabel: caption and font colour.
#include "ui/captionlabel.h"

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
    emit captionChanged(caption);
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
