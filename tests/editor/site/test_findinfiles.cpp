// Find in Files on a generated site: the hits against grep -rn over the decoded text, the
// file patterns with exclusions, sub-folders and hidden names, binary, large and unreadable
// files skipped and counted, a Windows-1251 page found by a Cyrillic word, lines and
// columns by the suite's line rules, the threaded run streaming the same hits, and cancel.
#include "site/findinfiles.h"
#include "sitefixture.h"

#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using findinfiles::FileHits;
using findinfiles::Request;
using findinfiles::Summary;

namespace {

// Turns the flag letters into search options: c for match case, w for whole word, r for regular
// expression, so "cr" is a case-sensitive regex and an empty string sets none of them. Fields not
// set here keep the defaults of Request, and tests change those on the returned value.
Request request(const QString &folder, const QString &what, const QString &flags = QString(),
                const QString &filter = QString())
{
    Request r;
    r.folder = folder;
    r.what = what;
    r.options.matchCase = flags.contains(u'c');
    r.options.wholeWord = flags.contains(u'w');
    r.options.regex = flags.contains(u'r');
    r.filter = filter;
    return r;
}

// Paths are compared relative to the site because the temporary folder has a different name on
// each run.
QString rel(const QString &root, const QString &path)
{
    return QDir(root).relativeFilePath(path);
}

/** "relative/path:line:column" for every hit, sorted. */
QStringList hitList(const QString &root, const QList<FileHits> &files)
{
    QStringList out;
    for (const FileHits &f : files)
        for (const findinfiles::Hit &h : f.hits)
            out << QStringLiteral("%1:%2:%3").arg(rel(root, f.path)).arg(h.line).arg(h.column);
    out.sort();
    return out;
}

// A file that arrives twice stays in the list twice. The checks for repeated files depend on that,
// so don't turn this into a set.
QStringList filesWithHits(const QString &root, const QList<FileHits> &files)
{
    QStringList out;
    for (const FileHits &f : files)
        out << rel(root, f.path);
    out.sort();
    return out;
}

} // namespace

// All tests share one site, built once before the first of them. A test that adds files to it must
// take them away again, or the file lists and counts expected by later tests no longer hold.
class TestFindInFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void filter_data();
    void filter();
    void walkAndPatterns_data();
    void walkAndPatterns();
    void skippedFilesAreCounted();
    void cyrillicWordInWindows1251();
    void linesAndColumns_data();
    void linesAndColumns();
    void hitsMatchGrep_data();
    void hitsMatchGrep();
    void invalidRequestsSayWhy_data();
    void invalidRequestsSayWhy();
    void threadedRunStreamsTheSameHits();
    void cancelEndsTheRunOnce();
    void newStartDropsTheOldRun();
    void runStopsAtTheHitLimit();

private:
    QTemporaryDir m_site;
    QString root() const { return m_site.path(); }
};

void TestFindInFiles::initTestCase()
{
    QVERIFY(m_site.isValid());
    // A QVERIFY that fails inside build() only returns from build(), but the failure is recorded
    // for initTestCase, and Qt Test then runs none of the tests.
    sitefixture::build(root());
}

void TestFindInFiles::filter_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("empty-takes-all") << ""
                                     << "a.png" << true;
    QTest::newRow("one-of-several") << "*.html *.htm *.css"
                                    << "site.css" << true;
    QTest::newRow("none-of-several") << "*.html *.htm"
                                     << "site.css" << false;
    // Both patterns match site.min.css, and the exclusion decides whatever the other pattern says.
    QTest::newRow("exclusion-wins") << "*.css !*.min.css"
                                    << "site.min.css" << false;
    QTest::newRow("exclusion-leaves-others") << "*.css !*.min.css"
                                             << "site.css" << true;
    // With no including pattern, every name that isn't excluded is taken, as with an empty filter.
    QTest::newRow("only-exclusions") << "!*.png"
                                     << "index.html" << true;
    QTest::newRow("only-exclusions-out") << "!*.png"
                                         << "logo.png" << false;
    QTest::newRow("letter-case-ignored") << "*.html"
                                         << "INDEX.HTML" << true;
    // Comma, semicolon and space all separate patterns; here the last of three has to be reached.
    QTest::newRow("commas-and-semicolons") << "*.js,*.css;*.txt"
                                           << "a.txt" << true;
    QTest::newRow("question-mark") << "p?.html"
                                   << "p1.html" << true;
    // A pattern must cover the name to its end: *.htm leaves the final "l" of a.html over, so
    // there is no match.
    QTest::newRow("whole-name") << "*.htm"
                                << "a.html" << false;
}

void TestFindInFiles::filter()
{
    QFETCH(QString, patterns);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(FileFilter(patterns).matches(name), matches);
}

// The expected lists are built up from each other and sorted again after each addition, since they
// are compared with the sorted output of filesWithHits. The pages are given as a number instead of
// 240 names.
void TestFindInFiles::walkAndPatterns_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("outsidePages"); // files with hits, pages/ left out
    QTest::addColumn<int>("pages");                // files of pages/ with hits

    const QStringList top = {"about.html", "index.html"};
    QStringList tops = top;
    // locked.html has no permission bits, so its "Menu" is found only when the tests run as root.
    if (sitefixture::readsEverything())
        tops << "locked.html";
    tops.sort();
    QStringList html = tops + QStringList{"ru/page.html"};
    html.sort();
    QTest::newRow("html-only") << "*.html *.htm" << true << false << html << sitefixture::kPages;
    QTest::newRow("css-without-min")
        << "*.css !*.min.css" << true << false << QStringList{"css/site.css"} << 0;
    QStringList all = html + QStringList{"css/site.css", "css/site.min.css"};
    all.sort();
    // img/logo.png holds "Menu" as well, but it is missing from the expected list even without a
    // filter, because binary files are skipped.
    QTest::newRow("no-filter") << "" << true << false << all << sitefixture::kPages;
    // Only the top folder is searched, so css/, ru/ and pages/ drop out; .dotfile.html lies in the
    // top folder but stays out because hidden is off.
    QTest::newRow("no-sub-folders") << "" << false << false << tops << 0;
    QStringList withHidden = html + QStringList{".dotfile.html", ".hidden/secret.html"};
    withHidden.sort();
    QTest::newRow("hidden-on") << "*.html" << true << true << withHidden << sitefixture::kPages;
}

void TestFindInFiles::walkAndPatterns()
{
    QFETCH(QString, filter);
    QFETCH(bool, subFolders);
    QFETCH(bool, hidden);
    QFETCH(QStringList, outsidePages);
    QFETCH(int, pages);
    // Each generated file contains "Menu" in exactly this letter case, so a file missing from the
    // result was left out by the walk, the filter or a skip rule, not by the text search.
    Request r = request(root(), QStringLiteral("Menu"), QStringLiteral("c"), filter);
    r.subFolders = subFolders;
    r.hidden = hidden;
    Summary summary;
    const QStringList found = filesWithHits(root(), findinfiles::searchNow(r, &summary));
    QStringList outside;
    int inPages = 0;
    for (const QString &f : found) {
        // A file reached through pages/loop would have a path starting with pages/ too, and would
        // push the count above the expected number.
        if (f.startsWith(QLatin1String("pages/")))
            ++inPages;
        else
            outside << f;
    }
    QCOMPARE(outside, outsidePages);
    // The link pages/loop -> the site is not followed: no page is found twice.
    QCOMPARE(inPages, pages);
    QCOMPARE(found.size(), QSet<QString>(found.begin(), found.end()).size());
}

void TestFindInFiles::skippedFilesAreCounted()
{
    Request r = request(root(), QStringLiteral("Menu"));
    // The limit lies between the generated files, which are all far smaller, and large.html with
    // its 8192 + 5 = 8197 bytes.
    r.maxFileSize = 4096;
    QVERIFY(sitefixture::put(root(), QStringLiteral("big/large.html"),
                             QByteArray(8192, 'x') + "Menu\n"));
    Summary summary;
    const QList<FileHits> files = findinfiles::searchNow(r, &summary);
    // The extra file goes before the checks, since a failing check returns from the test at once
    // and would leave it in the shared site. rmdir removes only an empty folder, so the file has
    // to go first.
    QFile::remove(root() + QStringLiteral("/big/large.html"));
    QDir(root()).rmdir(QStringLiteral("big"));

    QCOMPARE(summary.skippedBinary, 1);
    QVERIFY(summary.skippedPaths.contains(root() + QStringLiteral("/img/logo.png")));
    QCOMPARE(summary.skippedLarge, 1);
    QVERIFY(summary.skippedPaths.contains(root() + QStringLiteral("/big/large.html")));
    // The only unreadable file is locked.html, and for root it is an ordinary file that gets
    // searched.
    QCOMPARE(summary.skippedUnreadable, sitefixture::readsEverything() ? 0 : 1);
    for (const FileHits &f : files)
        QVERIFY2(!f.path.endsWith(QLatin1String(".png")), qPrintable(f.path));
    QCOMPARE(summary.filesWithHits, files.size());
}

void TestFindInFiles::cyrillicWordInWindows1251()
{
    // Lower case in the search, upper and lower case in the page: the locale's folding.
    const QList<FileHits> files = findinfiles::searchNow(
        request(root(), QStringLiteral("\u043C\u0435\u043D\u044E"), QString(),
                QStringLiteral("*.html")));
    QCOMPARE(files.size(), 1);
    QCOMPARE(rel(root(), files[0].path), QStringLiteral("ru/page.html"));
    QCOMPARE(files[0].encoding, Encoding(Encoding::Windows1251));
    QCOMPARE(hitList(root(), files), (QStringList{"ru/page.html:3:16", "ru/page.html:4:11"}));
    // The line text comes without its CR LF.
    QCOMPARE(files[0].hits[0].lineText,
             QStringLiteral("<body><h1>Menu \u041C\u0435\u043D\u044E</h1>"));
}

void TestFindInFiles::linesAndColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits"); // line:column:lineText
    QTest::newRow("lf") << "a\nxb\n\nbx" << QStringList{"2:2:xb", "4:1:bx"};
    QTest::newRow("crlf") << "a\r\nxb\r\n\r\nbx" << QStringList{"2:2:xb", "4:1:bx"};
    QTest::newRow("lone-cr") << "a\rxb\r\rbx" << QStringList{"2:2:xb", "4:1:bx"};
    QTest::newRow("mixed") << "b\r\n\rb\nb" << QStringList{"1:1:b", "3:1:b", "4:1:b"};
    // Each hit gets its own entry with the whole line repeated, even when several share a line.
    QTest::newRow("no-final-break") << "bbb" << QStringList{"1:1:bbb", "1:2:bbb", "1:3:bbb"};
    // Columns count UTF-16 units: the emoji takes two, so "b" is at column 3.
    QTest::newRow("surrogates-count-two") << "\U0001F600b" << QStringList{"1:3:\U0001F600b"};
}

void TestFindInFiles::linesAndColumns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    const advancedsearch::Searcher s(QStringLiteral("b"), advancedsearch::Options());
    QStringList got;
    for (const findinfiles::Hit &h : findinfiles::findInText(text, s)) {
        // The offset counts from the start of the whole text, not of the line. In the "mixed" row
        // the second hit has offset 4 but column 1.
        QCOMPARE(text.mid(h.offset, h.length), QStringLiteral("b"));
        got << QStringLiteral("%1:%2:%3").arg(h.line).arg(h.column).arg(h.lineText);
    }
    QCOMPARE(got, hits);
}

// The flags and the grep arguments of a row must mean the same search: no "c" goes with -i, "r"
// with -E, and plain text with -F. Change them together.
void TestFindInFiles::hitsMatchGrep_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("grepArgs");
    QTest::newRow("plain-case") << "Menu"
                                << "c" << QStringList{"-F", "-e", "Menu"};
    QTest::newRow("plain-any-case") << "menu"
                                    << "" << QStringList{"-F", "-i", "-e", "menu"};
    QTest::newRow("regex") << "M[a-z]+u|again"
                           << "cr" << QStringList{"-E", "-e", "M[a-z]+u|again"};
    QTest::newRow("cyrillic-any-case")
        << "\u043C\u0435\u043D\u044E"
        << "" << QStringList{"-F", "-i", "-e", "\u043C\u0435\u043D\u044E"};
}

void TestFindInFiles::hitsMatchGrep()
{
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(QStringList, grepArgs);
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (grep.isEmpty())
        QSKIP("grep is not installed");
    // grep reads bytes: it gets each searched file's decoded text as UTF-8, in a mirror.
    const Request r = request(root(), what, flags);
    Summary summary;
    const QList<FileHits> files = findinfiles::searchNow(r, &summary);
    QTemporaryDir mirror;
    QVERIFY(mirror.isValid());
    // The mirror is filled from the same file walk the search uses, so this test compares the
    // matching and line numbers, not the choice of files.
    for (const QString &path : findinfiles::collectFiles(r)) {
        QByteArray bytes = testenv::readAll(path);
        // Files with a NUL in the first 8192 bytes stay out of the mirror, since the search skips
        // binary files and grep could still report a match in them.
        if (bytes.isEmpty() || bytes.left(8192).contains('\0'))
            continue;
        const Encoding e = encoding::detectEncoding(bytes, encoding::defaultEncoding()).encoding;
        // The relative path is kept, so that grep's output names the same files as the search.
        QVERIFY(sitefixture::put(mirror.path(), rel(root(), path), e.decodeFile(bytes).toUtf8()));
    }
    QProcess p;
    p.setWorkingDirectory(mirror.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The UTF-8 locale lets grep -i fold Cyrillic letters; in the plain C locale it would fold
    // ASCII only.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(grep, QStringList{"-rn"} + grepArgs + QStringList{"."});
    QVERIFY(p.waitForFinished(60000));
    QSet<QString> grepLines;
    // Only the first two fields count, so colons in the matched text do no harm:
    // "./index.html:3:<body><nav>Menu: ..." becomes "index.html:3". The empty piece after the last
    // line break has one field and is dropped.
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() >= 2)
            grepLines << QString::fromUtf8(parts[0].mid(2) + ':' + parts[1]);
    }
    // grep prints a line once however many matches it has, so hits are reduced to lines. "menu and
    // MENU" in index.html gives two hits but one entry.
    QSet<QString> ours;
    for (const FileHits &f : files)
        for (const findinfiles::Hit &h : f.hits)
            ours << QStringLiteral("%1:%2").arg(rel(root(), f.path)).arg(h.line);
    // Without this check, two empty sets would compare equal and the test would pass with nothing
    // found.
    QVERIFY(!ours.isEmpty());
    QCOMPARE(ours, grepLines);
}

void TestFindInFiles::invalidRequestsSayWhy_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::newRow("nothing-to-find") << "."
                                     << ""
                                     << "";
    // The open bracket is an error only in a regular expression, hence the "r" flag.
    QTest::newRow("bad-regex") << "."
                               << "a("
                               << "r";
    QTest::newRow("no-such-folder") << "/no/such/folder"
                                    << "a"
                                    << "";
}

void TestFindInFiles::invalidRequestsSayWhy()
{
    QFETCH(QString, folder);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    // "." stands for the site, so the first two rows fail because of their search text and not
    // because of the folder.
    const Request r = request(folder == QLatin1String(".") ? root() : folder, what, flags);
    Summary summary;
    QVERIFY(findinfiles::searchNow(r, &summary).isEmpty());
    QVERIFY(!summary.error.isEmpty());
    FindInFiles engine;
    QSignalSpy finished(&engine, &FindInFiles::finished);
    // A refused request is reported through the return value and the summary straight away; no
    // finished signal comes with it, so a caller must not wait for one.
    QVERIFY(!engine.start(r));
    QVERIFY(!engine.summary().error.isEmpty());
    QVERIFY(!engine.isRunning());
    QCOMPARE(finished.count(), 0);
}

void TestFindInFiles::threadedRunStreamsTheSameHits()
{
    const Request r = request(root(), QStringLiteral("menu"), QString(),
                              QStringLiteral("*.html *.css"));
    Summary expectedSummary;
    // The direct search is the reference for the threaded one.
    const QStringList expected = hitList(root(), findinfiles::searchNow(r, &expectedSummary));

    FindInFiles engine;
    QList<FileHits> streamed;
    int batches = 0;
    bool afterFinish = false;
    connect(&engine, &FindInFiles::filesFound, this, [&](const QList<FileHits> &batch) {
        ++batches;
        streamed << batch;
        // Once set, the flag stays set, so a single batch that arrives after the engine stopped
        // running is enough to fail the test.
        afterFinish = afterFinish || !engine.isRunning();
    });
    QSignalSpy finished(&engine, &FindInFiles::finished);
    QVERIFY(engine.start(r));
    QVERIFY(engine.isRunning());
    // The wait runs the event loop, and the batches are collected while it does.
    QVERIFY(finished.wait(30000));
    QVERIFY(!afterFinish);
    QVERIFY(batches >= 1);
    QCOMPARE(hitList(root(), streamed), expected);
    const Summary s = engine.summary();
    QCOMPARE(s.hits, expectedSummary.hits);
    QCOMPARE(s.filesSearched, expectedSummary.filesSearched);
    QCOMPARE(s.skippedBinary, expectedSummary.skippedBinary);
    QVERIFY(!s.cancelled);
    // Some more time in the event loop gives a second finished signal the chance to show up before
    // the count is checked.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
}

void TestFindInFiles::cancelEndsTheRunOnce()
{
    FindInFiles engine;
    QSignalSpy found(&engine, &FindInFiles::filesFound);
    QSignalSpy finished(&engine, &FindInFiles::finished);
    QVERIFY(engine.start(request(root(), QStringLiteral("Menu"))));
    engine.cancel();
    // A cancelled run still ends with finished, and the signal has to come after cancel() has
    // returned: the wait counts only new signals and would time out on one sent earlier.
    QVERIFY(finished.wait(30000));
    // Batches may come before the end, so their number isn't fixed; it just must not grow after
    // finished.
    const int foundAtFinish = found.count();
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(found.count(), foundAtFinish);
    QVERIFY(engine.summary().cancelled);
    QVERIFY(!engine.isRunning());
    // Cancelled before the workers got far: not every page was searched.
    QVERIFY(engine.summary().filesSearched < sitefixture::kPages);
}

void TestFindInFiles::newStartDropsTheOldRun()
{
    FindInFiles engine;
    QList<FileHits> streamed;
    connect(&engine, &FindInFiles::filesFound, this,
            [&](const QList<FileHits> &batch) { streamed << batch; });
    QSignalSpy finished(&engine, &FindInFiles::finished);
    QVERIFY(engine.start(request(root(), QStringLiteral("Menu"))));
    // Starting again needs no cancel() first. The two searches have different results on purpose:
    // a batch left over from "Menu" would add other files, or ru/page.html a second time.
    QVERIFY(engine.start(request(root(), QStringLiteral("\u043C\u0435\u043D\u044E"))));
    QVERIFY(finished.wait(30000));
    QTest::qWait(100);
    // Two starts give one finished signal, the one of the second run.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(filesWithHits(root(), streamed), QStringList{"ru/page.html"});
}

void TestFindInFiles::runStopsAtTheHitLimit()
{
    Request r = request(root(), QStringLiteral("Menu"));
    // The pages alone hold 240 + 120 = 360 hits, so the limit is certain to be reached, and the
    // result must have exactly 25 hits, not a few more from the file in progress.
    r.maxHits = 25;
    Summary summary;
    const QList<FileHits> files = findinfiles::searchNow(r, &summary);
    QCOMPARE(hitList(root(), files).size(), 25);
    QVERIFY(summary.limitReached);
    QCOMPARE(summary.hits, qsizetype(25));

    FindInFiles engine;
    QList<FileHits> streamed;
    connect(&engine, &FindInFiles::filesFound, this,
            [&](const QList<FileHits> &batch) { streamed << batch; });
    QSignalSpy finished(&engine, &FindInFiles::finished);
    QVERIFY(engine.start(r));
    QVERIFY(finished.wait(30000));
    // Only the number of hits is compared here, not which ones they are.
    QCOMPARE(hitList(root(), streamed).size(), 25);
    QCOMPARE(engine.summary().hits, qsizetype(25));
    QVERIFY(engine.summary().limitReached);
    // Stopping at the limit and being cancelled are reported separately.
    QVERIFY(!engine.summary().cancelled);
}

// The guiless main still creates a core application, which the signal waits need for their event
// loop, but it works without a display.
QTEST_GUILESS_MAIN(TestFindInFiles)
#include "test_findinfiles.moc"
