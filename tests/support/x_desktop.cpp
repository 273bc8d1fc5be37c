/*
 * Looks at an X display through a connection of its own and plays the pointer with the XTest
 * extension. The constructor opens the connection and the other methods use it unchecked, so a
 * test asks open() first. Windows found by windows() are handed back by id to the property
 * queries, to ask_to_close() and, through their position, to screenshot() and click(). Pictures
 * from the screen and from image files share one pixel form, so they can be compared directly.
 * What Xlib or gdk-pixbuf allocates is freed in the function that asked for it.
 */
#include "tests/support/x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <chrono>
#include <thread>
#include <vector>

// The GError is not asked for, so a missing file and an unreadable one look alike: a picture of 0
// x 0.
Picture load_picture(const std::string& path) {
    Picture picture;
    GdkPixbuf* loaded = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    if (loaded == nullptr) return picture;
    picture.width = gdk_pixbuf_get_width(loaded);
    picture.height = gdk_pixbuf_get_height(loaded);
    const int channels = gdk_pixbuf_get_n_channels(loaded);
    const int stride = gdk_pixbuf_get_rowstride(loaded);
    const guchar* data = gdk_pixbuf_read_pixels(loaded);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Rows are stepped by the stride, not by width times channels, since a row may end in
            // padding. Stepping by the channel count skips an alpha byte where the image has one.
            const guchar* p = data + y * stride + x * channels;
            // Bytes 0x12, 0x34, 0x56 become 0x123456.
            picture.pixels.push_back(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
        }
    }
    g_object_unref(loaded);
    return picture;
}

// The picture must hold width times height pixels, as at() does not check its index.
bool save_png(const Picture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    GdkPixbuf* image = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, picture.width, picture.height);
    const int stride = gdk_pixbuf_get_rowstride(image);
    guchar* data = gdk_pixbuf_get_pixels(image);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The image was made without alpha, so a pixel is 3 bytes; a row of 3 pixels uses 9
            // bytes but can take 12.
            guchar* p = data + y * stride + x * 3;
            const uint32_t pixel = picture.at(x, y);
            p[0] = pixel >> 16 & 0xFF;
            p[1] = pixel >> 8 & 0xFF;
            p[2] = pixel & 0xFF;
        }
    }
    const bool saved = gdk_pixbuf_save(image, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(image);
    return saved;
}

namespace {

// Windows come and go while they are looked at: a request about one that has
// just gone fails, and the failure is no error of the test.
int ignore_error(Display*, XErrorEvent*) { return 0; }

// Up to count 32-bit items of the window's property of that type; empty when
// it has none.
std::vector<long> property_longs(Display* display, unsigned long window, const char* name, Atom type,
                                 long count) {
    // Xlib fills these in only when the call succeeds, so the test for Success has to come first
    // in the condition.
    Atom found_type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False, type, &found_type,
                           &format, &items, &after, &data) == Success &&
        data != nullptr && found_type == type && format == 32) {
        // Xlib hands out items of format 32 as longs, which are 8 bytes on 64-bit Linux; reading
        // them as uint32_t would give wrong values there.
        const long* fields = reinterpret_cast<const long*>(data);
        values.assign(fields, fields + items);
    }
    // Xlib may allocate data even where the type did not match, so it is freed outside the
    // condition.
    if (data != nullptr) XFree(data);
    return values;
}

}  // namespace

// A null name means the DISPLAY variable. The error handler belongs to the whole process, not to
// this connection; Xlib's default one would end the test at the first request about a vanished
// window.
XDesktop::XDesktop() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignore_error); }

XDesktop::~XDesktop() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

int XDesktop::width() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int XDesktop::height() const { return DisplayHeight(display_, DefaultScreen(display_)); }

namespace {

// Reads at most 1024 units of 4 bytes, 4096 bytes of title. A window without the property, or with
// one of another type, has an empty title.
std::string window_title(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return title;
}

}  // namespace

std::vector<TopWindow> XDesktop::windows() const {
    std::vector<TopWindow> found;
    // XQueryTree lists the children of the root from bottom to top, which gives the result its
    // order. Their parent is the root, so x and y are already screen positions.
    Window root = DefaultRootWindow(display_), parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window can vanish between the query and this request; it is then left out like an
        // unmapped one.
        if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) {
            continue;
        }
        found.push_back({children[i], window_title(display_, children[i]), attributes.x, attributes.y,
                         attributes.width, attributes.height});
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool XDesktop::has_property(unsigned long window, const char* name) const {
    int count = 0;
    Atom* atoms = XListProperties(display_, window, &count);
    bool found = false;
    // With False the atom is created if no one has used the name yet, so the name need not be
    // known to the server beforehand.
    const Atom wanted = XInternAtom(display_, name, False);
    for (int i = 0; i < count; ++i) found = found || atoms[i] == wanted;
    if (atoms != nullptr) XFree(atoms);
    return found;
}

long XDesktop::cardinal(unsigned long window, const char* name) const {
    // A property of another type or with no items gives an empty vector, and so -1.
    const std::vector<long> value = property_longs(display_, window, name, XA_CARDINAL, 1);
    return value.size() == 1 ? value[0] : -1;
}

bool XDesktop::fixed_size(unsigned long window) const {
    XSizeHints hints;
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return false;
    // The flags say which fields the window really set; without them the sizes compared would mean
    // nothing.
    return (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
           hints.min_height == hints.max_height;
}

XDesktop::FrameHints XDesktop::frame_hints(unsigned long window) const {
    FrameHints hints;
    const Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    // flags, functions, decorations
    const std::vector<long> fields = property_longs(display_, window, "_MOTIF_WM_HINTS", motif, 5);
    if (fields.size() >= 3) {
        // Bit 0 of the flags makes the functions field count, bit 1 the decorations field. Fields
        // 2, 0, 0 give decorations 0 and leave functions at -1: no frame, and nothing said about
        // functions.
        if (fields[0] & 1) hints.functions = fields[1];
        if (fields[0] & 2) hints.decorations = fields[2];
    }
    return hints;
}

Picture XDesktop::screenshot(int x, int y, int width, int height) const {
    Picture picture;
    // The server refuses a rectangle that reaches beyond the screen. The error handler swallows
    // that error, and the null image becomes an empty picture.
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = width;
    picture.height = height;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Takes the pixel value as 0xRRGGBB, which holds for the usual 24-bit visual; the mask
            // drops whatever lies above those bits.
            picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return picture;
}

void XDesktop::click(int x, int y) const {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    // Sends the motion off, then leaves the program 50 ms to notice the pointer before the button
    // goes down.
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XDesktop::ask_to_close(unsigned long window) const {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, which may
    // then close it or refuse.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}
