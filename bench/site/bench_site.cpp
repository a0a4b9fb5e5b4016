// Find in Files over a generated tree (10,000 files, 500 MB by default) beside grep -rn on
// the same tree in the same run, with the time to the first batch of hits and the longest
// stall of the interface thread while the workers run; then the folder pane on a folder of
// 100,000 files: the time until it is read and the longest stall meanwhile.
//
//   bench_site [files] [kilobytes-per-file] [pane-files]    (defaults 10000 50 100000)
#include "site/findinfiles.h"
#include "site/folderpane.h"
#include "site/siteresultspane.h"
#include "common/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <random>

namespace {

// Answers each dialog at once without showing one, so nothing modal can hold up the event loop
// while the folder pane is being timed.
class SilentDialogs : public Dialogs
{
public:
    Answer message(QWidget *, const QString &, const QString &, Buttons, Icon) override
    {
        return Answer::Ok;
    }
    QString openFile(QWidget *, const FileRequest &) override { return {}; }
    QString saveFile(QWidget *, const FileRequest &) override { return {}; }
    // Hands back the colour it was given, with false as the first field of the result.
    ColorResult chooseColor(QWidget *, const QColor &c, bool) override { return {false, c}; }
};

/** Measures the longest gap between ticks of a 5 ms timer: how long the window would not
 *  answer. */
class StallMeter
{
public:
    // Each tick restarts the clock and keeps the longest interval, so an idle event loop still
    // reads about 5 ms, and a blocked one reads the whole time until its next tick. A stall in
    // progress counts only once a later tick ends it. Ticks need a running event loop on this
    // thread.
    StallMeter()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer,
                         [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// Writes the files in folders of 100: file 250 becomes d002/f250.html. Whole lines are added until
// the size is reached, so a file runs over it by less than one line.
void makeTree(const QString &root, int files, int kilobytes)
{
    // The fixed seed gives the same text on every run, so figures from different runs are
    // comparable.
    std::mt19937 random(27);
    static const char *words[] = {"<p>",    "lorem", "ipsum", "dolor",
                                  "sit",    "amet",  "</p>",  "<div class=\"menu\">",
                                  "</div>", "site",  "page",  "link"};
    QByteArray line;
    for (int i = 0; i < files; ++i) {
        const QString dir = QStringLiteral("%1/d%2").arg(root).arg(i / 100, 3, 10,
                                                                   QLatin1Char('0'));
        // The folder is made with its first file, and mkpath also creates the root on the first
        // pass.
        if (i % 100 == 0)
            QDir().mkpath(dir);
        QByteArray text;
        text.reserve(kilobytes * 1024 + 200);
        int lineNo = 0;
        while (text.size() < kilobytes * 1024) {
            line.clear();
            for (int w = 0; w < 12; ++w) {
                line += words[random() % 12];
                line += ' ';
            }
            if (++lineNo % 500 == 0)
                line += "needle ";
            line += '\n';
            text += line;
        }
        QFile f(QStringLiteral("%1/f%2.html").arg(dir).arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write the tree");
    }
}

// Wall time of one grep over the tree, including the start of the process, or -1 if no grep is
// installed.
double grepSeconds(const QString &root, const QStringList &args)
{
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (grep.isEmpty())
        return -1;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(grep, QStringList{"-rn"} + args + QStringList{root});
    // -1 waits without a limit; the default would give up after 30 seconds, which a large tree on
    // a cold cache could exceed.
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

struct Run {
    double seconds = 0;
    // Stays at -1 when no batch of hits arrives.
    double firstMs = -1;
    qint64 stallMs = 0;
    qsizetype hits = 0;
    bool limited = false;
};

// Runs one search to its end in a local event loop and returns its figures. Without a pane the
// clock stops when the engine finishes; with one it stops at the pane's filled signal, so the time
// covers the rows too.
Run findInFiles(const QString &root, const QString &what, bool matchCase,
                SiteResultsPane *pane = nullptr)
{
    findinfiles::Request r;
    r.folder = root;
    r.what = what;
    r.options.matchCase = matchCase;
    r.maxFileSize = qint64(64) << 20;
    FindInFiles engine;
    Run run;
    QElapsedTimer t;
    // Declared after the engine, the clock and the result, so it is destroyed before them. As the
    // context of the connections it takes them along, and no handler outlives the locals it refers
    // to.
    QEventLoop loop;
    if (pane)
        pane->startSearch(root, what);
    QObject::connect(&engine, &FindInFiles::filesFound, &loop,
                     [&](const QList<findinfiles::FileHits> &batch) {
                         if (pane)
                             pane->addFiles(batch);
                         // Taken after the pane has been handed the batch, so with a pane the
                         // figure includes that work.
                         if (run.firstMs < 0)
                             run.firstMs = t.nsecsElapsed() / 1e6;
                     });
    QObject::connect(&engine, &FindInFiles::finished, &loop,
                     [&](const findinfiles::Summary &summary) {
                         if (pane)
                             pane->finishSearch(summary);
                         else
                             loop.quit();
                     });
    // The pane outlives this call, but the connection ends with the loop, so a second search on
    // the same pane does not reach an old loop.
    if (pane)
        QObject::connect(pane, &SiteResultsPane::filled, &loop, &QEventLoop::quit);
    StallMeter stall;
    t.start();
    if (!engine.start(r))
        qFatal("the search did not start");
    loop.exec();
    run.seconds = t.nsecsElapsed() / 1e9;
    run.stallMs = stall.longestMs();
    run.hits = engine.summary().hits;
    run.limited = engine.summary().limitReached;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object is built, since Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? atoi(argv[1]) : 10000;
    const int kilobytes = argc > 2 ? atoi(argv[2]) : 50;
    const int paneFiles = argc > 3 ? atoi(argv[3]) : 100000;

    {
        // Declared first in the block, so the tree is deleted last, after the pane, and is gone
        // before the second folder is made.
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/tree");
        QElapsedTimer t;
        t.start();
        makeTree(root, files, kilobytes);
        std::printf("tree: %d files, %d MB, made in %.1f s\n", files, files * kilobytes / 1024,
                    t.nsecsElapsed() / 1e9);
        grepSeconds(root, {"-F", "-e", "needle"}); // warms the page cache for both
        for (int round = 0; round < 2; ++round) {
            const double g = grepSeconds(root, {"-F", "-e", "needle"});
            const Run f = findInFiles(root, QStringLiteral("needle"), true);
            std::printf("match case:  grep -rn %.2f s | Find in Files %.2f s (%.2fx), first hits "
                        "%.0f ms, longest stall %lld ms, %lld hits\n",
                        g, f.seconds, f.seconds / g, f.firstMs, static_cast<long long>(f.stallMs),
                        static_cast<long long>(f.hits));
            const double gi = grepSeconds(root, {"-F", "-i", "-e", "needle"});
            const Run fi = findInFiles(root, QStringLiteral("needle"), false);
            std::printf("any case:    grep -rni %.2f s | Find in Files %.2f s (%.2fx), first hits "
                        "%.0f ms, longest stall %lld ms, %lld hits\n",
                        gi, fi.seconds, fi.seconds / gi, fi.firstMs,
                        static_cast<long long>(fi.stallMs), static_cast<long long>(fi.hits));
        }
        // The same with the results pane on screen, filled as the batches come.
        SiteResultsPane pane(QStringLiteral("dockFindResults"), QStringLiteral("Find Results"));
        pane.resize(800, 300);
        pane.show();
        // The two words differ greatly in number: needle comes once in 500 lines, while menu sits
        // in one of the twelve random words and so averages about once a line.
        for (const QString &what : {QStringLiteral("needle"), QStringLiteral("menu")}) {
            const Run f = findInFiles(root, what, false, &pane);
            std::printf("with the results pane, \"%s\": %.2f s to the last row, first hits %.0f "
                        "ms, longest stall %lld ms, %lld hits%s\n",
                        qPrintable(what), f.seconds, f.firstMs, static_cast<long long>(f.stallMs),
                        static_cast<long long>(f.hits), f.limited ? " (the limit)" : "");
        }
    }
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/many");
        QDir().mkpath(root);
        for (int i = 0; i < paneFiles; ++i) {
            // Padded to six digits, so the default run makes page000000.html to page099999.html.
            // The files stay empty, as just their listing is measured.
            QFile f(QStringLiteral("%1/page%2.html").arg(root).arg(i, 6, 10, QLatin1Char('0')));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write the folder");
        }
        SilentDialogs dialogs;
        FolderPane pane(dialogs);
        pane.resize(300, 800);
        pane.show();
        QEventLoop loop;
        // The model reports other directories too, so the path is compared and only the folder
        // under test ends the wait.
        QObject::connect(pane.model(), &QFileSystemModel::directoryLoaded, &loop,
                         [&](const QString &path) {
                             if (path == root)
                                 loop.quit();
                         });
        StallMeter stall;
        QElapsedTimer t;
        t.start();
        pane.setFolder(root);
        // The part of the call that blocks this thread; the read time below starts from the same
        // moment and includes it.
        const qint64 setMs = t.elapsed();
        loop.exec();
        const double loadedMs = t.nsecsElapsed() / 1e6;
        // The model sorts and shows the rows after the load: give it a second more.
        QElapsedTimer settle;
        settle.start();
        // The stall meter keeps ticking through this second, so a pause for sorting or showing
        // rows counts in the longest stall. The 50 ms cap returns control regularly to check the
        // time.
        while (settle.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The row count stands beside the number of files made, so an incomplete listing shows in
        // the output.
        std::printf("folder pane: %d files, setFolder %lld ms, read in %.0f ms, %d rows, longest "
                    "stall %lld ms\n",
                    paneFiles, static_cast<long long>(setMs), loadedMs,
                    pane.model()->rowCount(pane.tree()->rootIndex()),
                    static_cast<long long>(stall.longestMs()));
    }
    return 0;
}
