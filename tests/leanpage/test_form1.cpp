/*
 * Runs the leanpage window as a user would: a test writes a source file into a temporary folder,
 * queues the dialog answers, clicks the window's button and then compares the files on disk, the
 * counter caption and the log of dialogs asked. Answers are queued before the click that needs
 * them, in the order the dialogs come up, and a click returns once its run has ended. The tests
 * for events arriving in mid-run set the yield interval to 0 and let a zero timer act while the
 * outer click is still working. The folder is the one thing the tests share as a member, and
 * init() replaces it each time.
 */
#include "form1.h"
#include "linejoiner.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using Kind = ScriptedDialogs::Kind;

namespace {
// What a row expects of the question about <pre>: that it never comes up, or that it does and gets
// this answer. Rows carry it as an int, so the enum needs no metatype registration for the test
// data.
enum Warning { NoWarning, AnswerYes, AnswerNo };

// Gives a null array for a missing file. QCOMPARE treats null and empty arrays as equal, so a test
// that must tell a missing file from an empty one has to check existence as well.
QByteArray bytesOf(const QString &path)
{
    return QFileInfo::exists(path) ? testenv::readAll(path) : QByteArray();
}

// The pointer leads into the log itself, so it holds only until another dialog is recorded.
// Callers compare the count of that kind first; a failed QCOMPARE leaves the test before a null
// pointer could be used.
const ScriptedDialogs::Asked *firstAsked(const ScriptedDialogs &d, Kind kind)
{
    for (const auto &a : d.asked)
        if (a.kind == kind)
            return &a;
    return nullptr;
}
} // namespace

class TestLeanpageForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowAtStart();
    void optimize_data();
    void optimize();
    void dialogSettings();
    void openCancelledKeepsCaptionAndFiles();
    void unreadableSourceDoesNothing_data();
    void unreadableSourceDoesNothing();
    void failedWriteIsSaidAndKeepsSource_data();
    void failedWriteIsSaidAndKeepsSource();
    void secondOptimizeDuringRunHasNoEffect();
    void closingDuringRunWritesNothing();
    void counterRepaintedDuringRun();

private:
    // Needs the folder made by init(). A relative name with a folder in it, such as
    // "no-such-folder/out.htm", is joined without being created or checked.
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    void click(leanpage::Form1 &form, const char *name);
    // Held by pointer so that init() can swap it; the folder it replaces is deleted with its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test function and again before every data row, so no row sees an
// out.htm left by the row before.
void TestLeanpageForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// A failed QVERIFY2 here returns from this helper alone: the failure is recorded, but the calling
// test goes on to its next line.
void TestLeanpageForm::click(leanpage::Form1 &form, const char *name)
{
    auto *w = form.findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(w, name);
    w->click();
}

void TestLeanpageForm::windowAtStart()
{
    ScriptedDialogs dialogs;
    leanpage::Form1 form(dialogs);
    QCOMPARE(form.windowTitle(), QStringLiteral("Leanpage"));
    auto *optimize = form.findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *replace = form.findChild<QCheckBox *>(QStringLiteral("Check1"));
    auto *space = form.findChild<QCheckBox *>(QStringLiteral("Check2"));
    auto *counter = form.findChild<QLabel *>(QStringLiteral("Label1"));
    // Checked before the pointers are used below, since findChild() gives null when a name or a
    // class does not match.
    QVERIFY(optimize && replace && space && counter);
    QCOMPARE(optimize->text(), QStringLiteral("Optimize"));
    QCOMPARE(replace->text(), QStringLiteral("Replace source file"));
    QCOMPARE(space->text(), QStringLiteral("Insert space instead of line wrap"));
    QCOMPARE(counter->text(), QStringLiteral("Changes made:"));
    QVERIFY(!replace->isChecked());
    QVERIFY(!space->isChecked());
    QVERIFY(dialogs.asked.isEmpty());
}

// Each row gives the source bytes, the state of the two check boxes and the dialog answers, then
// what must be on disk and in the caption. The caption counts lines read, not bytes changed, so it
// is the same whether or not anything is written in the end.
void TestLeanpageForm::optimize_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("space");
    QTest::addColumn<int>("warning");
    QTest::addColumn<QString>("saveAs");     // "" cancels the save dialog
    QTest::addColumn<QByteArray>("after");   // the source afterwards
    QTest::addColumn<QByteArray>("written"); // out.htm afterwards; null: not there
    QTest::addColumn<QString>("caption");

    const QByteArray abc("a\r\nb\r\nc\r\n");
    // Three breaks are dropped and one CRLF closes the file: "a", "b", "c" become "abc" and CRLF,
    // with 3 counted.
    QTest::newRow("three-lines") << abc << false << false << int(NoWarning) << "out.htm" << abc
                                 << QByteArray("abc\r\n") << "Changes made: 3";
    // The space replaces every break, the last one included, hence the blank between "c" and the
    // closing CRLF.
    QTest::newRow("three-lines-space-per-break")
        << abc << false << true << int(NoWarning) << "out.htm" << abc << QByteArray("a b c \r\n")
        << "Changes made: 3";
    // No line is read, so the caption keeps its starting text without a number, yet the closing
    // CRLF is still written.
    QTest::newRow("empty-file-gives-crlf-alone")
        << QByteArray() << false << false << int(NoWarning) << "out.htm" << QByteArray()
        << QByteArray("\r\n") << "Changes made:";
    QTest::newRow("lf-only-breaks-end-lines")
        << QByteArray("a\nb\nc\n") << false << false << int(NoWarning) << "out.htm"
        << QByteArray("a\nb\nc\n") << QByteArray("abc\r\n") << "Changes made: 3";
    QTest::newRow("lone-cr-breaks")
        << QByteArray("a\rb\r") << false << false << int(NoWarning) << "out.htm"
        << QByteArray("a\rb\r") << QByteArray("ab\r\n") << "Changes made: 2";
    // A last line without a break counts like the others and gets its space too: "a b " and 2
    // changes.
    QTest::newRow("last-line-without-break")
        << QByteArray("a\r\nb") << false << true << int(NoWarning) << "out.htm"
        << QByteArray("a\r\nb") << QByteArray("a b \r\n") << "Changes made: 2";
    // Blank lines add nothing to the output but each still counts as a change.
    QTest::newRow("blank-lines-counted")
        << QByteArray("\r\n\r\n\r\n") << false << false << int(NoWarning) << "out.htm"
        << QByteArray("\r\n\r\n\r\n") << QByteArray("\r\n") << "Changes made: 3";
    // Bytes above 7F must come out as they went in; a conversion to text and back on the way could
    // alter them.
    QTest::newRow("code-page-bytes-kept")
        << QByteArray("\xcf\xf0\xe8\r\n\x98\xa0\xff\r\n") << false << false << int(NoWarning)
        << "out.htm" << QByteArray("\xcf\xf0\xe8\r\n\x98\xa0\xff\r\n")
        << QByteArray("\xcf\xf0\xe8\x98\xa0\xff\r\n") << "Changes made: 2";

    const QByteArray pre("<html>\r\n<pre>\r\n x\r\n</pre>\r\n");
    // Answering No leaves both files alone, but the four lines have been counted by then and the
    // caption says so.
    QTest::newRow("pre-warning-no-leaves-files")
        << pre << false << false << int(AnswerNo) << "out.htm" << pre << QByteArray()
        << "Changes made: 4";
    QTest::newRow("pre-warning-yes-writes")
        << pre << false << false << int(AnswerYes) << "out.htm" << pre
        << QByteArray("<html><pre> x</pre>\r\n") << "Changes made: 4";
    // The tag is matched by case: capitals bring up no question, though the breaks inside the
    // element are removed just the same.
    QTest::newRow("pre-in-capitals-no-warning")
        << QByteArray("<PRE>\r\nx\r\n</PRE>\r\n") << false << false << int(NoWarning) << "out.htm"
        << QByteArray("<PRE>\r\nx\r\n</PRE>\r\n") << QByteArray("<PRE>x</PRE>\r\n")
        << "Changes made: 3";
    // Here a lower-case <pre> does occur, but after a capitalised one, and still no question is
    // asked.
    QTest::newRow("first-pre-in-capitals-then-lower")
        << QByteArray("<Pre>a</Pre>\r\n<pre>b</pre>\r\n") << false << false << int(NoWarning)
        << "out.htm" << QByteArray("<Pre>a</Pre>\r\n<pre>b</pre>\r\n")
        << QByteArray("<Pre>a</Pre><pre>b</pre>\r\n") << "Changes made: 2";
    // An attribute keeps the tag from matching, as the question looks for <pre> closed right after
    // its name.
    QTest::newRow("pre-with-attributes-no-warning")
        << QByteArray("<pre class=\"x\">\r\ny\r\n") << false << false << int(NoWarning) << "out.htm"
        << QByteArray("<pre class=\"x\">\r\ny\r\n") << QByteArray("<pre class=\"x\">y\r\n")
        << "Changes made: 2";

    // With replacement on, the result goes into the source and out.htm must not appear, which the
    // null array stands for.
    QTest::newRow("replace-source") << abc << true << false << int(NoWarning) << QString()
                                    << QByteArray("abc\r\n") << QByteArray() << "Changes made: 3";
    QTest::newRow("replace-source-pre-no") << pre << true << false << int(AnswerNo) << QString()
                                           << pre << QByteArray() << "Changes made: 4";
    // Two blanks stand before the x: one replaces the break after <pre>, the other was in the
    // source line.
    QTest::newRow("replace-source-pre-yes")
        << pre << true << true << int(AnswerYes) << QString()
        << QByteArray("<html> <pre>  x </pre> \r\n") << QByteArray() << "Changes made: 4";
    QTest::newRow("save-cancelled-writes-nothing") << abc << false << false << int(NoWarning) << ""
                                                   << abc << QByteArray() << "Changes made: 3";
}

void TestLeanpageForm::optimize()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, replace);
    QFETCH(bool, space);
    QFETCH(int, warning);
    QFETCH(QString, saveAs);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, written);
    QFETCH(QString, caption);

    const QString src = path(QStringLiteral("page.htm"));
    const QString out = path(QStringLiteral("out.htm"));
    QVERIFY(testenv::writeAll(src, source));
    ScriptedDialogs dialogs;
    // The open dialog takes the first name and the save dialog the second, so the source has to be
    // queued first. An empty name means Cancel. In the row that answers No without replacement,
    // the second name is simply left over.
    dialogs.files << src;
    if (!replace)
        dialogs.files << (saveAs.isEmpty() ? QString() : path(saveAs));
    if (warning != NoWarning)
        dialogs.answers << (warning == AnswerYes ? Dialogs::Answer::Yes : Dialogs::Answer::No);

    leanpage::Form1 form(dialogs);
    form.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(replace);
    form.findChild<QCheckBox *>(QStringLiteral("Check2"))->setChecked(space);
    click(form, "Command1");

    QCOMPARE(bytesOf(src), after);
    // Tells a missing out.htm from an empty one, which the comparison of bytes below cannot do.
    QCOMPARE(QFileInfo::exists(out), !written.isNull());
    QCOMPARE(bytesOf(out), written);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label1"))->text(), caption);

    QCOMPARE(dialogs.count(Kind::OpenFile), 1);
    QCOMPARE(dialogs.count(Kind::Message), warning == NoWarning ? 0 : 1);
    if (warning != NoWarning) {
        const auto *m = firstAsked(dialogs, Kind::Message);
        // The first comparison ties the dialog to preWarning(), the second pins the wording
        // itself; without it a changed text would pass unnoticed.
        QCOMPARE(m->text, leanpage::preWarning());
        QCOMPARE(
            m->text,
            QStringLiteral(
                "Warning! The selected document contains <pre> tag. If you will optimize the "
                "document, the information beetween <pre> and </pre> may be distorted. Do you want "
                "to proceed?"));
        QCOMPARE(m->title, QStringLiteral("Warning!"));
        QCOMPARE(m->buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(m->icon, Dialogs::Icon::None);
    }
    // The save dialog is due when the source is not replaced and the run was not ended by a No.
    const bool saveAsked = !replace && warning != AnswerNo;
    QCOMPARE(dialogs.count(Kind::SaveFile), saveAsked ? 1 : 0);
    if (saveAsked)
        QCOMPARE(firstAsked(dialogs, Kind::SaveFile)->file.startName, src);
    QVERIFY(!form.isRunning());
}

// Two runs on one window: the first opens page.htm and saves as saved.css, the second is cancelled
// at its open dialog. That makes three dialogs, whose settings are compared together.
void TestLeanpageForm::dialogSettings()
{
    const QString src = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(src, "x\r\n"));
    ScriptedDialogs dialogs;
    dialogs.files << src << path(QStringLiteral("saved.css")) << QString();
    leanpage::Form1 form(dialogs);
    click(form, "Command1");
    click(form, "Command1");
    QCOMPARE(dialogs.asked.size(), 3);
    const QStringList filters{QStringLiteral("HTML Files (*.htm *.html)"),
                              QStringLiteral("CSS files (*.css)"), QStringLiteral("All files (*)")};
    for (const auto &a : dialogs.asked) {
        QCOMPARE(a.file.filters, filters);
        // Holds for the save dialog as well, since the loop covers both kinds.
        QVERIFY(a.file.fileMustExist);
        QVERIFY(a.file.hideReadOnly);
        QVERIFY(!a.file.confirmOverwrite);
    }
    QCOMPARE(dialogs.asked.at(0).kind, Kind::OpenFile);
    QCOMPARE(dialogs.asked.at(0).file.startName, QString());
    QCOMPARE(dialogs.asked.at(1).kind, Kind::SaveFile);
    QCOMPARE(dialogs.asked.at(1).file.startName, src);
    // One dialog serves both: the next open proposes the name saved last.
    QCOMPARE(dialogs.asked.at(2).kind, Kind::OpenFile);
    QCOMPARE(dialogs.asked.at(2).file.startName, path(QStringLiteral("saved.css")));
    QCOMPARE(bytesOf(path(QStringLiteral("saved.css"))), QByteArray("x\r\n"));
}

// Three clicks on the same window, with replacement on so that no save dialog comes up: a full
// run, a cancelled one and one on an empty file.
void TestLeanpageForm::openCancelledKeepsCaptionAndFiles()
{
    const QString src = path(QStringLiteral("page.htm"));
    const QString empty = path(QStringLiteral("empty.htm"));
    QVERIFY(testenv::writeAll(src, "a\r\nb\r\nc\r\n"));
    QVERIFY(testenv::writeAll(empty, ""));
    ScriptedDialogs dialogs;
    leanpage::Form1 form(dialogs);
    auto *counter = form.findChild<QLabel *>(QStringLiteral("Label1"));
    form.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);

    // A single name is queued, so the second click finds the queue empty, which counts as Cancel.
    dialogs.files << src;
    click(form, "Command1");
    QCOMPARE(counter->text(), QStringLiteral("Changes made: 3"));

    click(form, "Command1"); // the open dialog answers Cancel
    QCOMPARE(counter->text(), QStringLiteral("Changes made: 3"));
    QCOMPARE(bytesOf(src), QByteArray("abc\r\n"));
    QCOMPARE(dialogs.count(Kind::OpenFile), 2);
    QCOMPARE(dialogs.count(Kind::SaveFile), 0);

    // The counter is not reset by a run: an empty file leaves the last caption.
    dialogs.files << empty;
    click(form, "Command1");
    QCOMPARE(counter->text(), QStringLiteral("Changes made: 3"));
    QCOMPARE(bytesOf(empty), QByteArray("\r\n"));
}

void TestLeanpageForm::unreadableSourceDoesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing-file") << "missing";
    QTest::newRow("folder") << "folder";
    // A plain open for reading blocks on a fifo that has no writer, so a form that opened it that
    // way would hang here instead of failing.
    QTest::newRow("fifo") << "fifo";
}

// The row for the missing file creates nothing. A save name is queued although it should stay
// unused: a run that wrongly went on would then leave out.htm behind and be noticed.
void TestLeanpageForm::unreadableSourceDoesNothing()
{
    QFETCH(QString, kind);
    const QString src = path(QStringLiteral("source"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(src));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(src).constData(), 0600), 0);
    ScriptedDialogs dialogs;
    dialogs.files << src << path(QStringLiteral("out.htm"));
    leanpage::Form1 form(dialogs);
    click(form, "Command1");
    // The open dialog is the only one asked, so the run ends without a message too.
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("out.htm"))));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Changes made:"));
    QVERIFY(!form.isRunning());
}

void TestLeanpageForm::failedWriteIsSaidAndKeepsSource_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder-missing") << "no-such-folder/out.htm";
    QTest::newRow("target-is-a-folder") << "folder";
}

// Both rows fail at the write, after the source was read: the caption shows 2 while the source
// keeps its bytes.
void TestLeanpageForm::failedWriteIsSaidAndKeepsSource()
{
    QFETCH(QString, target);
    QVERIFY(QDir().mkpath(path(QStringLiteral("folder"))));
    const QString src = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(src, "a\r\nb\r\n"));
    ScriptedDialogs dialogs;
    dialogs.files << src << path(target);
    leanpage::Form1 form(dialogs);
    click(form, "Command1");
    QCOMPARE(dialogs.messages().size(), 1);
    // Compares the text up to the reason for the failure, which is left open.
    QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("Could not save ") + path(target)
                                                  + QStringLiteral(": ")));
    QCOMPARE(dialogs.asked.last().icon, Dialogs::Icon::Warning);
    QCOMPARE(bytesOf(src), QByteArray("a\r\nb\r\n"));
    // Fits both rows: the target is either absent or still a folder.
    QVERIFY(!QFileInfo(path(target)).isFile());
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Changes made: 2"));
    // Hidden files are listed too, so a leftover partial file with a dot name would show up. The
    // folder made above is filtered out.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("page.htm")});
}

void TestLeanpageForm::secondOptimizeDuringRunHasNoEffect()
{
    const QString src = path(QStringLiteral("page.htm"));
    const QString other = path(QStringLiteral("other.htm"));
    const QString out = path(QStringLiteral("out.htm"));
    QVERIFY(testenv::writeAll(src, "a\r\nb\r\nc\r\nd\r\n"));
    QVERIFY(testenv::writeAll(other, "x\r\ny\r\n"));
    ScriptedDialogs dialogs;
    // In the order they are used: the first run's source, the name chosen by the click in mid-run,
    // then the first run's save name.
    dialogs.files << src << other << out;
    leanpage::Form1 form(dialogs);
    form.setYieldInterval(0);
    bool clickedDuringRun = false;
    // Nothing in this test handles events on its own, so the timer can fire only while the run
    // below handles them. The flag proves that it did, as otherwise the test would pass without a
    // second click.
    QTimer::singleShot(0, &form, [&] {
        clickedDuringRun = form.isRunning();
        click(form, "Command1");
    });
    click(form, "Command1");

    QVERIFY(clickedDuringRun);
    // The second click still gets as far as its open dialog; the name chosen there is dropped,
    // with no save dialog and no change to that file.
    QCOMPARE(dialogs.count(Kind::OpenFile), 2);
    QCOMPARE(dialogs.count(Kind::SaveFile), 1);
    // The save dialog proposes the first run's source, not the name chosen meanwhile.
    QCOMPARE(firstAsked(dialogs, Kind::SaveFile)->file.startName, src);
    QCOMPARE(bytesOf(out), QByteArray("abcd\r\n"));
    QCOMPARE(bytesOf(other), QByteArray("x\r\ny\r\n"));
    QCOMPARE(bytesOf(src), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Changes made: 4"));
    QVERIFY(!form.isRunning());
}

void TestLeanpageForm::closingDuringRunWritesNothing()
{
    const QString src = path(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(src, "a\r\nb\r\nc\r\n"));
    ScriptedDialogs dialogs;
    dialogs.files << src;
    leanpage::Form1 form(dialogs);
    form.show();
    // With replacement on, a run that went on to its end would turn the source into "abc" and
    // CRLF, so unchanged bytes prove it was abandoned.
    form.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
    form.setYieldInterval(0);
    QTimer::singleShot(0, &form, [&] { form.close(); });
    click(form, "Command1");
    QCOMPARE(bytesOf(src), QByteArray("a\r\nb\r\nc\r\n"));
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(!form.isRunning());

    // Shown again, the window runs as before.
    form.show();
    dialogs.files << src;
    click(form, "Command1");
    // Also shows that the closed run left no state behind that would block a new one.
    QCOMPARE(bytesOf(src), QByteArray("abc\r\n"));
}

void TestLeanpageForm::counterRepaintedDuringRun()
{
    const QString src = path(QStringLiteral("page.htm"));
    QByteArray many;
    // Enough lines for the timer to catch the counter on its way.
    for (int i = 0; i < 2000; ++i)
        many += "<p>line</p>\r\n";
    QVERIFY(testenv::writeAll(src, many));
    ScriptedDialogs dialogs;
    dialogs.files << src << path(QStringLiteral("out.htm"));
    leanpage::Form1 form(dialogs);
    form.setYieldInterval(0);
    auto *counter = form.findChild<QLabel *>(QStringLiteral("Label1"));
    QStringList seen;
    QTimer watch;
    watch.setInterval(0);
    // Fires whenever the run handles events and notes the caption of that moment; the same caption
    // may be noted repeatedly.
    connect(&watch, &QTimer::timeout, &form, [&] { seen << counter->text(); });
    watch.start();
    click(form, "Command1");
    watch.stop();
    QCOMPARE(counter->text(), QStringLiteral("Changes made: 2000"));
    // While reading, the counter showed counts between the first and the last line.
    bool between = false;
    for (const QString &c : std::as_const(seen)) {
        // The starting caption lacks the blank after the colon, so nothing is left past the prefix
        // and toInt() gives 0, which the test below excludes along with the final 2000.
        const int n = c.mid(QStringLiteral("Changes made: ").size()).toInt();
        between |= n > 0 && n < 2000;
    }
    // On failure, shows the first five captions noted.
    QVERIFY2(between, qPrintable(seen.mid(0, 5).join(QLatin1Char('|'))));
    QByteArray joined = many;
    joined.replace("\r\n", "");
    QCOMPARE(bytesOf(path(QStringLiteral("out.htm"))), joined + "\r\n");
}

QTEST_MAIN(TestLeanpageForm)
#include "test_form1.moc"
