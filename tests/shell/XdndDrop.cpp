// Drops a file on an X window the way a file manager does, through the X server's drag-and-drop
// protocol (XDND): enter, position over the window's centre, drop, hand over the file's address
// as text/uri-list when the window asks for it, and wait for it to say it has finished. The
// window's toolkit turns that into its own drop event (SDL's SDL_DROPFILE), so the test goes
// through the same path as a real drag.
// Usage: xdnd_drop WINDOW_ID FILE   (the id as xdotool prints it); exits 0 once the drop is done.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long XDND_VERSION = 5;

struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, actionCopy, uriList;
};

void sendMessage(Display* display, Window target, Window source, Atom type, long l1, long l2, long l3,
                 long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// file:///path, with the bytes an address cannot hold written as %XX.
std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-_.~", c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: xdnd_drop WINDOW_ID FILE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xdnd_drop: no X display\n");
        return 1;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const std::string uri = fileUri(argv[2]);
    Atoms atoms{XInternAtom(display, "XdndAware", False),     XInternAtom(display, "XdndEnter", False),
                XInternAtom(display, "XdndPosition", False),  XInternAtom(display, "XdndStatus", False),
                XInternAtom(display, "XdndDrop", False),      XInternAtom(display, "XdndFinished", False),
                XInternAtom(display, "XdndSelection", False), XInternAtom(display, "XdndActionCopy", False),
                XInternAtom(display, "text/uri-list", False)};

    // The window must take drops.
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, target, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &items, &after,
                           &data) != Success ||
        items == 0) {
        std::fprintf(stderr, "xdnd_drop: window %s does not take drops (no XdndAware)\n", argv[1]);
        return 1;
    }
    XFree(data);

    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);

    XWindowAttributes attributes;
    XGetWindowAttributes(display, target, &attributes);
    int rootX = 0, rootY = 0;
    Window child = None;
    XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                          attributes.height / 2, &rootX, &rootY, &child);

    sendMessage(display, target, source, atoms.enter, XDND_VERSION << 24, static_cast<long>(atoms.uriList), 0,
                0);
    sendMessage(display, target, source, atoms.position, 0, (static_cast<long>(rootX) << 16) | rootY,
                CurrentTime, static_cast<long>(atoms.actionCopy));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool dropped = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            struct timespec wait {
                0, 10'000'000
            };
            nanosleep(&wait, nullptr);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
            if ((event.xclient.data.l[1] & 1) == 0) {
                std::fprintf(stderr, "xdnd_drop: the window refused the drop\n");
                return 1;
            }
            sendMessage(display, target, source, atoms.drop, 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (event.type == SelectionRequest) {
            // The window asks for what is dropped: the file's address.
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = request.display;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = None;
            if (request.target == atoms.uriList) {
                XChangeProperty(display, request.requestor, request.property, atoms.uriList, 8,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(uri.data()),
                                static_cast<int>(uri.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            XCloseDisplay(display);
            return 0;
        }
    }
    std::fprintf(stderr, "xdnd_drop: the window did not finish the drop within 10 s\n");
    return 1;
}
