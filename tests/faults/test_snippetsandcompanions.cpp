// Snipforge over a snippet folder with something unreadable in place of a file, and the
// editor's companion launcher with a companion file that cannot be run.
#include "faultsupport.h"

#include "preview/launcher.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "snipforge/form1.h"
#include "snipforge/snippetlibrary.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

// Each test builds its own files under m_dir, which init renews, so no row sees what an earlier
// one left behind. The two snippet tests open their window inside runInChild and read the outcome
// from the returned result, while the companion test runs the editor in this process with scripted
// dialogs.
class TestSnippetsAndCompanions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void unreadableSnippetFile_data();
    void unreadableSnippetFile();
    void hugeFirstLineIsShownCut();
    void companionCannotRun_data();
    void companionCannotRun();

private:
    // Lives as long as the test object, so the folder handed to isolateSettings once at the start
    // still exists during the last test.
    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSnippetsAndCompanions::initTestCase()
{
    // Drops a value inherited from the shell, so the outcome does not depend on the environment
    // the tests are started from.
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestSnippetsAndCompanions::init()
{
    // QtTest calls init before each data row too, not just before each function. The assignment
    // destroys the previous QTemporaryDir, which deletes its folder with the FIFOs and links in
    // it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Three snippets are written for each row. When snippet 2 cannot be read, one entry is expected
// and not two, because the listing ends at the first number that fails even though 3 is intact.
// When only 2.cmt is bad, all three stay listed and the second comment comes back empty.
void TestSnippetsAndCompanions::unreadableSnippetFile_data()
{
    QTest::addColumn<QString>("name"); // the file replaced
    QTest::addColumn<QString>("becomes");
    QTest::addColumn<int>("entries");     // entries listed
    QTest::addColumn<QString>("comment"); // the second entry's comment, when listed
    QTest::newRow("snippet-is-fifo") << "2"
                                     << "fifo" << 1 << QString();
    QTest::newRow("snippet-is-directory") << "2"
                                          << "directory" << 1 << QString();
    QTest::newRow("snippet-is-dangling-link") << "2"
                                              << "link" << 1 << QString();
    QTest::newRow("snippet-is-link-to-fifo") << "2"
                                             << "link-to-fifo" << 1 << QString();
    QTest::newRow("comment-is-fifo") << "2.cmt"
                                     << "fifo" << 3 << QString();
    QTest::newRow("comment-is-directory") << "2.cmt"
                                          << "directory" << 3 << QString();
    // The control row: an empty name skips the replacement, so it shows that the expectations hold
    // for a healthy folder and that the comment is really read.
    QTest::newRow("untouched") << ""
                               << "" << 3 << "second comment";
}

// Writes a healthy folder first, then swaps one file for the row's obstacle, and finally lets a
// child process open the form on it. The same steps serve both the snippet rows and the comment
// rows.
void TestSnippetsAndCompanions::unreadableSnippetFile()
{
    QFETCH(QString, name);
    QFETCH(QString, becomes);
    QFETCH(int, entries);
    QFETCH(QString, comment);
    const QString codes = m_dir->filePath(QStringLiteral("codes"));
    QVERIFY(QDir().mkpath(codes));
    for (int n = 1; n <= 3; ++n) {
        // The first line is the title, the second is a line that must not turn up in the code, and
        // the rest is the code. Snippet 2 therefore has to give "Title 2" and "<p>2</p>\r\n".
        const QByteArray num = QByteArray::number(n);
        QVERIFY(testenv::writeAll(codes + QLatin1Char('/') + QString::number(n),
                                  "Title " + num + "\r\nbody\r\n<p>" + num + "</p>\r\n"));
    }
    QVERIFY(testenv::writeAll(codes + QStringLiteral("/2.cmt"), "second comment\r\n"));
    if (!name.isEmpty()) {
        const QString p = codes + QLatin1Char('/') + name;
        // The name has to be free first: mkfifo, mkdir and the link call all fail on an existing
        // path.
        QVERIFY(QFile::remove(p));
        const QByteArray native = QFile::encodeName(p);
        if (becomes == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(native.constData(), 0600) == 0);
        } else if (becomes == QLatin1String("directory")) {
            QVERIFY(QDir().mkdir(p));
        } else if (becomes == QLatin1String("link")) {
            // Nothing creates "nowhere", so the link exists in the folder but opening it fails.
            QVERIFY(QFile::link(codes + QStringLiteral("/nowhere"), p));
        } else if (becomes == QLatin1String("link-to-fifo")) {
            // The pipe sits beside the codes folder, not in it, so that the link is the only odd
            // thing the library meets there.
            const QString fifo = m_dir->filePath(QStringLiteral("pipe"));
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
            QVERIFY(QFile::link(fifo, p));
        }
    }

    // A FIFO that blocked the reader would hang the program: a watchdog ends the child.
    const faults::ChildResult r = faults::runInChild(
        [&] {
            // Checks in the child are collected in c, and its report is the lambda's return value;
            // the parent then turns the result into a test failure.
            faults::Checks c;
            snipforge::Form1 form(codes);
            form.show();
            auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
            // A failed check does not leave the lambda, so the null test after it is still needed
            // before list is used.
            c.check(list != nullptr, QStringLiteral("no List1"));
            if (!list)
                return c.report();
            c.check(list->count() == entries,
                    QStringLiteral("%1 entries listed").arg(list->count()));
            // Rows count from 0 and snippet files from 1, so row 0 must show "Title 1".
            for (int i = 0; i < list->count(); ++i)
                c.check(list->item(i)->text() == QStringLiteral("Title %1").arg(i + 1),
                        QStringLiteral("entry %1 is %2").arg(i).arg(list->item(i)->text()));
            // Rows that expect a single entry have no second one to choose, so they stop at the
            // list checks.
            if (entries >= 2) {
                list->setCurrentRow(1);
                // The handler runs on snippet 2, where a bad comment file would make itself felt.
                // The checks below read a freshly loaded library, not the form's own fields.
                form.List1_Click();
                const snippets::Library lib = snippets::loadLibrary(codes);
                c.check(lib.entries.value(1).comment == comment,
                        QStringLiteral("comment is ") + lib.entries.value(1).comment);
                c.check(lib.entries.value(1).code == QStringLiteral("<p>2</p>\r\n"),
                        QStringLiteral("code is ") + lib.entries.value(1).code);
            }
            return c.report();
        },
        faults::kNoLimit, 20000);
    QVERIFY2(r.ok, qPrintable(r.report));
}

void TestSnippetsAndCompanions::hugeFirstLineIsShownCut()
{
    // A 150 MB title line: written in pieces, so the test itself never holds it whole.
    const QString codes = m_dir->path();
    {
        // The 150 pieces of 1,048,576 bytes make 157,286,400 bytes with no line break, so they
        // form one line. The enclosing block closes the file, which flushes it before the child
        // opens it.
        QFile f(snippets::snippetPath(codes, 1));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray piece(1 << 20, 'w');
        for (int i = 0; i < 150; ++i)
            QVERIFY(f.write(piece) == piece.size());
        QVERIFY(f.write("\r\n<body>\r\n<p>code</p>\r\n") > 0);
    }
    // An ordinary neighbour, which shows that the huge title neither ends the listing nor spoils
    // the next entry.
    QVERIFY(testenv::writeAll(snippets::snippetPath(codes, 2), "Second\r\n<body>\r\nb\r\n"));
    // A crash in the text layout would take the test down: the window lives in a child.
    const faults::ChildResult r = faults::runInChild(
        [&] {
            faults::Checks c;
            snipforge::Form1 form(codes);
            form.show();
            auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
            c.check(list && list->count() == 2, QStringLiteral("not two entries"));
            if (!list || list->count() != 2)
                return c.report();
            // Painted, as on the screen.
            form.grab();
            QCoreApplication::processEvents();
            // The length bound alone would also accept an empty title, so the next check requires
            // that the start of the line survives.
            c.check(list->item(0)->text().size() <= 1001,
                    QStringLiteral("title shown %1 long").arg(list->item(0)->text().size()));
            c.check(list->item(0)->text().startsWith(QStringLiteral("www")),
                    QStringLiteral("title lost"));
            c.check(list->item(1)->text() == QStringLiteral("Second"),
                    QStringLiteral("second title"));
            // No row is chosen by the test before this call, yet the code of the first snippet is
            // expected: the form must offer it from the start, and cutting the title must not
            // affect the code.
            form.Command1_Click();
            // Only 40 characters go into the report, since a wrong copy could be the whole huge
            // line.
            c.check(QGuiApplication::clipboard()->text() == QStringLiteral("<p>code</p>\r\n"),
                    QStringLiteral("copied ") + QGuiApplication::clipboard()->text().left(40));
            return c.report();
        },
        faults::kNoLimit, 120000);
    QVERIFY2(r.ok, qPrintable(r.report));
}

// The expected words come from strerror at run time, so they follow the system's wording. On
// Linux, execve itself answers EACCES for a directory, so the EISDIR row asks for a more exact
// reason than the bare call gives. The garbage row leaves the description empty because its
// wording is not fixed here.
void TestSnippetsAndCompanions::companionCannotRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("description"); // the system's words in the message
    QTest::newRow("not-executable") << "plain" << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("missing") << "missing" << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("a-directory") << "directory" << QString::fromLocal8Bit(std::strerror(EISDIR));
    QTest::newRow("executable-garbage") << "garbage" << QString();
}

// The "missing" kind has no branch below, as creating nothing is its setup. In the garbage bytes
// the literal is split after \x7F because a hex escape swallows every hex digit that follows, and
// E is one.
void TestSnippetsAndCompanions::companionCannotRun()
{
    QFETCH(QString, kind);
    QFETCH(QString, description);
    const QString appDir = m_dir->filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(appDir));
    const QString program = appDir + QStringLiteral("/swatchly");
    if (kind == QLatin1String("plain")) {
        QVERIFY(testenv::writeAll(program, "#!/bin/sh\nexit 0\n"));
        // Sets the mode outright, so that no execute bit remains whatever mode the file was
        // created with.
        QVERIFY(::chmod(QFile::encodeName(program).constData(), 0644) == 0);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(program));
    } else if (kind == QLatin1String("garbage")) {
        // Marked executable, but neither a program nor a script the system can start.
        QVERIFY(testenv::writeAll(program, QByteArray("\x7F"
                                                      "ELF\x01\x01\x01garbage")));
        // Without the execute bit this row would only repeat the "not-executable" case.
        QVERIFY(::chmod(QFile::encodeName(program).constData(), 0755) == 0);
    }

    // Declared before the editor so that both objects outlive it; locals are destroyed in reverse
    // order.
    ScriptedDialogs dialogs;
    SettingsStore store;
    Editor editor(dialogs, store, appDir);
    // The Tools item stays quiet.
    QAction *tools = editor.main()->findChild<QAction *>(QStringLiteral("mnuToolsSwatchly"));
    QVERIFY(tools);
    tools->trigger();
    QVERIFY2(dialogs.asked.isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('|'))));

    // The tools' button reports, in the launcher's words.
    QVERIFY(!editor.launcher()->StartCompanionOrReport(QStringLiteral("swatchly")));
    // The quiet attempt above left the list empty, so this one entry belongs to the second call.
    // The count is also checked before first(), which must not be used on an empty list.
    QCOMPARE(dialogs.asked.size(), 1);
    const ScriptedDialogs::Asked &a = dialogs.asked.first();
    QCOMPARE(a.kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(a.icon, Dialogs::Icon::Critical);
    QCOMPARE(a.buttons, Dialogs::Buttons::Ok);
    QVERIFY2(a.text.startsWith(QStringLiteral("Error: ")), qPrintable(a.text));
    QVERIFY2(a.text.endsWith(QStringLiteral(
                 "\r\nThe required program must be in the same directory as Tagloom")),
             qPrintable(a.text));
    // With known words the whole message must match. Otherwise it only has to be longer than the
    // message built from an empty description, which proves that some reason is given.
    if (!description.isEmpty())
        QCOMPARE(a.text, Launcher::failureMessage(description));
    else
        QVERIFY2(a.text.size() > int(Launcher::failureMessage(QString()).size()),
                 qPrintable(a.text));
    // The program goes on: the editor still works.
    QVERIFY(editor.main()->txtMain != nullptr);
}

QTEST_MAIN(TestSnippetsAndCompanions)
#include "test_snippetsandcompanions.moc"
