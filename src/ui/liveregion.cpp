// LiveRegion: a notification named, for readers, by the last text announced.
#include "ui/liveregion.h"

#include "ui/readername.h"

LiveRegion::LiveRegion(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    // Shown, so that Qt tells readers of it, but of no size: nothing to see or click.
    setFixedSize(0, 0);
    nameForReaders(this, "lastAnnounced", QAccessible::Notification);
}

void LiveRegion::announce(const QString &text)
{
    m_text = text;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
