// Cost of one keystroke in the editor's text field at 10 KB, 1 MB and 10 MB: the key event
// into txtMain through the whole change handling (file-size line, changed flag, undo
// record), with the caret in the middle of the document and near its start, with and
// without the event loop's turn that follows (painting); then the editor's own share alone
// (a modification report and the change handling, without Scintilla), and one whole-text
// copy for comparison. Last, at 50 MB, the same keystroke with the recovery journal off and
// on, what a journal that falls due costs the interface thread (the snapshot), and
// keystrokes while the journal's thread writes it.
//
//   bench_keystroke [keystrokes-per-size] [--plain-accessible]
//   (runs on the offscreen platform unless told)
//
// --plain-accessible gives the text field a plain accessible object in place of
// QScintilla's, whose update after every caret move counts the characters from the start
// of the text; it shows how much of a keystroke that costs.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/undoredo.h"
#include "documents/documentsafety.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class SilentDialogs : public Dialogs
{
public:
    Answer message(QWidget *, const QString &, const QString &, Buttons, Icon) override
    {
        return Answer::Cancel;
    }
    QString openFile(QWidget *, const FileRequest &) override { return {}; }
    QString saveFile(QWidget *, const FileRequest &) override { return {}; }
    ColorResult chooseColor(QWidget *, const QColor &, bool) override { return {}; }
};

// Lines of HTML with Russian text, CR LF line ends.
QString makeDocument(qsizetype units)
{
    const QString lines[] = {
        QStringLiteral("<p>Съешь же ещё этих мягких французских булок, да выпей чаю.</p>\r\n"),
        QStringLiteral("<li><a href=\"page.html\">The quick brown fox jumps over</a></li>\r\n"),
        QStringLiteral("<td>В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!</td>\r\n"),
    };
    QString doc;
    doc.reserve(units + 100);
    for (int i = 0; doc.size() < units; ++i)
        doc += lines[i % 3];
    doc.truncate(units);
    return doc;
}

struct Figures {
    double median;
    double p90;
};

Figures summarize(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[(v.size() * 9) / 10]};
}

void pressKey(QWidget *w, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

} // namespace

// A plain accessible object for the text field, found before QScintilla's own.
static QAccessibleInterface *plainAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TextField") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    return nullptr;
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Journals go to a folder of the run, never the user's own.
    qputenv("XDG_STATE_HOME", QFile::encodeName(config.path() + QStringLiteral("/state")));
    QApplication app(argc, argv);
    int keystrokes = 300;
    bool plainAccessibleObject = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--plain-accessible") == 0)
            plainAccessibleObject = true;
        else
            keystrokes = std::max(20, atoi(argv[i]));
    }
    if (plainAccessibleObject)
        QAccessible::installFactory(plainAccessible);

    SilentDialogs dialogs;
    SettingsStore settings;
    Editor editor(dialogs, settings, QCoreApplication::applicationDirPath());
    frmMain *main = editor.main();
    main->show();
    TextField *txt = main->txtMain;
    txt->SetFocus();
    QCoreApplication::processEvents();

    std::printf("keystrokes per size: %d (microseconds per keystroke, median / 90th pct)%s\n",
                keystrokes, plainAccessibleObject ? ", plain accessible object" : "");
    std::printf("%9s | %-21s | %-21s | %-17s | %-15s | %s\n", "size", "key, caret in middle",
                "key, caret near start", "+ event loop turn", "change handling", "text copy");
    double baseStart = 0, baseMiddle = 0, baseHandling = 0;
    QElapsedTimer t;
    for (qsizetype size :
         {qsizetype(10) * 1024, qsizetype(1024) * 1024, qsizetype(10) * 1024 * 1024}) {
        txt->SetText(makeDocument(size));
        QCoreApplication::processEvents();

        // A key event into txtMain, through Scintilla, the change handling and RecordUndo.
        auto typeAt = [&](qsizetype caret, std::vector<double> &keyOnly,
                          std::vector<double> &withLoop) {
            txt->SetSelStart(caret);
            QCoreApplication::processEvents();
            for (int i = 0; i < keystrokes; ++i) {
                t.start();
                pressKey(txt, QStringLiteral("x"));
                keyOnly.push_back(t.nsecsElapsed() / 1000.0);
                QCoreApplication::processEvents();
                withLoop.push_back(t.nsecsElapsed() / 1000.0);
            }
        };
        std::vector<double> middle, middleLoop, start, startLoop;
        typeAt(7, start, startLoop);
        typeAt(size / 2, middle, middleLoop);

        // The records are right: Undo takes back exactly the last keystroke.
        const QString beforeUndo = txt->Text();
        editor.undo()->UndoChange();
        const QString afterUndo = txt->Text();
        const bool undoOk = afterUndo.size() == beforeUndo.size() - 1
                         && QString(beforeUndo).remove(size / 2 + keystrokes - 1, 1) == afterUndo;
        editor.undo()->RedoChange();

        // The editor's own share: one keystroke's modification report, then the change
        // handling (file-size line, changed flag, RecordUndo), without Scintilla.
        std::vector<double> handling;
        for (int i = 0; i < keystrokes; ++i) {
            t.start();
            emit txt->modified(size / 2, QString(), QStringLiteral("x"));
            emit txt->changed();
            handling.push_back(t.nsecsElapsed() / 1000.0);
        }
        editor.undo()->RecordUndo(); // leave no synthetic edit behind

        std::vector<double> copies;
        for (int i = 0; i < 5; ++i) {
            t.start();
            const QString copy = txt->Text();
            copies.push_back(t.nsecsElapsed() / 1000.0);
            if (copy.isEmpty())
                std::printf("(empty copy)\n");
        }
        const Figures m = summarize(middle), ml = summarize(middleLoop);
        const Figures st = summarize(start), sl = summarize(startLoop);
        const Figures h = summarize(handling), c = summarize(copies);
        if (baseStart == 0) {
            baseStart = st.median;
            baseMiddle = m.median;
            baseHandling = h.median;
        }
        std::printf("%9lld | %8.1f / %8.1f x%-4.1f| %8.1f / %8.1f x%-4.1f| mid %6.0f st %6.0f |"
                    " %6.2f x%-6.2f | %9.1f%s\n",
                    static_cast<long long>(size), m.median, m.p90, m.median / baseMiddle, st.median,
                    st.p90, st.median / baseStart, ml.median, sl.median, h.median,
                    h.median / baseHandling, c.median, undoOk ? "" : "  (undo check FAILED)");
    }
    std::printf("x: ratio to the 10 KB figure. text copy: one whole-text copy, which an undo\n"
                "that copies the text would pay twice per keystroke.\n");

    // 50 MB: the journal's share of a keystroke. Off: its change handler disconnected.
    const qsizetype big = qsizetype(50) * 1024 * 1024;
    txt->SetText(makeDocument(big));
    QCoreApplication::processEvents();
    DocumentSafety *safety = editor.safety();
    auto typeKeys = [&](std::vector<double> &withLoop) {
        txt->SetSelStart(big / 2);
        QCoreApplication::processEvents();
        for (int i = 0; i < keystrokes; ++i) {
            t.start();
            pressKey(txt, QStringLiteral("x"));
            QCoreApplication::processEvents();
            withLoop.push_back(t.nsecsElapsed() / 1000.0);
        }
    };
    std::vector<double> off, on, whileWriting, snapshots, writes;
    // Taken in turns, off-on-on-off, so that neither gains from the text typed before it.
    for (bool journalOn : {false, true, true, false}) {
        QObject::disconnect(main, &frmMain::textChanged, safety, &DocumentSafety::textChanged);
        if (journalOn)
            QObject::connect(main, &frmMain::textChanged, safety, &DocumentSafety::textChanged);
        typeKeys(journalOn ? on : off);
    }
    QObject::connect(main, &frmMain::textChanged, safety, &DocumentSafety::textChanged);
    safety->journal().discard();
    // The journal's change handler alone: what typing pays for it per key.
    std::vector<double> handler;
    for (int i = 0; i < keystrokes; ++i) {
        t.start();
        safety->textChanged();
        handler.push_back(t.nsecsElapsed() / 1000.0);
    }
    safety->journal().discard();
    for (int i = 0; i < 5; ++i) {
        // A journal falls due: the snapshot on this thread, then the write on its own.
        t.start();
        safety->journal().writeNow();
        snapshots.push_back(t.nsecsElapsed() / 1000.0);
        typeKeys(whileWriting);
        safety->journal().writer().waitForIdle();
        writes.push_back(t.nsecsElapsed() / 1000.0);
    }
    safety->journal().discard();
    safety->journal().writer().waitForIdle();
    const Figures fo = summarize(off), fn = summarize(on), fw = summarize(whileWriting);
    std::printf(
        "\n50 MB, key + event loop turn, caret in middle (microseconds, median / 90th pct):\n"
        "  journal off            %9.1f / %9.1f\n"
        "  journal on             %9.1f / %9.1f\n"
        "  while a journal writes %9.1f / %9.1f\n"
        "  the journal's change handler alone %.2f / %.2f\n"
        "  journal due: snapshot on the interface thread %.0f, snapshot to written %.0f\n",
        fo.median, fo.p90, fn.median, fn.p90, fw.median, fw.p90, summarize(handler).median,
        summarize(handler).p90, summarize(snapshots).median, summarize(writes).median);
    return 0;
}
