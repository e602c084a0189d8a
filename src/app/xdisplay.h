// How the program draws on an X display: through the connection's socket rather than shared
// memory, with room in the socket for a repaint, so that a repaint costs neither a round trip
// to the server nor a wait for it to read.
#pragma once

struct xcb_connection_t;

namespace orvanta::display {

// The application's X connection; null on other platforms or before the application object.
xcb_connection_t *connection();

// Before the application object: Qt's X platform then draws through the socket. Shared memory
// makes it wait for the server's reply before every paint, and a task's hundred progress steps
// or the clock's tick each cost a round trip and a wake-up more; this window's repaints are
// small enough for the socket. A QT_XCB_NO_MITSHM the user set is left as it is.
void preferSocketDrawing();

// Once the application object is made: the X connection's send buffer takes a repaint the size
// of the note at once, instead of the program sleeping until the server has read half of it.
// Nothing on other platforms.
void widenDrawingSocket();

} // namespace orvanta::display
