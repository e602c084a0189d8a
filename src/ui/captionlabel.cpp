// CaptionLabel: caption and font colour.
#include "ui/captionlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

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

void CaptionLabel::setKeepsLooks(bool on)
{
    m_keepsLooks = on;
}

CaptionLabel::Look CaptionLabel::currentLook() const
{
    Look look;
    look.caption = text();
    look.color = fontColor().rgba();
    look.size = size();
    look.ratio = devicePixelRatioF();
    look.under = parentWidget() ? parentWidget()->palette().cacheKey() : 0;
    return look;
}

void CaptionLabel::paintEvent(QPaintEvent *event)
{
    if (m_keepsLooks && !m_paintingLook) {
        const Look look = currentLook();
        for (const Look &kept : m_looks) {
            if (!kept.picture.isNull() && kept == look) {
                QPainter(this).drawPixmap(0, 0, kept.picture);
                return;
            }
        }
        // Rendering from inside a paint would take over its painter: the picture is made after.
        if (!m_lookPending) {
            m_lookPending = true;
            QMetaObject::invokeMethod(this, &CaptionLabel::keepLook, Qt::QueuedConnection);
        }
    }
    QLabel::paintEvent(event);
}

void CaptionLabel::keepLook()
{
    m_lookPending = false;
    if (!m_keepsLooks)
        return;
    Look look = currentLook();
    // Painted as on screen: what lies under the label, then its text.
    look.picture = QPixmap(look.size * look.ratio);
    look.picture.setDevicePixelRatio(look.ratio);
    m_paintingLook = true;
    render(&look.picture);
    m_paintingLook = false;
    m_looks[m_olderLook] = std::move(look);
    m_olderLook = 1 - m_olderLook;
}

void CaptionLabel::changeEvent(QEvent *event)
{
    // What the key does not hold: a new font, style or state throws the pictures away.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        m_looks = {};
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}
