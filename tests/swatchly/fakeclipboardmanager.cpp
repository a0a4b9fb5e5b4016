// A minimal X11 clipboard manager for the real-window checks: owns CLIPBOARD_MANAGER,
// takes the clipboard's text over when a quitting program asks it to save its targets,
// and then serves that text itself. Prints "ready" once it owns the selection.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
xcb_connection_t *c;
xcb_window_t window;

// Blocks until the server replies. The 0 lets the server create an atom for a name it does not
// know yet. xcb replies come from malloc, hence std::free as the deleter; without a reply the
// result is XCB_ATOM_NONE.
xcb_atom_t atom(const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Ends a conversion by sending SelectionNotify to the requestor. A property of XCB_ATOM_NONE tells
// it the request was refused, so the branches that hand out data fill the property before they
// call this.
void notify(xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property,
            xcb_timestamp_t time)
{
    xcb_selection_notify_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_SELECTION_NOTIFY;
    ev.time = time;
    ev.requestor = requestor;
    ev.selection = selection;
    ev.target = target;
    ev.property = property;
    xcb_send_event(c, 0, requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}
} // namespace

// Runs as a small state machine: a save request starts a conversion, the arriving text ends it,
// and later CLIPBOARD requests are answered from text. Losing the manager selection ends the loop
// with status 0; having no X server gives 2.
int main()
{
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window = xcb_generate_id(c);
    const uint32_t mask = XCB_CW_EVENT_MASK;
    const uint32_t values[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    // The window is not drawn; it owns the selections and receives the converted text. X requires
    // depth and border width 0 for an input-only window, and XCB_COPY_FROM_PARENT is 0.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, mask, values);

    const xcb_atom_t manager = atom("CLIPBOARD_MANAGER");
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t saveTargets = atom("SAVE_TARGETS");
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t data = atom("_FAKE_MANAGER_DATA");

    xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
    // Requests wait in a buffer, so this one is pushed out before "ready" tells the reader it may
    // start.
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);

    std::string text;
    bool haveText = false;
    // A save request waits for our own conversion of CLIPBOARD to arrive.
    bool saving = false;
    // A copy, as the event is freed at the end of its loop pass, before the answer is due.
    xcb_selection_request_event_t pendingSave{};

    while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
        // The top bit marks events made by SendEvent, which is how another client's
        // SelectionNotify arrives.
        const int type = e->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            auto *req = reinterpret_cast<xcb_selection_request_event_t *>(e);
            // A request that names no property gets the data under the target's atom, as ICCCM
            // asks for old clients.
            const xcb_atom_t property = req->property != XCB_ATOM_NONE ? req->property
                                                                       : req->target;
            if (req->selection == manager && req->target == saveTargets) {
                pendingSave = *req;
                saving = true;
                xcb_convert_selection(c, window, clipboard, utf8, data, XCB_CURRENT_TIME);
                xcb_flush(c);
            } else if (req->selection == clipboard && haveText && req->target == targets) {
                const xcb_atom_t list[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property,
                                    XCB_ATOM_ATOM, 32, 2, list);
                notify(req->requestor, req->selection, req->target, property, req->time);
            } else if (req->selection == clipboard && haveText
                       && (req->target == utf8 || req->target == XCB_ATOM_STRING)) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property, req->target,
                                    8, text.size(), text.data());
                notify(req->requestor, req->selection, req->target, property, req->time);
            } else {
                notify(req->requestor, req->selection, req->target, XCB_ATOM_NONE, req->time);
            }
        } else if (type == XCB_SELECTION_NOTIFY && saving) {
            auto *n = reinterpret_cast<xcb_selection_notify_event_t *>(e);
            if (n->property != XCB_ATOM_NONE) {
                // The 1 deletes the property once it is read to the end; the limit counts 32-bit
                // units, so 1 << 20 allows 4 MiB.
                std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
                    xcb_get_property_reply(c,
                                           xcb_get_property(c, 1, window, data,
                                                            XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                           nullptr),
                    &std::free);
                if (p) {
                    text.assign(static_cast<const char *>(xcb_get_property_value(p.get())),
                                xcb_get_property_value_length(p.get()));
                    haveText = true;
                    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
                    std::printf("saved %s\n", text.c_str());
                    std::fflush(stdout);
                }
            }
            // The save is answered whether or not text came, so the quitting program is not left
            // waiting.
            saving = false;
            notify(pendingSave.requestor, pendingSave.selection, pendingSave.target,
                   pendingSave.property, pendingSave.time);
        } else if (type == XCB_SELECTION_CLEAR) {
            auto *clear = reinterpret_cast<xcb_selection_clear_event_t *>(e);
            // Someone copied anew: the old text is dropped, but the manager stays ready for the
            // next save.
            if (clear->selection == clipboard)
                haveText = false;
            else if (clear->selection == manager) {
                std::free(e);
                break;
            }
        }
        std::free(e);
    }
    xcb_disconnect(c);
    return 0;
}
