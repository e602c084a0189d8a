// The designed light palette and its use on the windows.
#include "ui/designedpalette.h"

#include <QToolTip>
#include <QWidget>

#include <array>

namespace {

// In QPalette::ColorRole order: Qt's light Fusion colours.
constexpr std::array<QRgb, QPalette::NColorRoles> kActive = {
    0xff000000, 0xffefefef, 0xffffffff, 0xffcacaca, 0xff9f9f9f, 0xffb8b8b8, 0xff000000,
    0xffffffff, 0xff000000, 0xffffffff, 0xffefefef, 0xff767676, 0xff308cc6, 0xffffffff,
    0xff0000ff, 0xffff00ff, 0xfff7f7f7, 0xff000000, 0xffffffdc, 0xff000000, 0x80000000};
// Indexed by role number, each entry as 0xAARRGGBB: the last one, 0x80000000, is black at alpha
// 128 of 255.
constexpr std::array<QRgb, QPalette::NColorRoles> kDisabled = {
    0xffbebebe, 0xffefefef, 0xffffffff, 0xffcacaca, 0xffbebebe, 0xffb8b8b8, 0xffbebebe,
    0xffffffff, 0xffbebebe, 0xffefefef, 0xffefefef, 0xffb1b1b1, 0xff919191, 0xffffffff,
    0xff0000ff, 0xffff00ff, 0xfff7f7f7, 0xff000000, 0xffffffdc, 0xff000000, 0x80000000};

} // namespace

QPalette designedPalette()
{
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        // fromRgba() keeps the alpha, which the plain QColor(QRgb) constructor would drop, turning
        // the half-transparent last role opaque.
        palette.setColor(QPalette::Active, r, QColor::fromRgba(kActive[role]));
        // The same colours as Active, so a window looks no different when it loses the focus.
        palette.setColor(QPalette::Inactive, r, QColor::fromRgba(kActive[role]));
        palette.setColor(QPalette::Disabled, r, QColor::fromRgba(kDisabled[role]));
    }
    return palette;
}

void useDesignedPalette(QWidget *window)
{
    // Without this attribute, windows owned by this one would take the application's palette
    // instead of inheriting the one set next.
    window->setAttribute(Qt::WA_WindowPropagation);
    window->setPalette(designedPalette());
    // Tips take the application's tip palette, not their window's.
    QToolTip::setPalette(designedPalette());
}
