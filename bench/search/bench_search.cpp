// Replace All and the charset conversion on 1 MB and 10 MB documents: the logic alone and
// the whole menu command through the text field. Prints the median of a few runs, and the
// 10 MB / 1 MB ratio (about 10 for linear cost).
//
//   bench_search [runs]    (charsets/ is looked for beside the executable)
#include "search/charsettable.h"
#include "search/frmfindreplace.h"
#include "search/searchcommands.h"
#include "search/textsearch.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/codepage.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

/** Answers every question with OK and counts them; a benchmark never asks anything. */
class SilentDialogs : public Dialogs
{
public:
    // Raised only by message(); the file and colour choosers return empty results without
    // counting. A count above zero at the end makes main() exit with 1.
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

// A page of Russian and Latin text with one "Needle" (in varying case) every 291 units, so
// 10 MB hold about 36,000 of them.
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
    // One pass adds at most 292 units (up to 290 of text and filler, then the line end), so the
    // last pass can overshoot the target without outgrowing this reserve.
    doc.reserve(units + 400);
    int i = 0;
    qsizetype sinceHit = 0;
    while (doc.size() < units) {
        const QString &p = para[i++ % 3];
        doc += p;
        sinceHit += p.size();
        // Pad with filler so hits stay about 291 units apart (36,000 in 10 MB).
        while (sinceHit < 280) {
            // The filler is 11 units long, matching the count added below; change both together.
            // The first paragraph has 113 units, so 16 fillers bring it to 289, and the line end
            // makes 291.
            doc += QStringLiteral("текст text ");
            sinceHit += 11;
        }
        doc += QStringLiteral("\r\n");
        sinceHit = 0;
    }
    // Cuts to exactly the requested length, which may fall inside a word or a line end. No
    // character here needs a surrogate pair, so none can be split.
    doc.truncate(units);
    return doc;
}

// Runs prepare before each timed call but outside the timer, so its cost never shows; an empty
// prepare is skipped. The result is in milliseconds, and runs must be at least 1.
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
    // With 5 runs this picks the third smallest; with 4 it picks index 2, the higher of the two
    // middle values, without averaging.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to happen before QApplication is built, which is when Qt picks its platform plugin. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that isn't a number gives 0 from atoi and is raised to 1, so medianMs always has a
    // sample.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    QTemporaryDir home;
    // Set before the settings store and the editor exist, so a configuration path taken from this
    // variable lies in the temporary folder, which is deleted on exit.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    SilentDialogs dialogs;
    SettingsStore settings;
    Editor editor(dialogs, settings, QCoreApplication::applicationDirPath());
    frmMain *main = editor.main();
    TextField *txt = main->txtMain;

    CharsetTable winkoi;
    const auto read = CharsetTable::read(editor.search()->charsetPath(QStringLiteral("winkoi")),
                                         winkoi);
    if (!read.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(read.error));
        return 1;
    }
    // Built once here, so the charset rows time only the conversion and not the reading of the
    // table.
    const CharsetMapping mapping(winkoi);

    struct Row {
        const char *name;
        double ms[2];
    };
    // The loop below fills these rows by fixed index: 5 to 7 without wrap, 8 to 10 with it, the
    // others directly. Inserting or moving a row means renumbering there.
    std::vector<Row> rows = {{"Replace All, logic (ReplaceAllText)", {}},
                             {"Replace All, logic over UTF-8 (ReplaceAllUtf8)", {}},
                             {"Charset winkoi, logic (CharsetMapping::apply)", {}},
                             {"Charset winkoi, logic over UTF-8 (applyUtf8)", {}},
                             {"txtMain Text()", {}},
                             {"Replace All, command, field without wrap", {}},
                             {"Charset, command, field without wrap", {}},
                             {"txtMain SetText(converted) over the document", {}},
                             {"Replace All, command, word wrap on (1 run)", {}},
                             {"Charset, command, word wrap on (1 run)", {}},
                             {"txtMain SetText(converted), word wrap on (1 run)", {}},
                             {"txtMain SetTextUtf8(document), as Open writes", {}},
                             {"Undo after Replace All, command", {}},
                             {"Replace All over UTF-8, Cyrillic search text", {}}};
    qsizetype hits[2] = {0, 0};
    // Sizes count UTF-16 units, not bytes; the UTF-8 copies are larger because each Cyrillic
    // letter takes two bytes.
    const qsizetype sizes[2] = {qsizetype(1) << 20, qsizetype(10) << 20};
    editor.search()->ShowFindReplace();
    frmFindReplace *fr = editor.search()->findReplaceWindow();
    // These two texts must stay the same as the literals given to ReplaceAllText below, since its
    // result is what the field is compared with.
    fr->txtFindWhat->setText(QStringLiteral("needle"));
    fr->txtReplace->setText(QStringLiteral("pin"));
    QAction *winKoi = main->menuItem(QStringLiteral("mnuOtherConvertCharsetWinKoi"));
    QAction *undo = main->menuItem(QStringLiteral("mnuEditUndo"));
    const QsciScintilla::WrapMode shellWrap = txt->wrapMode();

    for (int s = 0; s < 2; ++s) {
        const QString doc = makeDocument(sizes[s]);
        const QString replaced = textsearch::ReplaceAllText(doc, QStringLiteral("needle"),
                                                            QStringLiteral("pin"));
        auto setDoc = [&] { txt->SetText(doc); };
        rows[0].ms[s] = medianMs(runs, {}, [&] {
            textsearch::ReplaceAllText(doc, QStringLiteral("needle"), QStringLiteral("pin"),
                                       QLocale(), &hits[s]);
        });
        const QByteArray docUtf8 = doc.toUtf8();
        rows[1].ms[s] = medianMs(runs, {}, [&] {
            textsearch::ReplaceAllUtf8(docUtf8, QStringLiteral("needle"), QStringLiteral("pin"));
        });
        // A search text past ASCII takes the decoding route.
        rows[13].ms[s] = medianMs(runs, {}, [&] {
            // This is the filler word, which occurs 16 times or more in a full paragraph against
            // one "needle", so this row makes many more replacements than row 1.
            textsearch::ReplaceAllUtf8(docUtf8, QStringLiteral("\u0442\u0435\u043A\u0441\u0442"),
                                       QStringLiteral("pin"));
        });
        rows[2].ms[s] = medianMs(runs, {}, [&] { mapping.apply(doc); });
        rows[3].ms[s] = medianMs(runs, {}, [&] { mapping.applyUtf8(docUtf8); });

        for (int wrapped = 0; wrapped < 2; ++wrapped) {
            txt->setWrapMode(wrapped ? shellWrap : QsciScintilla::WrapNone);
            const int n = wrapped ? 1 : runs;
            const int base = wrapped ? 8 : 5;
            if (!wrapped) {
                setDoc();
                rows[4].ms[s] = medianMs(n, {}, [&] { txt->Text(); });
            }
            // The document is put back before each click; otherwise later runs would search a text
            // whose hits are already replaced.
            rows[base].ms[s] = medianMs(n, setDoc, [&] { fr->cmdReplaceAll->click(); });
            if (txt->Text() != replaced)
                std::fprintf(stderr, "Replace All gave a different text\n");
            rows[base + 1].ms[s] = medianMs(n, setDoc, [&] { winKoi->trigger(); });
            // Holds the converted text left by the last run, so the next row times writing it to
            // the field without the conversion.
            const QString converted = txt->Text();
            rows[base + 2].ms[s] = medianMs(n, setDoc, [&] { txt->SetText(converted); });
        }
        // Rows 11 and 12 are therefore measured in the editor's own wrap mode, but with the full
        // number of runs.
        txt->setWrapMode(shellWrap);
        const QByteArray utf8 = doc.toUtf8();
        // Open replaces whatever the field holds: here the text after Replace All.
        rows[11].ms[s] = medianMs(
            runs, [&] { txt->SetText(replaced); }, [&] { txt->SetTextUtf8(utf8); });
        rows[12].ms[s] = medianMs(
            runs,
            [&] {
                // Each run loads the document and replaces afresh, untimed, so that the single
                // undo has a whole Replace All to revert.
                setDoc();
                fr->cmdReplaceAll->click();
            },
            [&] { undo->trigger(); });
        if (txt->Text() != doc)
            std::fprintf(stderr, "Undo gave a different text\n");
    }
    std::printf("%-48s %9s %9s %6s\n", "median, ms", "1 MB", "10 MB", "ratio");
    for (const Row &r : rows)
        std::printf("%-48s %9.1f %9.1f %6.1f\n", r.name, r.ms[0], r.ms[1], r.ms[1] / r.ms[0]);
    std::printf("hits: %lld in 1 MB, %lld in 10 MB; questions asked: %d\n",
                static_cast<long long>(hits[0]), static_cast<long long>(hits[1]), dialogs.asked);
    // A text mismatch is only reported on stderr and doesn't change the exit code.
    return dialogs.asked == 0 ? 0 : 1;
}
