// Replace in Files: byte-exact results in each file's own encoding and line ends, modes kept,
// ticks honoured, a file changed on disk since the search left alone and named, a character
// the encoding cannot hold refused, and files open in tabs changed through their field as
// one change that one Undo takes back.
#include "site/replaceinfiles.h"
#include "documents/documents.h"
#include "shell/undoredo.h"
#include "common/textfield.h"
#include "sitefixture.h"

#include <QAction>
#include <QtTest>

using findinfiles::FileHits;
using replaceinfiles::Plan;

namespace {

// Both words exist in each encoding tested, and they differ in length, four letters against nine.
// Each replacement therefore shifts the text after it, which shows up any offset that is not
// adjusted.
const QString kMenu = QStringLiteral("\u041C\u0435\u043D\u044E"); // Меню
const QString kNav = QStringLiteral(
    "\u041D\u0430\u0432\u0438\u0433\u0430\u0446\u0438\u044F"); // Навигация

// Makes both the input files and the expected results, so a comparison shows whether a replaced
// file equals the whole new text encoded in one go.
QByteArray encoded(const QString &text, Encoding e)
{
    return e.encodeFile(text);
}

// Case always counts here, in line with the options the tests pass to makePlan. The search and the
// plan must be given the same settings.
findinfiles::Request request(const QString &folder, const QString &what, bool regex = false)
{
    findinfiles::Request r;
    r.folder = folder;
    r.what = what;
    r.options.regex = regex;
    r.options.matchCase = true;
    return r;
}

} // namespace

// Each test makes its own folder and takes the same path: searchNow finds the hits, makePlan turns
// them into a plan with ticks, and apply carries it out and returns a summary. The checks then
// look at the summary and at the bytes on disk. The two tab tests also give apply a function that
// returns the open field for a path; a null answer means the file is not open.
class TestReplaceInFiles : public QObject
{
    Q_OBJECT

private slots:
    void byteExactInEachEncoding_data();
    void byteExactInEachEncoding();
    void modesAreKept();
    void ticksLeaveHitsAndFilesOut();
    void fileChangedOnDiskIsLeftAlone();
    void unencodableReplacementIsRefused();
    void regexReplacementExpandsGroups();
    void openTabIsChangedAsOneUndoableChange();
    void editedTabIsLeftAlone();
};

void TestReplaceInFiles::byteExactInEachEncoding_data()
{
    // The id travels as an int and is cast back in the test.
    QTest::addColumn<int>("encodingId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // One arg call fills all three markers, so these texts have three hits each, two of them on
    // one line. The texts without a final break have one.
    const QString lf = QStringLiteral("<p>%1</p>\n<nav>%1 | %1</nav>\n").arg(kMenu);
    const QString lfAfter = QStringLiteral("<p>%1</p>\n<nav>%1 | %1</nav>\n").arg(kNav);
    // QString::replace changes the string in place, so it works on a copy.
    const QString crlf = QString(lf).replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QString crlfAfter = QString(lfAfter).replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QString cr = QString(lf).replace(QLatin1String("\n"), QLatin1String("\r"));
    const QString crAfter = QString(lfAfter).replace(QLatin1String("\n"), QLatin1String("\r"));
    const QString noBreak = QStringLiteral("<p>%1</p>").arg(kMenu);
    const QString noBreakAfter = QStringLiteral("<p>%1</p>").arg(kNav);
    QTest::newRow("utf8-lf") << int(Encoding::Utf8) << lf << lfAfter;
    QTest::newRow("utf8-bom-crlf") << int(Encoding::Utf8Bom) << crlf << crlfAfter;
    QTest::newRow("windows1251-crlf") << int(Encoding::Windows1251) << crlf << crlfAfter;
    QTest::newRow("koi8r-lone-cr") << int(Encoding::Koi8R) << cr << crAfter;
    QTest::newRow("utf16le-lf") << int(Encoding::Utf16Le) << lf << lfAfter;
    QTest::newRow("utf8-no-final-break") << int(Encoding::Utf8) << noBreak << noBreakAfter;
    QTest::newRow("windows1251-no-final-break")
        << int(Encoding::Windows1251) << noBreak << noBreakAfter;
}

void TestReplaceInFiles::byteExactInEachEncoding()
{
    QFETCH(int, encodingId);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const Encoding e(static_cast<Encoding::Id>(encodingId));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An 8-bit page declares itself, as a real one would, so detection finds it.
    const QString decl = e.isSingleByte() ? QStringLiteral("<meta charset=\"%1\">").arg(e.name())
                                          : QString();
    QVERIFY(sitefixture::put(dir.path(), QStringLiteral("a.html"), encoded(decl + text, e)));
    // Has no hit, so it must be missing from the search result and keep its bytes.
    QVERIFY(sitefixture::put(dir.path(), QStringLiteral("untouched.html"), "<p>nothing</p>\n"));
    const QList<FileHits> hits = findinfiles::searchNow(request(dir.path(), kMenu));
    QCOMPARE(hits.size(), 1);
    // The search has to detect the encoding by itself. If it took another one, the row would not
    // test the encoding it names.
    QCOMPARE(hits[0].encoding, e);
    const Plan plan = replaceinfiles::makePlan(hits, kMenu, kNav, {true, false, false});
    // A new plan starts with all hits ticked.
    QCOMPARE(plan.tickedHits(), qsizetype(text.count(kMenu)));
    const replaceinfiles::Summary s = replaceinfiles::apply(plan);
    QCOMPARE(s.filesWritten, 1);
    QCOMPARE(s.replaced, qsizetype(text.count(kMenu)));
    // On failure this prints the reasons apply gave for the files it passed over.
    QVERIFY2(s.leftAlone.isEmpty(), qPrintable(s.leftAlone.join(u'\n')));
    // Bytes are compared, not decoded text, because decoding could hide a lost byte order mark.
    QCOMPARE(testenv::readAll(dir.filePath(QStringLiteral("a.html"))), encoded(decl + expected, e));
    QCOMPARE(testenv::readAll(dir.filePath(QStringLiteral("untouched.html"))),
             QByteArray("<p>nothing</p>\n"));
}

void TestReplaceInFiles::modesAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.html"));
    QVERIFY(testenv::writeAll(path, "Menu\n"));
    // An unusual mix, 0740 in Unix terms, which a newly created file would hardly get by default.
    // A writer that puts a new file in place of the old one has to carry it over.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeOwner;
    QVERIFY(QFile::setPermissions(path, mode));
    const QList<FileHits> hits = findinfiles::searchNow(
        request(dir.path(), QStringLiteral("Menu")));
    const replaceinfiles::Summary s = replaceinfiles::apply(
        replaceinfiles::makePlan(hits, QStringLiteral("Menu"), QStringLiteral("Nav"),
                                 {true, false, false}));
    QCOMPARE(s.filesWritten, 1);
    QCOMPARE(testenv::readAll(path), QByteArray("Nav\n"));
    // Qt also reports what the current user may do, in separate User flags. They are not part of
    // the mode set above and are masked out.
    QCOMPARE(QFile::permissions(path)
                 & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             mode);
}

void TestReplaceInFiles::ticksLeaveHitsAndFilesOut()
{
    QTemporaryDir dir;
    QVERIFY(sitefixture::put(dir.path(), QStringLiteral("a.html"), "x Menu y Menu z Menu\n"));
    QVERIFY(sitefixture::put(dir.path(), QStringLiteral("b.html"), "Menu\n"));
    QList<FileHits> hits = findinfiles::searchNow(request(dir.path(), QStringLiteral("Menu")));
    // The test goes by index below, so a.html has to come first whatever order the search
    // delivers.
    std::sort(hits.begin(), hits.end(),
              [](const FileHits &a, const FileHits &b) { return a.path < b.path; });
    Plan plan = replaceinfiles::makePlan(hits, QStringLiteral("Menu"), QStringLiteral("Nav"),
                                         {true, false, false});
    QCOMPARE(plan.files.size(), 2);
    // The middle hit of a.html, "y Menu". The hit after it must still be replaced at the right
    // place.
    plan.files[0].hits[1].ticked = false;
    plan.files[1].ticked = false;
    // Three hits in a.html less one makes two. The hit in b.html has kept its own tick but does
    // not count, because its file is unticked.
    QCOMPARE(plan.tickedHits(), qsizetype(2));
    QCOMPARE(plan.tickedFiles(), 1);
    const replaceinfiles::Summary s = replaceinfiles::apply(plan);
    QCOMPARE(s.replaced, qsizetype(2));
    QCOMPARE(testenv::readAll(dir.filePath(QStringLiteral("a.html"))),
             QByteArray("x Nav y Menu z Nav\n"));
    QCOMPARE(testenv::readAll(dir.filePath(QStringLiteral("b.html"))), QByteArray("Menu\n"));
}

void TestReplaceInFiles::fileChangedOnDiskIsLeftAlone()
{
    QTemporaryDir dir;
    QVERIFY(sitefixture::put(dir.path(), QStringLiteral("a.html"), "Menu\n"));
    QVERIFY(sitefixture::put(dir.path(), QStringLiteral("b.html"), "Menu\n"));
    const QList<FileHits> hits = findinfiles::searchNow(
        request(dir.path(), QStringLiteral("Menu")));
    // The plan has to exist before b.html is rewritten, since the test is about a change between
    // search and replace.
    const Plan plan = replaceinfiles::makePlan(hits, QStringLiteral("Menu"), QStringLiteral("Nav"),
                                               {true, false, false});
    // Another program writes b.html in the meantime, keeping its size.
    const QString b = dir.filePath(QStringLiteral("b.html"));
    // Five bytes like the old content, so comparing sizes would not reveal the change.
    QVERIFY(testenv::writeAll(b, "MENU\n"));
    const replaceinfiles::Summary s = replaceinfiles::apply(plan);
    // One file that cannot be changed does not stop the others: a.html is still written.
    QCOMPARE(s.filesWritten, 1);
    QCOMPARE(testenv::readAll(dir.filePath(QStringLiteral("a.html"))), QByteArray("Nav\n"));
    QCOMPARE(testenv::readAll(b), QByteArray("MENU\n"));
    QCOMPARE(s.leftAlone.size(), 1);
    // The message has to name the file and give the reason, and the summary text shown to the user
    // must carry the path too.
    QVERIFY(s.leftAlone[0].contains(b));
    QVERIFY(s.leftAlone[0].contains(QLatin1String("changed on disk")));
    QVERIFY(s.text().contains(b));
}

void TestReplaceInFiles::unencodableReplacementIsRefused()
{
    QTemporaryDir dir;
    const QByteArray before = sitefixture::cp1251(
        QStringLiteral("<meta charset=\"windows-1251\">%1\r\n").arg(kMenu));
    QVERIFY(sitefixture::put(dir.path(), QStringLiteral("a.html"), before));
    const QList<FileHits> hits = findinfiles::searchNow(request(dir.path(), kMenu));
    // The replacement is a black star, which Windows-1251 has no code for.
    const replaceinfiles::Summary s = replaceinfiles::apply(
        replaceinfiles::makePlan(hits, kMenu, QStringLiteral("\u2605"), {true, false, false}));
    QCOMPARE(s.filesWritten, 0);
    QCOMPARE(s.leftAlone.size(), 1);
    // The file must be untouched to the byte, with no question mark in place of the star and no
    // partial write.
    QCOMPARE(testenv::readAll(dir.filePath(QStringLiteral("a.html"))), before);
}

void TestReplaceInFiles::regexReplacementExpandsGroups()
{
    QTemporaryDir dir;
    QVERIFY(sitefixture::put(dir.path(), QStringLiteral("a.html"),
                             "<a href=\"old/a.html\">\n<a href=\"old/b.html\">\n"));
    // The match runs from href to the closing quote, so the replacement has to write those parts
    // again. The group captures "a" on the first line and "b" on the second.
    const QString what = QStringLiteral("href=\"old/(\\w+)\\.html\"");
    const QList<FileHits> hits = findinfiles::searchNow(request(dir.path(), what, true));
    const Plan plan = replaceinfiles::makePlan(hits, what, QStringLiteral("href=\"new/\\1.htm\""),
                                               {true, false, true});
    QCOMPARE(plan.files.size(), 1);
    // Groups are already expanded in the plan, each hit from its own match: the second hit
    // captured "b" and so gives new/b.htm.
    QCOMPARE(plan.files[0].hits[1].replacement, QStringLiteral("href=\"new/b.htm\""));
    replaceinfiles::apply(plan);
    QCOMPARE(testenv::readAll(dir.filePath(QStringLiteral("a.html"))),
             QByteArray("<a href=\"new/a.htm\">\n<a href=\"new/b.htm\">\n"));
}

void TestReplaceInFiles::openTabIsChangedAsOneUndoableChange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.html"));
    const QByteArray before = "<p>Menu</p>\r\n<p>Menu</p>\r\n";
    QVERIFY(testenv::writeAll(path, before));
    TextField field;
    QAction undoItem;
    QAction redoItem;
    UndoRedo undo(field, &undoItem, &redoItem, nullptr);
    // Each change of the field is recorded as an undo step, so the number of steps depends on how
    // often apply changes the field.
    connect(&field, &TextField::changed, &undo, &UndoRedo::RecordUndo);
    QByteArray utf8;
    DocumentFormat format;
    // Loads the page through the document reader, so the field holds the text as that reader
    // delivers it.
    QCOMPARE(readDocumentFile(path, &utf8, &format, encoding::defaultEncoding()), DocumentRead::Ok);
    field.SetTextUtf8(utf8);
    undo.RecordUndo(); // the open: nothing to undo yet

    const QList<FileHits> hits = findinfiles::searchNow(
        request(dir.path(), QStringLiteral("Menu")));
    // With a field returned for this path, apply works on the field and leaves the file to a later
    // save.
    const replaceinfiles::Summary s =
        replaceinfiles::apply(replaceinfiles::makePlan(hits, QStringLiteral("Menu"),
                                                       QStringLiteral("Nav"), {true, false, false}),
                              [&](const QString &p) { return p == path ? &field : nullptr; });
    QCOMPARE(s.tabsChanged, 1);
    QCOMPARE(s.filesWritten, 0);
    QCOMPARE(field.Text(), QStringLiteral("<p>Nav</p>\r\n<p>Nav</p>\r\n"));
    QCOMPARE(testenv::readAll(path), before); // the tab is changed, not the file
    // A single undo has to bring back both words. Had each replacement been a change of its own,
    // one "Nav" would remain.
    undo.UndoChange();
    QCOMPARE(field.TextUtf8(), before);
}

void TestReplaceInFiles::editedTabIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.html"));
    QVERIFY(testenv::writeAll(path, "Menu\n"));
    const QList<FileHits> hits = findinfiles::searchNow(
        request(dir.path(), QStringLiteral("Menu")));
    TextField field;
    field.SetText(QStringLiteral("typed first\nMenu\n"));
    const replaceinfiles::Summary s =
        replaceinfiles::apply(replaceinfiles::makePlan(hits, QStringLiteral("Menu"),
                                                       QStringLiteral("Nav"), {true, false, false}),
                              [&](const QString &) { return &field; });
    // Neither the field nor the file may change, and the skipped page is listed in leftAlone.
    QCOMPARE(s.tabsChanged, 0);
    QCOMPARE(s.replaced, qsizetype(0));
    QCOMPARE(s.leftAlone.size(), 1);
    QCOMPARE(field.Text(), QStringLiteral("typed first\nMenu\n"));
    QCOMPARE(testenv::readAll(path), QByteArray("Menu\n"));
}

// Text fields and actions need a full application object, hence not the variant without a GUI.
QTEST_MAIN(TestReplaceInFiles)
#include "test_replaceinfiles.moc"
