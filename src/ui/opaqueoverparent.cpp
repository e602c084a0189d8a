// OpaqueOverParent: the parent's rendering under the widget.
#include "ui/opaqueoverparent.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

// One event filter watches both the widget and its parent. A paint of the widget first draws the
// stored pixmap, rendering it if missing or outdated; moves, resizes and the parent's style
// changes empty it for the next paint.
OpaqueOverParent::OpaqueOverParent(QWidget *widget) : QObject(widget), m_widget(widget)
{
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->installEventFilter(this);
    widget->parentWidget()->installEventFilter(this);
}

bool OpaqueOverParent::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == m_widget) {
            const qreal ratio = m_widget->devicePixelRatioF();
            if (m_under.isNull() || m_under.deviceIndependentSize() != QSizeF(m_widget->size())
                || m_under.devicePixelRatio() != ratio) {
                // Sized in device pixels: 100 x 20 at ratio 1.5 makes 150 x 30.
                m_under = QPixmap(m_widget->size() * ratio);
                m_under.setDevicePixelRatio(ratio);
                m_under.fill(Qt::transparent);
                // Without DrawChildren the widget itself is not rendered, which would paint it
                // from within its own paint.
                m_widget->parentWidget()->render(&m_under, QPoint(), QRegion(m_widget->geometry()),
                                                 QWidget::DrawWindowBackground);
            }
            // The temporary painter ends with this statement, before the widget opens its own.
            QPainter(m_widget).drawPixmap(0, 0, m_under);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        m_under = QPixmap();
        break;
    // The widget's own looks are its own to paint; only the parent's change what lies under it.
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        if (watched != m_widget)
            m_under = QPixmap();
        break;
    default:
        break;
    }
    // Passing the paint on lets the widget draw over the pixmap.
    return false;
}
