/*
 * Tests the snippet loader and the clipboard conversion without opening a window. A row of
 * load_data() describes a folder as name and bytes pairs; load() lets makeFiles() build it, runs
 * loadLibrary() on it and compares the entries field by field, then the selectFirst flag. Together
 * the rows fix the rule that files are read as 1, 2, 3 and so on until one is missing, unreadable,
 * empty or holds a title alone. Separate tests cover the limit of 100 entries and a file without
 * read permission.
 */
#include "snippetlibrary.h"

#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Lets Entry travel through the QTest data columns. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(snippets::Entry)

using snippets::Entry;
using snippets::Library;

namespace {
using Files = QList<QPair<QString, QByteArray>>;

/** Writes name/bytes pairs into the folder; a name ending in "/" becomes a folder, one
 *  ending in "|" a FIFO (which would block a plain open). */
void makeFiles(const QString &dir, const Files &files)
{
    for (const auto &f : files) {
        // The last character chooses the kind of item: "2/" makes a folder called 2 and "2|" a
        // FIFO called 2. The bytes of such a pair are ignored, which is why the rows leave them
        // empty.
        if (f.first.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(dir).mkpath(f.first));
        } else if (f.first.endsWith(QLatin1Char('|'))) {
            const QByteArray path = QFile::encodeName(QDir(dir).filePath(f.first.chopped(1)));
            // Mode 0600 lets the owner open the FIFO, so a missing permission cannot be what stops
            // the loader; it has to notice that this is no regular file.
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else
            QVERIFY(testenv::writeAll(QDir(dir).filePath(f.first), f.second));
    }
}

// Adds the breaks after the first two lines but none after the code, so a row can end its code
// without a break.
QByteArray snippet(const QByteArray &title, const QByteArray &inside, const QByteArray &code)
{
    return title + "\r\n" + inside + "\r\n" + code;
}

// The values follow the order of Entry's fields and must keep to it. Without a comment the field
// is a null string, which compares equal to an empty one.
Entry entry(const QString &title, const QString &inside, const QString &code,
            const QString &comment = QString())
{
    return Entry{title, inside, code, comment};
}
} // namespace

class TestSnippetLibrary : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void hundredFilesAtMost();
    void unreadableFileEndsLibrary();
    void clipboardText_data();
    void clipboardText();
};

void TestSnippetLibrary::load_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QList<Entry>>("expected");
    QTest::addColumn<bool>("selectFirst");

    const QByteArray one = snippet("One", "<body>", "<b>1</b>\r\n");
    const QByteArray two = snippet("Two", "<head>", "<i>2</i>\r\n");
    const QByteArray three = snippet("Three", "<form>", "<u>3</u>\r\n");
    const Entry e1 = entry("One", "<body>", "<b>1</b>\r\n");
    const Entry e2 = entry("Two", "<head>", "<i>2</i>\r\n");
    const Entry e3 = entry("Three", "<form>", "<u>3</u>\r\n");

    // File 3 is missing, so file 4 is never reached: a gap ends the library and is not skipped
    // over.
    QTest::newRow("files-1-2-4") << Files{{"1", one}, {"2", two}, {"4", three}}
                                 << QList<Entry>{e1, e2} << true;
    // The folder exists here but has no file 1, which gives no entries and therefore nothing to
    // select.
    QTest::newRow("missing-folder-or-file-1") << Files{{"2", two}} << QList<Entry>{} << false;
    // The title-only file is still listed as the last entry, and file 3 is dropped. selectFirst
    // stays true because the first file was complete.
    QTest::newRow("title-only-file-ends-loading")
        << Files{{"1", one}, {"2", "Lonely title\r\n"}, {"3", three}}
        << QList<Entry>{e1, entry("Lonely title", "", "")} << true;
    // The same kind of file in first place: now it is the one entry, and selectFirst turns false.
    QTest::newRow("title-only-first-file-selects-nothing")
        << Files{{"1", "Lonely title"}, {"2", two}} << QList<Entry>{entry("Lonely title", "", "")}
        << false;
    // What counts is whether a second line exists, not whether there is code: this file has one,
    // so its code is empty but loading goes on to file 2.
    QTest::newRow("two-line-file-has-empty-code")
        << Files{{"1", "Empty\r\n<body>\r\n"}, {"2", two}}
        << QList<Entry>{entry("Empty", "<body>", ""), e2} << true;
    QTest::newRow("three-line-code")
        << Files{{"1", snippet("Abc", "<p>", "a\r\nb\r\nc\r\n")}}
        << QList<Entry>{entry("Abc", "<p>", "a\r\nb\r\nc\r\n")} << true;
    // Code lines come back each ended by CR LF, so "a\r\nb" gains a final break it did not have in
    // the file.
    QTest::newRow("last-code-line-without-break")
        << Files{{"1", snippet("Abc", "<p>", "a\r\nb")}}
        << QList<Entry>{entry("Abc", "<p>", "a\r\nb\r\n")} << true;
    QTest::newRow("empty-code-lines-kept")
        << Files{{"1", snippet("Gaps", "<p>", "\r\na\r\n\r\n")}}
        << QList<Entry>{entry("Gaps", "<p>", "\r\na\r\n\r\n")} << true;
    // CR, LF and CR LF each end one line, even when mixed: the bytes give T, In, a, b and c. Were
    // CR LF taken as two breaks, an empty line would appear between b and c.
    QTest::newRow("lone-cr-and-lone-lf-end-lines-in-one-file")
        << Files{{"1", "T\rIn\ra\nb\r\nc"}} << QList<Entry>{entry("T", "In", "a\r\nb\r\nc\r\n")}
        << true;
    QTest::newRow("lf-file-lone-lf-ends-line")
        << Files{{"1", "T\nIn\na\nb\n"}} << QList<Entry>{entry("T", "In", "a\r\nb\r\n")} << true;
    // load() passes windows-1251 to the loader, yet bytes that form valid UTF-8 are read as UTF-8
    // and not by that page.
    QTest::newRow("utf8-snippet-read-as-utf8")
        << Files{{"1", "\xD0\x9F\xD1\x80\xD0\xB8\r\n<p>\r\n<b>\xD0\xBC\xD0\xB8\xD1\x80</b>\r\n"}}
        << QList<Entry>{entry(QStringLiteral("При"), "<p>", QStringLiteral("<b>мир</b>\r\n"))}
        << true;
    // 0xCF opens a two-byte UTF-8 sequence, but 0xF0 cannot continue one, so the file is not UTF-8
    // and the given code page is used.
    QTest::newRow("cp1251-snippet-stays-cp1251")
        << Files{{"1", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n<p>\r\n\xEC\xE8\xF0\r\n"}}
        << QList<Entry>{entry(QStringLiteral("Привет"), "<p>", QStringLiteral("мир\r\n"))} << true;
    QTest::newRow("utf8-comment-read-as-utf8")
        << Files{{"1", one}, {"1.cmt", "\xD0\xBC\xD0\xB8\xD1\x80\n"}}
        << QList<Entry>{entry("One", "<body>", "<b>1</b>\r\n", QStringLiteral("мир"))} << true;
    // Unlike a title-only file, an empty file adds no entry before it ends the loading.
    QTest::newRow("empty-file-ends-loading")
        << Files{{"1", one}, {"2", ""}, {"3", three}} << QList<Entry>{e1} << true;
    QTest::newRow("folder-in-place-of-file-ends-loading")
        << Files{{"1", one}, {"2/", ""}, {"3", three}} << QList<Entry>{e1} << true;
    // A plain open for reading would wait for a writer, so a loader that tried it would hang this
    // row rather than fail it.
    QTest::newRow("fifo-in-place-of-file-ends-loading")
        << Files{{"1", one}, {"2|", ""}, {"3", three}} << QList<Entry>{e1} << true;
    QTest::newRow("comment-first-line-only")
        << Files{{"1", one}, {"1.cmt", "First line\r\nsecond line\r\nthird\r\n"}}
        << QList<Entry>{entry("One", "<body>", "<b>1</b>\r\n", "First line")} << true;
    QTest::newRow("comment-ends-at-lone-cr")
        << Files{{"1", one}, {"1.cmt", "First\rsecond"}}
        << QList<Entry>{entry("One", "<body>", "<b>1</b>\r\n", "First")} << true;
    // An empty comment file counts as no comment, and loading goes on to the next snippet.
    QTest::newRow("empty-comment-file")
        << Files{{"1", one}, {"1.cmt", ""}, {"2", two}, {"2.cmt", "Second"}}
        << QList<Entry>{e1, entry("Two", "<head>", "<i>2</i>\r\n", "Second")} << true;
    // The trailing slash makes 1.cmt a folder. Trouble with a comment costs just that comment,
    // while trouble with a snippet file ends the library.
    QTest::newRow("unreadable-comment-is-ignored")
        << Files{{"1", one}, {"1.cmt/", ""}, {"2", two}} << QList<Entry>{e1, e2} << true;
    QTest::newRow("comment-of-title-only-file-not-read")
        << Files{{"1", "Title\r\n"}, {"1.cmt", "Never shown"}}
        << QList<Entry>{entry("Title", "", "")} << false;
    // 0xFF and 0xC0 never occur in UTF-8, so both files are read by the code page. windows-1251
    // assigns no character to 0x98; the byte is expected to come through as U+0098 and not as a
    // replacement character. The no-break space must survive as well.
    QTest::newRow("code-page-bytes")
        << Files{{"1", snippet("\xcf\xf0\xe8", "<body>", "\xe0\xa0\xff\r\n")},
                 {"1.cmt", "\xc0\x98"}}
        << QList<Entry>{entry(QStringLiteral(u"\u041f\u0440\u0438"), "<body>",
                              QStringLiteral(u"\u0430\u00a0\u044f\r\n"),
                              QStringLiteral(u"\u0410\u0098"))}
        << true;
}

void TestSnippetLibrary::load()
{
    QFETCH(Files, files);
    QFETCH(QList<Entry>, expected);
    QFETCH(bool, selectFirst);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeFiles(dir.path(), files);
    const CodePage *cp1251 = CodePage::byName(QStringLiteral("windows-1251"));
    // byName() gives a pointer that is dereferenced below, so a page that is not known has to end
    // the test here.
    QVERIFY(cp1251);

    const Library lib = snippets::loadLibrary(dir.path(), *cp1251);
    // QCOMPARE leaves the function on a mismatch, so at(i) below stays in range for both lists.
    QCOMPARE(lib.entries.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(lib.entries.at(i).title, expected.at(i).title);
        QCOMPARE(lib.entries.at(i).insideTag, expected.at(i).insideTag);
        QCOMPARE(lib.entries.at(i).code, expected.at(i).code);
        QCOMPARE(lib.entries.at(i).comment, expected.at(i).comment);
    }
    QCOMPARE(lib.selectFirst, selectFirst);
}

void TestSnippetLibrary::hundredFilesAtMost()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One file more than the limit. The titles checked below show that it is number 101 that is
    // left out, not one at the front.
    for (int n = 1; n <= 101; ++n)
        QVERIFY(testenv::writeAll(snippets::snippetPath(dir.path(), n),
                                  snippet("Snippet " + QByteArray::number(n), "<body>", "x\r\n")));
    const Library lib = snippets::loadLibrary(dir.path());
    QCOMPARE(lib.entries.size(), 100);
    QCOMPARE(lib.entries.first().title, QStringLiteral("Snippet 1"));
    QCOMPARE(lib.entries.last().title, QStringLiteral("Snippet 100"));
}

void TestSnippetLibrary::unreadableFileEndsLibrary()
{
    // Root may read a file whatever its mode, so the locked file would load and the test would say
    // nothing.
    if (::geteuid() == 0)
        QSKIP("root reads files without read permission");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeFiles(dir.path(), {{"1", snippet("One", "<body>", "1\r\n")},
                           {"2", snippet("Two", "<body>", "2\r\n")},
                           {"3", snippet("Three", "<body>", "3\r\n")}});
    const QString locked = snippets::snippetPath(dir.path(), 2);
    // Takes the read permission away but leaves the file where it is: the loader meets an existing
    // file it cannot open and must stop, although file 3 is fine.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const QByteArray before = snippet("Two", "<body>", "2\r\n");

    const Library lib = snippets::loadLibrary(dir.path());
    QCOMPARE(lib.entries.size(), 1);
    QCOMPARE(lib.entries.first().title, QStringLiteral("One"));
    // Reading must be allowed again before the test can compare the bytes and show that loading
    // left the file as it was.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(testenv::readAll(locked), before);
}

void TestSnippetLibrary::clipboardText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("expected");
    // A text document's raw text uses U+2029 between paragraphs and U+2028 for a line break within
    // one; both become CR LF, as does a plain newline.
    QTest::newRow("paragraphs") << QStringLiteral(u"a\u2029b\u2029")
                                << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("plain-newlines") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("line-separator") << QStringLiteral(u"a\u2028b") << QStringLiteral("a\r\nb");
    // The no-break space is content and not a separator, so it must not be turned into an ordinary
    // space.
    QTest::newRow("no-break-space-kept")
        << QStringLiteral(u"a\u00a0b") << QStringLiteral(u"a\u00a0b");
    QTest::newRow("empty") << QString() << QString();
}

void TestSnippetLibrary::clipboardText()
{
    QFETCH(QString, box);
    QFETCH(QString, expected);
    QCOMPARE(snippets::clipboardText(box), expected);
}

// These tests use no widgets, clipboard or event loop, so they run without an application object.
QTEST_APPLESS_MAIN(TestSnippetLibrary)
#include "test_snippetlibrary.moc"
