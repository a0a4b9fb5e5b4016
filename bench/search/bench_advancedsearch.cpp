// Advanced Find & Replace's Replace All on 1 MB and 10 MB documents with about 36,000 hits
// in 10 MB: the logic alone (plain text over UTF-8 and over the QString, regular
// expressions) and the window's command through the text field. Prints the median of a
// few runs and the 10 MB / 1 MB ratio (about 10 for linear cost).
//
//   bench_advancedsearch [runs]
#include "search/advancedsearch.h"
#include "search/frmadvancedfind.h"
#include "search/searchcommands.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Answers at once and counts the messages, so that a run in which the command stopped to ask
// something can be told from a clean timing.
class SilentDialogs : public Dialogs
{
public:
    // Messages shown so far. main turns a count other than zero into exit code 1.
    int asked = 0;
    Answer message(QWidget *, const QString &, const QString &, Buttons, Icon) override
    {
        ++asked;
        return Answer::Ok;
    }
    QString openFile(QWidget *, const FileRequest &) override { return {}; }
    QString saveFile(QWidget *, const FileRequest &) override { return {}; }
    ColorResult chooseColor(QWidget *, const QColor &, bool) override { return {}; }
};

// The document of bench_search: Russian and Latin text, one "Needle" (in varying case)
// every 291 units.
QString makeDocument(qsizetype units)
{
    const QString para[] = {
        QStringLiteral("<p>Съешь же ещё этих мягких французских булок, да выпей чаю. The quick "
                       "brown fox jumps over the lazy dog; Needle "),
        QStringLiteral("<li>Широкая электрификация южных губерний даст мощный толчок подъёму "
                       "сельского хозяйства. NEEDLE "),
        QStringLiteral("<td>В чащах юга жил бы цитрус? Да, но фальшивый экземпляр! needle "),
    };
    QString doc;
    // A paragraph with its filler and line end stays below 400 units, so the last one fits without
    // a reallocation.
    doc.reserve(units + 400);
    int i = 0;
    qsizetype sinceHit = 0;
    while (doc.size() < units) {
        const QString &p = para[i++ % 3];
        doc += p;
        sinceHit += p.size();
        // Fills up with 11 units at a time until the paragraph has at least 280, which spaces the
        // hits almost evenly. The first paragraph has 113 units and takes 16 fillers, 176 units,
        // to reach 289; CR LF makes it 291. The other two come to 286 and 288.
        while (sinceHit < 280) {
            doc += QStringLiteral("текст text ");
            sinceHit += 11;
        }
        doc += QStringLiteral("\r\n");
        sinceHit = 0;
    }
    // Cuts to the exact size, which may fall inside the last paragraph and cost its hit.
    doc.truncate(units);
    return doc;
}

// Calls prepare outside the clock and work inside it, once per run, and returns the median. An
// empty prepare is skipped. The number of runs must be at least 1, which main sees to.
double medianMs(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Lets the table below give the options in one line; whatever else Options holds keeps its
// default.
advancedsearch::Options opts(bool matchCase, bool wholeWord, bool regex)
{
    advancedsearch::Options o;
    o.matchCase = matchCase;
    o.wholeWord = wholeWord;
    o.regex = regex;
    return o;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    QTemporaryDir home;
    // Set before SettingsStore is built, so that it doesn't work with the user's own settings
    // folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    SilentDialogs dialogs;
    SettingsStore settings;
    Editor editor(dialogs, settings, QCoreApplication::applicationDirPath());
    TextField *txt = editor.main()->txtMain;
    // Without wrapping, the command's times don't include breaking the replaced text into screen
    // lines.
    txt->setWrapMode(QsciScintilla::WrapNone);
    editor.search()->ShowAdvancedFind();
    frmAdvancedFind *w = editor.search()->advancedFindWindow();

    struct Logic {
        const char *name;
        QString what;
        QString with;
        advancedsearch::Options options;
        // Picks the call to measure: replaceAllUtf8 on the bytes, or replaceAll on the QString.
        bool overUtf8;
    };
    // In the row with captures, group 1 is "n" and group 2 is "eedle", so "needle" becomes
    // "eedlen". It shows what building the replacement from captures costs beside the fixed "pin".
    const Logic logic[] = {
        {"plain, ignore case, over UTF-8", QStringLiteral("needle"), QStringLiteral("pin"),
         opts(false, false, false), true},
        {"plain, match case, over UTF-8", QStringLiteral("needle"), QStringLiteral("pin"),
         opts(true, false, false), true},
        {"plain, ignore case, whole word (QString)", QStringLiteral("needle"),
         QStringLiteral("pin"), opts(false, true, false), false},
        {"regex needle, ignore case", QStringLiteral("needle"), QStringLiteral("pin"),
         opts(false, false, true), false},
        {"regex (n)(eedle), captures \\2\\1", QStringLiteral("(n)(eedle)"),
         QStringLiteral("\\2\\1"), opts(false, false, true), false},
        {"regex \\bneedle\\b, match case", QStringLiteral("\\bneedle\\b"), QStringLiteral("pin"),
         opts(true, false, true), false},
    };
    // Both arrays are indexed by document size: 0 for 1 MB, 1 for 10 MB.
    struct Row {
        QString name;
        double ms[2];
        qsizetype hits[2];
    };
    // The order matters, since rows are later found by index: first one for each entry of the
    // logic table, then the command without and with regular expressions.
    std::vector<Row> rows;
    for (const Logic &l : logic)
        rows.push_back({QStringLiteral("logic: ") + QString::fromUtf8(l.name), {}, {}});
    rows.push_back({QStringLiteral("command: plain, ignore case"), {}, {}});
    rows.push_back({QStringLiteral("command: regex needle, ignore case"), {}, {}});

    const qsizetype sizes[2] = {qsizetype(1) << 20, qsizetype(10) << 20};
    for (int s = 0; s < 2; ++s) {
        const QString doc = makeDocument(sizes[s]);
        // Converted once, ahead of the clock, so the UTF-8 rows measure the search and replacement
        // without the conversion.
        const QByteArray docUtf8 = doc.toUtf8();
        for (size_t k = 0; k < std::size(logic); ++k) {
            const Logic &l = logic[k];
            // Built before the timing, so whatever the constructor prepares for the pattern isn't
            // in the figure.
            const advancedsearch::Searcher searcher(l.what, l.options);
            qsizetype count = 0;
            // Needs no prepare step: the document is const and the result is dropped, so each run
            // starts from the same text.
            rows[k].ms[s] = medianMs(runs, {}, [&] {
                if (l.overUtf8)
                    searcher.replaceAllUtf8(docUtf8, l.with, &count);
                else
                    count = searcher.replaceAll(doc, l.with, 0, doc.size()).count;
            });
            rows[k].hits[s] = count;
        }
        w->txtFindWhat->setText(QStringLiteral("needle"));
        w->txtReplaceWith->setText(QStringLiteral("pin"));
        for (int regex = 0; regex < 2; ++regex) {
            // Set before the timed runs, so that switching the mode isn't part of them. The same
            // value selects the row: 0 plain, 1 regular expression.
            w->chkRegex->setChecked(regex);
            Row &r = rows[std::size(logic) + regex];
            // The command changes the field, so the text is put back before each run; otherwise
            // the second run would find no needles left. That write is outside the clock.
            r.ms[s] = medianMs(
                runs, [&] { txt->SetText(doc); }, [&] { w->cmdReplaceAll->click(); });
            // The window gives its count only as text, so it is read from the first word of the
            // status line: "36000 replaced" would give 36000. A status that doesn't begin with a
            // plain number gives 0.
            r.hits[s] = w->lblStatus->text().section(u' ', 0, 0).toLongLong();
        }
    }
    std::printf("%-52s %9s %9s %6s %8s\n", "median, ms", "1 MB", "10 MB", "ratio", "hits");
    for (const Row &r : rows)
        std::printf("%-52s %9.1f %9.1f %6.1f %8lld\n", qPrintable(r.name), r.ms[0], r.ms[1],
                    r.ms[1] / r.ms[0], static_cast<long long>(r.hits[1]));
    std::printf("questions asked: %d\n", dialogs.asked);
    // A message means that the command didn't run straight through, so its times can't be relied
    // on and the run fails.
    return dialogs.asked == 0 ? 0 : 1;
}
