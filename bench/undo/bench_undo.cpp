// Memory and time of the undo history of many levels: keystrokes typed into the middle of a
// 10 MB page through the editor's whole change handling, with the switch off (one level)
// and on (the history); the history's own count of bytes and the process's resident
// memory after them; then every step undone and redone. Last, the plain history alone,
// fed the same keystrokes without a text field.
//
//   bench_undo [keystrokes] [megabytes] [--plain-accessible]
//   (defaults 100000 and 10; offscreen unless told)
//
// --plain-accessible gives the text field a plain accessible object in place of
// QScintilla's, whose update after every caret move costs time in proportion to the text
// before the caret (see bench_keystroke): what is left is the editor's own share.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/undoredo.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>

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

QString makeDocument(qsizetype units)
{
    const QString line = QStringLiteral(
        "<p>Съешь же ещё этих мягких французских булок, да выпей чаю.</p>\r\n");
    QString doc;
    doc.reserve(units + line.size());
    while (doc.size() < units)
        doc += line;
    doc.truncate(units);
    return doc;
}

/** Resident memory of this process in KiB, from /proc. */
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Words of five letters and a blank, ten words a line: the history keeps one step a word.
// (Lines, because a single line of 100,000 characters costs Scintilla's layout far more
// than anything measured here.)
QChar keyAt(int i)
{
    if (i % 60 == 59)
        return QLatin1Char('\r');
    return i % 6 == 5 ? QLatin1Char(' ') : QChar(QLatin1Char('a' + i % 6));
}

void typeKeys(TextField *field, int count)
{
    for (int i = 0; i < count; ++i) {
        const QChar c = keyAt(i);
        const int key = c == QLatin1Char('\r') ? Qt::Key_Return : Qt::Key_A;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

void runEditor(bool many, int keys, qsizetype units)
{
    SilentDialogs dialogs;
    SettingsStore settings;
    QTemporaryDir dir;
    Editor editor(dialogs, settings, dir.path());
    frmMain *main = editor.main();
    TextField *field = main->txtMain;
    if (many != editor.undo()->manyLevels())
        main->menuItem(QStringLiteral("mnuEditManyUndo"))->trigger();
    field->SetText(makeDocument(units));
    editor.undo()->startNewDocument(); // as after Open: the page itself is no step
    field->SetSelStart(units / 2);
    QCoreApplication::processEvents();
    const qint64 before = residentKiB();
    QElapsedTimer t;
    t.start();
    typeKeys(field, keys);
    const double typeMs = t.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    const qint64 after = residentKiB();
    std::printf("%-10s %7d keys: %9.1f ms (%6.1f us a key), resident +%lld KiB",
                many ? "history" : "one-level", keys, typeMs, typeMs * 1000 / keys,
                static_cast<long long>(after - before));
    if (!many) {
        std::printf("\n");
        return;
    }
    UndoHistory &history = editor.undo()->history();
    std::printf(", history %lld bytes in %lld steps\n", static_cast<long long>(history.bytes()),
                static_cast<long long>(history.undoSteps()));
    const qsizetype steps = history.undoSteps();
    QAction *undo = main->menuItem(QStringLiteral("mnuEditUndo"));
    QAction *redo = main->menuItem(QStringLiteral("mnuEditRedo"));
    t.restart();
    while (undo->isEnabled())
        undo->trigger();
    const double undoMs = t.nsecsElapsed() / 1e6;
    const bool back = field->length() == units;
    t.restart();
    while (redo->isEnabled())
        redo->trigger();
    const double redoMs = t.nsecsElapsed() / 1e6;
    std::printf("           undo all %lld steps: %9.1f ms (%6.1f us a step)%s; "
                "redo all: %9.1f ms\n",
                static_cast<long long>(steps), undoMs, undoMs * 1000 / qMax<qsizetype>(1, steps),
                back ? "" : " (TEXT NOT BACK)", redoMs);
}

void runPlain(int keys)
{
    UndoHistory history;
    QElapsedTimer t;
    t.start();
    qsizetype at = 5'000'000;
    for (int i = 0; i < keys; ++i) {
        const qsizetype length = keyAt(i) == QLatin1Char('\r') ? 2 : 1;
        history.noteModification(at, QByteArray(), length);
        at += length;
        history.record(true, QString(keyAt(i)));
    }
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("plain      %7d keys: %9.1f ms (%6.3f us a key), "
                "history %lld bytes in %lld steps\n",
                keys, ms, ms * 1000 / keys, static_cast<long long>(history.bytes()),
                static_cast<long long>(history.undoSteps()));
}

QAccessibleInterface *plainAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TextField") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.removeAll(QStringLiteral("--plain-accessible")) > 0)
        QAccessible::installFactory(plainAccessible);
    const int keys = args.size() > 0 ? args.at(0).toInt() : 100000;
    const qsizetype units = (args.size() > 1 ? args.at(1).toInt() : 10) * qsizetype(1000 * 1000);
    std::printf("keystrokes in the middle of a %lld-unit page\n", static_cast<long long>(units));
    runEditor(false, keys, units);
    runEditor(true, keys, units);
    runPlain(keys);
    return 0;
}
