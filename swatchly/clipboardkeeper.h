#pragma once

#include <QObject>

#include <functional>

class QClipboard;

/** Keeps the copied code available after Copy & Exit. On X11 the clipboard's text lives in
 *  the program that set it: when a clipboard manager runs it takes the text over as the
 *  program quits; otherwise the program stays, windowless, serving the clipboard until
 *  another program takes it. */
class ClipboardKeeper : public QObject
{
    Q_OBJECT
public:
    enum class Choice {
        QuitNow, // a manager takes the text over, or there is no ownership to keep
        Serve,   // stay until another program owns the clipboard
    };

    struct Probe {
        std::function<bool()> managerRunning;
        std::function<bool()> ownsClipboard;
    };

    /** The probe of the running platform: the CLIPBOARD_MANAGER selection's owner on X11
     *  and QClipboard::ownsClipboard(). */
    static Probe systemProbe(QClipboard *clipboard);

    static Choice choose(bool managerRunning, bool ownsClipboard);

    ClipboardKeeper(QClipboard *clipboard, Probe probe, QObject *parent = nullptr);

    /** Decides and, for Serve, starts watching; finished() follows (queued for QuitNow). */
    Choice begin();
    Choice choice() const { return m_choice; }

signals:
    void finished();

private:
    void clipboardChanged();

    QClipboard *m_clipboard;
    Probe m_probe;
    Choice m_choice = Choice::QuitNow;
    bool m_watching = false;
    bool m_done = false;
};

/** Whether an X11 clipboard manager owns the CLIPBOARD_MANAGER selection; false off X11. */
bool clipboardManagerRunning();
