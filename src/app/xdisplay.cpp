// The X connection's drawing path.
#include "app/xdisplay.h"

#include <QGuiApplication>

#include <sys/socket.h>
#include <xcb/xcb.h>

namespace orvanta::display {

namespace {

// A repaint of the whole window at its design size is about 1.4 MB; the kernel caps the
// buffer at net.core.wmem_max, whatever is asked.
constexpr int kSendBuffer = 2 << 20;

} // namespace

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void preferSocketDrawing()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

void widenDrawingSocket()
{
    xcb_connection_t *x = connection();
    if (!x)
        return;
    const int fd = xcb_get_file_descriptor(x);
    int current = 0;
    socklen_t length = sizeof current;
    if (getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &current, &length) == 0 && current >= kSendBuffer)
        return;
    const int wanted = kSendBuffer;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &wanted, sizeof wanted);
}

} // namespace orvanta::display
