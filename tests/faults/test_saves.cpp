// Every kind of save against a full disk, a target that is a directory, and a path with
// blanks, quotes and non-Latin letters: the editor's Save, the colour wizard's Save,
// Stylewright's Save and Leanpage's write.
#include "faultsupport.h"

#include "documents/documents.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/codepage.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/textfile.h"
#include "leanpage/form1.h"
#include "stylewright/form1.h"
#include "swatchly/form2.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using Answer = Dialogs::Answer;

namespace {

enum class Saver { Editor, Wizard, Stylewright, LeanpageReplace, LeanpageNewTarget };

// The old file's bytes: more than the full-disk limit below, so a failed write shows.
QByteArray oldBytes()
{
    QByteArray b;
    for (int i = 0; i < 200; ++i)
        b += "old line " + QByteArray::number(i) + " \xE0\xE1\xE2\r\n";
    return b;
}

// What the save writes: well past the full-disk limit.
QString newText()
{
    QString t;
    for (int i = 0; i < 400; ++i)
        t += QStringLiteral("new line %1 \u0430\u0431\u0432\r\n").arg(i);
    return t;
}

constexpr rlim_t kFullDiskAt = 64;

QString describe(const ScriptedDialogs &d)
{
    return d.messages().join(QStringLiteral(" | "));
}

/** After `before` other messages: nothing more when the save worked, else one message that
 *  names the file and the reason, with a warning icon. */
void checkFailureSaid(faults::Checks &c, const ScriptedDialogs &d, int before,
                      const QString &target, bool expectOk)
{
    const QStringList shown = d.messages();
    if (expectOk) {
        c.check(shown.size() == before, QStringLiteral("messages: ") + describe(d));
        return;
    }
    c.check(shown.size() == before + 1
                && shown.last().startsWith(QStringLiteral("Could not save %1: ").arg(target))
                && d.asked.last().icon == Dialogs::Icon::Warning,
            QStringLiteral("messages: ") + describe(d));
}

/**
 * Runs one save of the given kind onto target (source is Leanpage's input for the
 * new-target case) and checks what the user sees in the program: the text kept, the
 * messages shown. Returns what failed, or an empty string.
 */
QString saveAndCheck(Saver saver, const QString &target, const QString &source, bool expectOk)
{
    faults::Checks c;
    ScriptedDialogs dialogs;
    const QString text = newText();
    switch (saver) {
    case Saver::Editor: {
        SettingsStore store;
        Editor editor(dialogs, store, QFileInfo(target).absolutePath());
        dialogs.files.enqueue(target);
        editor.documents()->OpenDocument();
        editor.main()->txtMain->SetText(text);
        const bool ok = editor.documents()->SaveDocument();
        c.check(ok == expectOk, QStringLiteral("SaveDocument returned %1").arg(ok));
        c.check(editor.main()->text_is_changed == !expectOk,
                QStringLiteral("text_is_changed is %1").arg(editor.main()->text_is_changed));
        c.check(editor.main()->txtMain->Text() == text, QStringLiteral("the text changed"));
        c.check(editor.documents()->lastWriteFailed() == !expectOk,
                QStringLiteral("lastWriteFailed is wrong"));
        checkFailureSaid(c, dialogs, 0, target, expectOk);
        break;
    }
    case Saver::Wizard: {
        Form2 form(dialogs);
        form.findChild<QLineEdit *>(QStringLiteral("Text1"))
            ->setText(text.left(600).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
        const QString page = form.pageText();
        dialogs.files.enqueue(target);
        dialogs.answers.enqueue(Answer::Yes); // replace the existing file
        form.findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
        c.check(form.pageText() == page, QStringLiteral("the page changed"));
        // Every target here exists: the replace question, then a failed write's message.
        c.check(!dialogs.messages().isEmpty()
                    && dialogs.messages().first().contains(QStringLiteral("already exists")),
                QStringLiteral("messages: ") + describe(dialogs));
        checkFailureSaid(c, dialogs, 1, target, expectOk);
        break;
    }
    case Saver::Stylewright: {
        stylewright::Form1 form(dialogs, {QStringLiteral("Arial")});
        auto *area = form.findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
        area->setPlainText(QString(text).remove(QLatin1Char('\r')));
        const QString before = form.txtMainText();
        dialogs.files.enqueue(target);
        form.Command1_Click();
        c.check(form.txtMainText() == before, QStringLiteral("the text area changed"));
        if (expectOk) {
            c.check(dialogs.messages().isEmpty(), QStringLiteral("messages: ") + describe(dialogs));
        } else {
            // A failed save names the file.
            c.check(dialogs.messages().size() == 1
                        && dialogs.messages().first().contains(QStringLiteral("was not saved")),
                    QStringLiteral("messages: ") + describe(dialogs));
        }
        break;
    }
    case Saver::LeanpageReplace:
    case Saver::LeanpageNewTarget: {
        leanpage::Form1 form(dialogs);
        form.setYieldInterval(1000);
        const bool replace = saver == Saver::LeanpageReplace;
        form.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(replace);
        dialogs.files.enqueue(replace ? target : source);
        if (!replace)
            dialogs.files.enqueue(target);
        form.Command1_Click();
        c.check(!form.isRunning(), QStringLiteral("still running"));
        // A folder as the source is not read, so nothing is written and nothing is said.
        if (replace && QFileInfo(target).isDir())
            c.check(dialogs.messages().isEmpty(), QStringLiteral("messages: ") + describe(dialogs));
        else
            checkFailureSaid(c, dialogs, 0, target, expectOk);
        break;
    }
    }
    return c.report();
}

} // namespace

Q_DECLARE_METATYPE(Saver)

class TestSaves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void writerOnFullDiskKeepsOldFile_data();
    void writerOnFullDiskKeepsOldFile();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void directoryTargetIsLeftAlone_data();
    void directoryTargetIsLeftAlone();
    void oddPathRoundTrip_data();
    void oddPathRoundTrip();
    void oddPathInRecentList();

private:
    void addSaverRows();
    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSaves::initTestCase()
{
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestSaves::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSaves::addSaverRows()
{
    QTest::addColumn<Saver>("saver");
    QTest::newRow("editor-save") << Saver::Editor;
    QTest::newRow("swatchly-wizard-save") << Saver::Wizard;
    QTest::newRow("stylewright-save") << Saver::Stylewright;
    QTest::newRow("leanpage-replace-source") << Saver::LeanpageReplace;
    QTest::newRow("leanpage-new-target") << Saver::LeanpageNewTarget;
}

void TestSaves::writerOnFullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    // Below the write buffer the bytes reach the disk only when the file is closed.
    QTest::newRow("small-write-buffered") << 1000;
    QTest::newRow("large-write-direct") << 100000;
}

void TestSaves::writerOnFullDiskKeepsOldFile()
{
    // The one writer all programs use, on its own.
    QFETCH(int, size);
    const QString target = m_dir->filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(target, oldBytes()));
    const faults::ChildResult r = faults::runInChild(
        [&] {
            const textfile::WriteResult w = textfile::writeBytes(target, QByteArray(size, 'n'));
            return w.ok ? QStringLiteral("writeBytes reported success") : QString();
        },
        kFullDiskAt);
    QVERIFY2(r.ok, qPrintable(r.report));
    QCOMPARE(testenv::readAll(target), oldBytes());
    QCOMPARE(faults::entries(m_dir->path()), QStringList{QStringLiteral("page.htm")});
}

void TestSaves::fullDiskKeepsOldFile_data()
{
    addSaverRows();
}

void TestSaves::fullDiskKeepsOldFile()
{
    QFETCH(Saver, saver);
    const QString target = m_dir->filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(target, oldBytes()));
    // Leanpage's source for a new target: its lines are what the write would join.
    const QString source = m_dir->filePath(QStringLiteral("source.htm"));
    QVERIFY(testenv::writeAll(source, CodePage::system().encode(newText())));
    const QStringList before = faults::entries(m_dir->path());

    const faults::ChildResult r =
        faults::runInChild([&] { return saveAndCheck(saver, target, source, false); }, kFullDiskAt);
    QVERIFY2(r.ok, qPrintable(r.report));
    QCOMPARE(testenv::readAll(target), oldBytes());
    // No half-written temporary file stays behind.
    QCOMPARE(faults::entries(m_dir->path()), before);
}

void TestSaves::directoryTargetIsLeftAlone_data()
{
    addSaverRows();
}

void TestSaves::directoryTargetIsLeftAlone()
{
    QFETCH(Saver, saver);
    const QString target = m_dir->filePath(QStringLiteral("page.htm"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(testenv::writeAll(target + QStringLiteral("/inside.txt"), "inside"));
    const QString source = m_dir->filePath(QStringLiteral("source.htm"));
    QVERIFY(testenv::writeAll(source, "<p>a</p>\r\n<p>b</p>\r\n"));
    const QStringList before = faults::entries(m_dir->path());

    const faults::ChildResult r = faults::runInChild(
        [&] { return saveAndCheck(saver, target, source, false); });
    QVERIFY2(r.ok, qPrintable(r.report));
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(faults::entries(target), QStringList{QStringLiteral("inside.txt")});
    QCOMPARE(testenv::readAll(target + QStringLiteral("/inside.txt")), QByteArray("inside"));
    QCOMPARE(faults::entries(m_dir->path()), before);
    QCOMPARE(testenv::readAll(source), QByteArray("<p>a</p>\r\n<p>b</p>\r\n"));
}

void TestSaves::oddPathRoundTrip_data()
{
    addSaverRows();
}

void TestSaves::oddPathRoundTrip()
{
    QFETCH(Saver, saver);
    // Blanks, both quotes, a comma, a semicolon, a hash, Cyrillic and Greek letters.
    const QString folder = m_dir->filePath(
        QStringLiteral("\u041C\u043E\u0438 \"\u0441\u0430\u0439\u0442\u044B\" it's"));
    QVERIFY(QDir().mkpath(folder));
    const QString target =
        folder
        + QStringLiteral(
            "/\u0441\u0442\u0440\u0430\u043D\u0438\u0446\u0430 \u03B1\u03B2, x;y #1 'q' \"z\".htm");
    const QByteArray old = "<p>\xEF\xF0\xE8\xE2\xE5\xF2</p>\r\n<p>two</p>";
    QVERIFY(testenv::writeAll(target, old));
    const QString source = folder
                         + QStringLiteral(
                               "/\u0438\u0441\u0445\u043E\u0434\u043D\u0438\u043A \"\u03C3\".css");
    QVERIFY(testenv::writeAll(source, old));

    const faults::ChildResult r = faults::runInChild(
        [&] { return saveAndCheck(saver, target, source, true); });
    QVERIFY2(r.ok, qPrintable(r.report));
    const QString text = newText();
    const CodePage &page = CodePage::system();
    QByteArray expected;
    switch (saver) {
    case Saver::Editor:
        // The text ends in CR LF already: the save adds no second break.
        expected = page.encode(text);
        break;
    case Saver::Wizard: {
        ScriptedDialogs d;
        Form2 form(d);
        form.findChild<QLineEdit *>(QStringLiteral("Text1"))
            ->setText(text.left(600).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
        expected = page.encode(form.pageText()) + "\r\n";
        break;
    }
    case Saver::Stylewright:
        expected = "/* GENERATED BY STYLEWRIGHT */\r\n" + page.encode(text) + "\r\n";
        break;
    case Saver::LeanpageReplace:
    case Saver::LeanpageNewTarget:
        expected = "<p>\xEF\xF0\xE8\xE2\xE5\xF2</p><p>two</p>\r\n";
        break;
    }
    QCOMPARE(testenv::readAll(target), expected);
    if (saver != Saver::LeanpageReplace)
        QCOMPARE(testenv::readAll(source), old);
}

void TestSaves::oddPathInRecentList()
{
    // The path comes back from the settings store exactly, and opens again.
    const QString target = m_dir->filePath(
        QStringLiteral("\u0441\u0430\u0439\u0442 \"a,b\"; #c = d\\e 'f'.htm"));
    QVERIFY(testenv::writeAll(target, "<b>x</b>"));
    {
        ScriptedDialogs dialogs;
        SettingsStore store;
        Editor editor(dialogs, store, m_dir->path());
        dialogs.files.enqueue(target);
        editor.documents()->OpenDocument();
        QCOMPARE(editor.main()->txtMain->Text(), QStringLiteral("<b>x</b>"));
        editor.main()->close();
    }
    ScriptedDialogs dialogs;
    SettingsStore store;
    Editor editor(dialogs, store, m_dir->path());
    editor.LoadApplication(QString());
    QAction *first = editor.main()->findChild<QAction *>(QStringLiteral("mnuFileRecent0"));
    QVERIFY(first);
    QCOMPARE(first->data().toString(), target);
    first->trigger();
    QCOMPARE(editor.main()->txtMain->Text(), QStringLiteral("<b>x</b>"));
    QCOMPARE(editor.documents()->fileName(), target);
    QVERIFY(editor.documents()->SaveDocument());
    QCOMPARE(testenv::readAll(target), QByteArray("<b>x</b>\r\n"));
    editor.main()->close();
}

QTEST_MAIN(TestSaves)
#include "test_saves.moc"
