/*
 * Decides whether the program can quit after a copy or must stay to serve the clipboard, and
 * signals when it may end. begin() asks the two probes and passes their answers to choose(). It
 * then either queues finished() or watches the clipboard until ownership is lost. Both ways share
 * m_done, so finished() is emitted at most once; an event loop must be running for either to get
 * there.
 */
#include "clipboardkeeper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#ifdef SWATCHLY_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#endif

bool clipboardManagerRunning()
{
#ifdef SWATCHLY_HAVE_XCB
    // The interface is null when Qt runs on a platform other than X11, even in a build with XCB.
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *c = x11->connection();
    static const char name[] = "CLIPBOARD_MANAGER";
    // The 1 asks for an existing atom only: if no client has ever created the name, the reply
    // holds None and no manager can be running. XCB replies are allocated with malloc, hence the
    // calls to free.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    bool running = false;
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
        if (owner) {
            running = owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
    }
    std::free(atom);
    return running;
#else
    return false;
#endif
}

ClipboardKeeper::Probe ClipboardKeeper::systemProbe(QClipboard *clipboard)
{
    // The lambda keeps the bare pointer, so the clipboard must outlive the probe.
    return Probe{clipboardManagerRunning, [clipboard] { return clipboard->ownsClipboard(); }};
}

ClipboardKeeper::Choice ClipboardKeeper::choose(bool managerRunning, bool ownsClipboard)
{
    // Serve needs both: no manager and our own ownership. The other three combinations quit.
    return !managerRunning && ownsClipboard ? Choice::Serve : Choice::QuitNow;
}

ClipboardKeeper::ClipboardKeeper(QClipboard *clipboard, Probe probe, QObject *parent)
    : QObject(parent), m_clipboard(clipboard), m_probe(std::move(probe))
{}

ClipboardKeeper::Choice ClipboardKeeper::begin()
{
    // An unset probe function counts as false, so an empty Probe leads to QuitNow.
    const bool manager = m_probe.managerRunning && m_probe.managerRunning();
    const bool owns = m_probe.ownsClipboard && m_probe.ownsClipboard();
    m_choice = choose(manager, owns);
    if (m_choice == Choice::Serve) {
        // Keeps a repeated begin() from connecting a second time.
        if (!m_watching) {
            m_watching = true;
            connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
                // Changes of the X11 mouse selection arrive here too and are ignored.
                if (mode == QClipboard::Clipboard)
                    clipboardChanged();
            });
        }
    } else {
        // The zero timer delays the signal until control is back in the event loop, so the caller
        // can still connect after begin() returns.
        QTimer::singleShot(0, this, [this] {
            if (!m_done) {
                m_done = true;
                emit finished();
            }
        });
    }
    return m_choice;
}

void ClipboardKeeper::clipboardChanged()
{
    // Our own setText also reports a change; only a lost ownership ends the wait.
    if (m_done || (m_probe.ownsClipboard && m_probe.ownsClipboard()))
        return;
    m_done = true;
    emit finished();
}
