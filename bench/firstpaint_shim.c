/* Preloaded into a program by first_paint: at the first picture the program puts into a window
 * (a shared-memory or plain image of the backing store, or a copy from its pixmap), it writes the
 * monotonic time in nanoseconds to the descriptor named by FIRST_PAINT_FD, once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* The few xcb types the hooks need, as libxcb and xcb-image lay them out, so that no
 * development package is needed. */
typedef struct xcb_connection_t xcb_connection_t;
typedef struct { unsigned int sequence; } xcb_void_cookie_t;
typedef uint32_t xcb_drawable_t, xcb_gcontext_t, xcb_shm_seg_t;
typedef struct {
    uint16_t width, height;
    int format;
    uint8_t scanline_pad, depth;
} xcb_image_t;

static void painted(void)
{
    static int done;
    const char *fd = getenv("FIRST_PAINT_FD");
    if (done || !fd)
        return;
    done = 1;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    if (write(atoi(fd), &ns, sizeof ns) != (ssize_t)sizeof ns)
        return;
}

// The platform plugin loads these libraries locally, out of RTLD_NEXT's reach.
static void *real(const char *library, const char *name)
{
    void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    return handle ? dlsym(handle, name) : dlsym(RTLD_NEXT, name);
}

#define NEXT(library, name) \
    static __typeof__(name) *next; \
    if (!next) \
        next = (__typeof__(name) *)real(library, #name)

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x, uint16_t src_y,
                                    uint16_t src_width, uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                    uint8_t depth, uint8_t format, uint8_t send_event, xcb_shm_seg_t shmseg,
                                    uint32_t offset)
{
    NEXT("libxcb-shm.so.0", xcb_shm_put_image);
    xcb_void_cookie_t cookie = next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
                                    dst_x, dst_y, depth, format, send_event, shmseg, offset);
    if (depth >= 24)
        painted();
    return cookie;
}

xcb_void_cookie_t xcb_image_put(xcb_connection_t *c, xcb_drawable_t draw, xcb_gcontext_t gc, xcb_image_t *image,
                                int16_t x, int16_t y, uint8_t left_pad)
{
    NEXT("libxcb-image.so.0", xcb_image_put);
    xcb_void_cookie_t cookie = next(c, draw, gc, image, x, y, left_pad);
    /* Cursors and masks are one bit deep. */
    if (image && image->depth >= 24)
        painted();
    return cookie;
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t *c, xcb_drawable_t src, xcb_drawable_t dst, xcb_gcontext_t gc,
                                int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
                                uint16_t height)
{
    NEXT("libxcb.so.1", xcb_copy_area);
    xcb_void_cookie_t cookie = next(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
    painted();
    return cookie;
}
