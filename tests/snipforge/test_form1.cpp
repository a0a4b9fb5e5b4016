/*
 * Drives the snippet window from outside: the tests write numbered snippet files into a temporary
 * folder, build a Form1 on it, find its widgets by object name and compare what they show or what
 * reaches the clipboard. The folder in m_dir is the shared state, and init() replaces it before a
 * test function or data row runs, so entries of one case cannot leak into the next. Files must be
 * written before the form is built, since the tests expect the list to be filled straight after
 * construction. The last test leaves that folder aside and checks the library in the source folder
 * through loadLibrary().
 */
#include "form1.h"
#include "snippetlibrary.h"

#include "support/testenv.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// QTest runs the private slots as tests, apart from init() and the _data functions. write() and
// text() stand outside that section so that they are not taken for tests.
class TestSnipforgeForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstEntryShownWithComment();
    void listClickShowsEntryAndDropsEdits();
    void copyPutsCodeBoxOnClipboard_data();
    void copyPutsCodeBoxOnClipboard();
    void longLinesAreShownCutAndCopiedWhole();
    void titleOnlyFirstFileSelectsNothing();
    void emptyFolderGivesEmptyWindow();
    void pictureToggledByDoubleClick();
    void shippedLibraryLoads();

private:
    // A null comment, the default, writes no .cmt file; an empty but non-null one would write an
    // empty file.
    void write(int n, const QByteArray &bytes, const QByteArray &comment = QByteArray());
    QString text(snipforge::Form1 &form, const char *box);
    // Owns the current test's folder. Assigning a new one in init() deletes the previous folder
    // with its files, so a path kept from an earlier test is dead.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSnipforgeForm::init()
{
    // A fresh folder for every test function.
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure in init() makes QTest skip the test function, so the tests need not check the
    // folder themselves.
    QVERIFY(m_dir->isValid());
}

// A failed QVERIFY in here records the failure but returns from this helper alone; the calling
// test runs on to its own checks.
void TestSnipforgeForm::write(int n, const QByteArray &bytes, const QByteArray &comment)
{
    QVERIFY(testenv::writeAll(snippets::snippetPath(m_dir->path(), n), bytes));
    if (!comment.isNull())
        QVERIFY(testenv::writeAll(snippets::snippetPath(m_dir->path(), n) + ".cmt", comment));
}

// Lines come back separated by \n, as toPlainText() gives them, which is why the expected strings
// use \n although the files hold CR LF. A box that is not found gives "<no Text1>" or the like, so
// the comparison fails with the name in its message instead of following a null pointer.
QString TestSnipforgeForm::text(snipforge::Form1 &form, const char *box)
{
    auto *edit = form.findChild<QPlainTextEdit *>(QLatin1String(box));
    return edit ? edit->toPlainText() : QStringLiteral("<no %1>").arg(QLatin1String(box));
}

void TestSnipforgeForm::firstEntryShownWithComment()
{
    write(1, "Table\r\n<body>\r\n<table>\r\n</table>\r\n", "One table\r\nnot this\r\n");
    write(2, "List\r\n<body>\r\n<ul></ul>\r\n", "A list");
    snipforge::Form1 form(m_dir->path());
    auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Table"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("List"));
    QCOMPARE(list->currentRow(), 0);
    // Current and selected are separate states in a QListWidget, so both are checked: a row can be
    // current without being highlighted.
    QVERIFY(list->item(0)->isSelected());
    QCOMPARE(text(form, "Text1"), QStringLiteral("<body>"));
    // The break after the last code line is kept, so the box text ends in \n.
    QCOMPARE(text(form, "Text2"), QStringLiteral("<table>\n</table>\n"));
    QCOMPARE(text(form, "Text3"), QStringLiteral("One table"));
}

void TestSnipforgeForm::listClickShowsEntryAndDropsEdits()
{
    write(1, "Bold\r\n<body>\r\n<b></b>\r\n", "bold");
    // This entry has no comment file, so moving to it from "bold" must clear Text3 rather than
    // leave the old comment standing.
    write(2, "Meta\r\n<head>\r\n<meta>\r\n");
    snipforge::Form1 form(m_dir->path());
    form.show();
    // The clicks below take their positions from visualItemRect(), which needs a list that has
    // been laid out, hence the wait for the window.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
    auto *code = form.findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    QVERIFY(list && code);

    // An edit lives in the box alone: choosing another entry throws it away, and coming back shows
    // the stored code.
    code->setPlainText(QStringLiteral("edited"));
    // Item views get their mouse events through the viewport, and visualItemRect() is in viewport
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(text(form, "Text1"), QStringLiteral("<head>"));
    QCOMPARE(text(form, "Text2"), QStringLiteral("<meta>\n"));
    QCOMPARE(text(form, "Text3"), QString());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(text(form, "Text2"), QStringLiteral("<b></b>\n"));
    QCOMPARE(text(form, "Text3"), QStringLiteral("bold"));

    // A click on the entry already selected shows its stored texts again.
    code->setPlainText(QStringLiteral("edited again"));
    // Row 0 is already current, so no change of row is signalled here. The stored text can come
    // back only if the click itself makes the form show the entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(text(form, "Text2"), QStringLiteral("<b></b>\n"));
}

void TestSnipforgeForm::copyPutsCodeBoxOnClipboard_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed"); // replaces the code box's text; null: no edit
    QTest::addColumn<QString>("clipboard");
    // The breaks go through two changes: CR LF in the file is \n in the box and CR LF again on the
    // clipboard.
    QTest::newRow("stored-code-with-crlf") << QByteArray("T\r\n<body>\r\na\r\nb\r\nc\r\n")
                                           << QString() << QStringLiteral("a\r\nb\r\nc\r\n");
    // Copy takes what the box holds and adds no final break: "x\ny" becomes "x\r\ny", although the
    // stored code ended in one.
    QTest::newRow("edited-code") << QByteArray("T\r\n<body>\r\na\r\n") << QStringLiteral("x\ny")
                                 << QStringLiteral("x\r\ny");
    QTest::newRow("empty-code") << QByteArray("T\r\n<body>\r\n") << QString() << QString();
    // toPlainText() turns U+00A0 into an ordinary space, so this row fails if Copy reads the box
    // that way. The literal is split after \xa0 because the hex escape would otherwise swallow the
    // b.
    QTest::newRow("no-break-space-survives") << QByteArray("T\r\n<body>\r\na\xa0"
                                                           "b\r\n")
                                             << QString() << QStringLiteral(u"a\u00a0b\r\n");
}

void TestSnipforgeForm::copyPutsCodeBoxOnClipboard()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QString, clipboard);
    write(1, file);
    snipforge::Form1 form(m_dir->path());
    auto *code = form.findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    auto *copy = form.findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(code && copy);
    QCOMPARE(copy->text(), QStringLiteral("Copy to clipboard"));
    // A null string means that the row makes no edit. Testing for empty instead would also skip a
    // row that wants to clear the box.
    if (!typed.isNull())
        code->setPlainText(typed);
    // The clipboard is filled first so that the "empty-code" row proves something: a button that
    // did nothing would leave "old clipboard" behind, not an empty text.
    QGuiApplication::clipboard()->setText(QStringLiteral("old clipboard"));
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestSnipforgeForm::longLinesAreShownCutAndCopiedWhole()
{
    const QByteArray longLine(5000, 'x');
    // A displayed line is cut after 1000 characters and gets an ellipsis, so 5000 characters show
    // as 1001.
    const QString shown = QString(1000, QLatin1Char('x')) + QChar(0x2026);
    // The title, the second line, one code line and the comment's first line are all too long, so
    // one entry tries the cut in each of the four places.
    write(1, longLine + "\r\n" + longLine + "\r\n<p>\r\n" + longLine + "\r\n</p>\r\n",
          longLine + "\r\nsecond\r\n");
    write(2, "Short\r\n<body>\r\nab\r\n");
    snipforge::Form1 form(m_dir->path());
    auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
    auto *code = form.findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    QVERIFY(list && code);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), shown);
    QCOMPARE(text(form, "Text1"), shown);
    QCOMPARE(text(form, "Text3"), shown);
    // The cut works line by line: the short <p> and </p> stay whole around the shortened line, and
    // the number of lines does not change.
    QCOMPARE(text(form, "Text2"), QStringLiteral("<p>\n") + shown + QStringLiteral("\n</p>\n"));
    // Copy takes the whole code, not what the box shows; the cut box takes no edits.
    QVERIFY(code->isReadOnly());
    // Old text on the clipboard keeps the comparison below from passing on something left there
    // earlier.
    QGuiApplication::clipboard()->setText(QStringLiteral("old clipboard"));
    form.Command1_Click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<p>\r\n")
                                                       + QString::fromLatin1(longLine)
                                                       + QStringLiteral("\r\n</p>\r\n"));
    // A code that fits is shown whole and editable again, and Copy takes the box.
    list->setCurrentRow(1);
    // The lock must come off when the row changes, or one cut entry would leave the box read-only
    // for the entries after it. The row is changed from code here, so this must work without a
    // mouse click.
    QVERIFY(!code->isReadOnly());
    code->setPlainText(QStringLiteral("edited"));
    form.Command1_Click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("edited"));
}

void TestSnipforgeForm::titleOnlyFirstFileSelectsNothing()
{
    // A file with a title and nothing more is listed but ends the loading, so the complete file 2
    // never gets a row. Its comment file is not read either.
    write(1, "Only a title\r\n", "never read");
    write(2, "Two\r\n<body>\r\n2\r\n");
    snipforge::Form1 form(m_dir->path());
    auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
    QVERIFY(list);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Only a title"));
    // The title is in the list, yet no row is current, so the three boxes stay empty until the
    // user picks something.
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(text(form, "Text1"), QString());
    QCOMPARE(text(form, "Text2"), QString());
    QCOMPARE(text(form, "Text3"), QString());
}

void TestSnipforgeForm::emptyFolderGivesEmptyWindow()
{
    // The parent folder was newly made for this test, so this path cannot exist. A missing folder
    // has to give a usable window with no entries.
    snipforge::Form1 form(m_dir->path() + QStringLiteral("/no-such-folder"));
    auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
    QVERIFY(list);
    QCOMPARE(list->count(), 0);
    QCOMPARE(text(form, "Text2"), QString());
    // Copy with an empty code box empties the clipboard and does not fail.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    form.Command1_Click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TestSnipforgeForm::pictureToggledByDoubleClick()
{
    write(1, "T\r\n<body>\r\ncode\r\n");
    snipforge::Form1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *dots = form.findChild<QLabel *>(QStringLiteral("Label3"));
    auto *picture = form.findChild<QLabel *>(QStringLiteral("Picture1"));
    auto *code = form.findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    QVERIFY(dots && picture && code);
    QCOMPARE(dots->text(), QStringLiteral(":::"));
    // QVERIFY has returned if any is null; the analyzer cannot see that.
    QVERIFY(picture->isHidden()); // NOLINT(clang-analyzer-core.CallAndMessage)
    // The size may differ by up to 4 pixels each way: widths from 115 to 123 and heights from 149
    // to 157 pass.
    const QSize size = picture->pixmap().size();
    QVERIFY2(qAbs(size.width() - 119) <= 4 && qAbs(size.height() - 153) <= 4,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));

    QTest::mouseDClick(dots, Qt::LeftButton);
    // isVisible() also requires the window to be on screen, which is why the form was shown first;
    // isHidden() looks at the label's own state.
    QVERIFY(picture->isVisible());
    // It lies over the code box's upper left part, on top of it.
    QCOMPARE(picture->geometry().topLeft(), code->geometry().topLeft());
    // childAt() gives the topmost visible child at a point, so a picture lying beneath the text
    // box would fail here even with the right position. The offset of 10 by 10 lies well inside
    // the picture's size checked above.
    QVERIFY(form.childAt(code->geometry().topLeft() + QPoint(10, 10)) == picture);
    QTest::mouseDClick(dots, Qt::LeftButton);
    QVERIFY(picture->isHidden());
}

void TestSnipforgeForm::shippedLibraryLoads()
{
    // The library that ships beside the programs: every file complete, every entry commented.
    const QString codes =
        QDir(qEnvironmentVariable("TAGLOOM_SOURCE_DIR")).filePath(QStringLiteral("data/codes"));
    // With TAGLOOM_SOURCE_DIR unset the path falls back to data/codes below the working directory.
    // If there is no file 1 there, the test is skipped and does not fail.
    if (!QFileInfo::exists(codes + QStringLiteral("/1")))
        QSKIP("the source folder's data/codes is not at hand");
    int files = 0;
    // Counts the unbroken run from 1, the way the loader numbers its files; a gap ends the count.
    while (QFileInfo::exists(snippets::snippetPath(codes, files + 1)))
        ++files;
    const snippets::Library lib = snippets::loadLibrary(codes);
    // Equal numbers mean that loading did not stop early: were file 5 of 30 a title alone, the
    // library would hold 5 entries and not 30.
    QCOMPARE(lib.entries.size(), files);
    // The upper bound also keeps the folder below the loader's limit of 100 entries, so that limit
    // cannot upset the comparison above.
    QVERIFY(files >= 25 && files <= 40);
    for (int n = 1; n <= files; ++n) {
        // Files count from 1 and entries from 0, so file n is entry n - 1.
        const snippets::Entry &e = lib.entries.at(n - 1);
        const QByteArray bytes = testenv::readAll(snippets::snippetPath(codes, n));
        // Each CR LF contains one LF, so the two counts are equal exactly when no LF stands
        // without a CR before it.
        QVERIFY2(!bytes.contains("\n") || bytes.count("\n") == bytes.count("\r\n"),
                 qPrintable(QStringLiteral("file %1 has a line break other than CR LF").arg(n)));
        // The cast matters where char is signed: a byte such as 0xE0 would be negative and pass
        // the comparison with 0x80.
        for (char c : bytes)
            QVERIFY2(uchar(c) < 0x80, qPrintable(QStringLiteral("file %1 is not ASCII").arg(n)));
        QVERIFY2(!e.title.isEmpty() && !e.insideTag.isEmpty() && !e.code.isEmpty()
                     && !e.comment.isEmpty(),
                 qPrintable(QStringLiteral("entry %1 is incomplete").arg(n)));
    }
}

// The tests build widgets and use the clipboard, so they need the application object that this
// macro creates.
QTEST_MAIN(TestSnipforgeForm)
#include "test_form1.moc"
