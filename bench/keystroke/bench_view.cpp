// What the View menu's switches cost: one keystroke in txtMain at 10 K, 4 M, 10 M and 50 M characters
// with syntax highlighting and the caret position on, beside both off (event loop turn and
// painting included); opening 10 MB with highlighting on and off; and the process's
// resident memory at 50 MB with highlighting on.
//
//   bench_view [keystrokes-per-size]
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "documents/documents.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "view/viewcommands.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers dialogs with fixed values, so no modal window can stop the run or add waiting time to a
// figure.
class SilentDialogs : public Dialogs
{
public:
    // What openFile hands out. Empty until main has written its 10 MB page, so it must be set
    // before OpenDocument is called.
    QString path;
    Answer message(QWidget *, const QString &, const QString &, Buttons, Icon) override
    {
        return Answer::No;
    }
    QString openFile(QWidget *, const FileRequest &) override { return path; }
    QString saveFile(QWidget *, const FileRequest &) override { return {}; }
    ColorResult chooseColor(QWidget *, const QColor &, bool) override { return {}; }
};

// Repeats three lines until the text is long enough, then cuts it to exactly the given number of
// UTF-16 units, so the last line may end inside a tag. The Cyrillic makes the same text larger in
// UTF-8 bytes than in units.
QString makeDocument(qsizetype units)
{
    const QString lines[] = {
        QStringLiteral("<p class=\"x\">Съешь же ещё этих мягких французских булок.</p>\r\n"),
        QStringLiteral("<li><a href=\"page.html\">The quick brown fox &amp; dog</a></li>\r\n"),
        QStringLiteral("<!-- В чащах юга жил бы цитрус? --><td>Да, но фальшивый</td>\r\n"),
    };
    QString doc;
    // The loop overshoots by less than one line, and the lines are shorter than 100 units, so the
    // text grows without a reallocation.
    doc.reserve(units + 100);
    for (int i = 0; doc.size() < units; ++i)
        doc += lines[i % 3];
    doc.truncate(units);
    return doc;
}

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty. With
// an even count the upper middle value is taken: of 200 samples, index 100.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resident memory of this process in kB, taken from Linux's /proc, or -1 when the file or the line
// isn't there.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // For "VmRSS:   123456 kB", mid(6) drops the label, trimming drops the blanks around the rest,
    // and the first word left is 123456.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// sendEvent delivers before it returns, so the field has handled the key by then. Painting it has
// only scheduled waits for the event loop, which is why the callers run processEvents inside the
// timed span.
void pressKey(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(w, &release);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    // Has to come before SettingsStore is built, so that the run works with an empty settings
    // folder and not with the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    int keystrokes = 200;
    // Three states: -1 runs the timings, 0 and 1 take the memory figure with highlighting off and
    // on.
    int memoryRun = -1; // --memory on|off: one memory figure in a process of its own
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--memory") == 0 && i + 1 < argc)
            memoryRun = qstrcmp(argv[++i], "on") == 0;
        else
            keystrokes = std::max(20, atoi(argv[i]));
    }

    SilentDialogs dialogs;
    SettingsStore settings;
    Editor editor(dialogs, settings, QCoreApplication::applicationDirPath());
    frmMain *main = editor.main();
    main->show();
    TextField *txt = main->txtMain;
    txt->SetFocus();
    QAction *highlighting = main->requireMenuItem(QStringLiteral("mnuViewHighlighting"));
    QAction *caret = main->requireMenuItem(QStringLiteral("mnuViewCaretPosition"));
    QCoreApplication::processEvents();

    if (memoryRun >= 0) {
        // Set before the text arrives, so the growth measured includes what highlighting adds for
        // it.
        highlighting->setChecked(memoryRun);
        const long before = residentKb();
        txt->SetText(makeDocument(qsizetype(50) << 20));
        QCoreApplication::processEvents();
        std::printf("50 MB text, highlighting %s: resident %ld MB (%+ld MB for the text)\n",
                    memoryRun ? "on " : "off", residentKb() / 1024, (residentKb() - before) / 1024);
        return 0;
    }

    std::printf("microseconds per keystroke (median of %d, event loop turn included)\n",
                keystrokes);
    std::printf("%9s | %10s | %10s | %s\n", "size", "view off", "view on", "ratio");
    QElapsedTimer t;
    // 4 M characters (about 6 MB of UTF-8): still highlighted, the limit being 8 MB.
    for (qsizetype size :
         {qsizetype(10) << 10, qsizetype(4) << 20, qsizetype(10) << 20, qsizetype(50) << 20}) {
        // Indexed by the switch state: 0 is off, 1 is on. The second off round overwrites the
        // first.
        double figures[2] = {0, 0};
        // A first round unmeasured, so that both measured rounds find caches warm.
        for (int on : {0, 0, 1}) {
            highlighting->setChecked(on);
            caret->setChecked(on);
            // A fresh text for each round, or the keys typed in the round before would make this
            // one's document longer.
            txt->SetText(makeDocument(size));
            txt->SetSelStart(size / 2);
            // Lets the new text be laid out and painted now; otherwise the first keystroke would
            // be charged for it.
            QCoreApplication::processEvents();
            std::vector<double> v;
            for (int i = 0; i < keystrokes; ++i) {
                t.start();
                pressKey(txt);
                QCoreApplication::processEvents();
                v.push_back(t.nsecsElapsed() / 1000.0);
            }
            figures[on] = median(v);
        }
        if (editor.view()->highlighting()) {
            // The stylesheet marks, redone once typing pauses.
            t.start();
            editor.view()->markStylesheetsNow();
            std::printf("%9s   stylesheet marks after a pause: %.1f ms\n", "",
                        t.nsecsElapsed() / 1e6);
        }
        std::printf("%9lld | %10.1f | %10.1f | x%.2f\n", static_cast<long long>(size), figures[0],
                    figures[1], figures[1] / figures[0]);
    }

    // Open of a 10 MB page (a file read, decoded and put into the field).
    const QString page = config.filePath(QStringLiteral("page.html"));
    {
        // The block closes the file at its end, which flushes the page to disk before OpenDocument
        // reads it.
        QFile f(page);
        if (f.open(QIODevice::WriteOnly))
            f.write(makeDocument(qsizetype(10) << 20).toUtf8());
    }
    dialogs.path = page;
    for (int on = 0; on < 2; ++on) {
        highlighting->setChecked(on);
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) {
            txt->SetText(QStringLiteral("<p>small</p>"));
            // Cleared after SetText, which counts as a change itself, so that the open starts from
            // a document with nothing to save.
            main->text_is_changed = false;
            QCoreApplication::processEvents();
            t.start();
            editor.documents()->OpenDocument();
            QCoreApplication::processEvents();
            v.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("open 10 MB, highlighting %s: %.1f ms\n", on ? "on " : "off", median(v));
    }

    // The child processes write to the same output. Without the flush, lines still buffered here
    // could appear after theirs when the output is a file or a pipe.
    std::fflush(stdout);
    // This process has already held large texts, and an allocator may keep freed memory, so its
    // own resident size would say little. A new process per setting starts from the same state.
    for (const char *on : {"off", "on"}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--memory"), QString::fromLatin1(on)});
        // Waits without a time limit, and so keeps the two runs from overlapping.
        run.waitForFinished(-1);
    }
    return 0;
}
