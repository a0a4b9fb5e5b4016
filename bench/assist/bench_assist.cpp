// Cost of one keystroke in the text field with every switch of HTML assistance on, beside
// all of them off: a plain letter, the '>' that ends a start tag and the '/' after '<', at
// the start, the middle and the end of 10 KB, 10 MB and 50 MB pages (and a 1 MB page of one
// line, as Leanpage leaves it). Each key goes through the field's change handling and the
// editor's undo record, and the event loop's turn after it (where the matching tags are
// marked). Thread CPU time per key: median, 90th percentile and the largest. In 10 MB also
// the marking of matching tags after a caret move, the showing of a completion list and
// the fold levels recomputed after a pause.
//
//   bench_assist [keys-per-case] [page name, e.g. "1 MB one line"]
//   (runs on the offscreen platform unless told)
#include "assist/htmlassist.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "shell/undoredo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

QByteArray makePage(qsizetype bytes, bool oneLine)
{
    const QByteArray br = oneLine ? QByteArray() : QByteArray("\r\n");
    const QByteArray lines[] = {
        "<p>Съешь же ещё этих мягких французских булок, да выпей чаю.</p>" + br,
        "<li><a href=\"page.html\">The quick brown fox jumps over</a></li>" + br,
        "<td>В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!</td>" + br,
        "<div class=\"x\"><!-- a > b --><span>text</span></div>" + br,
    };
    QByteArray page = "<html>" + br + "<body>" + br;
    page.reserve(bytes + 200);
    for (int i = 0; page.size() < bytes; ++i)
        page += lines[i % 4];
    return page + "</body>" + br + "</html>" + br;
}

void pressKey(QWidget *w, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

/** The measured part: the key and the event loop's turn after it (apart, for a profiler's
 *  toggle). */
[[gnu::noinline]] void timedKey(QWidget *w, Qt::Key key, const QString &text)
{
    pressKey(w, key, text);
    QApplication::processEvents();
}

struct Figures {
    double median = 0;
    double p90 = 0;
    double max = 0;
};

Figures summarize(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[(v.size() * 9) / 10], v.back()};
}

struct Rig {
    TextField field;
    QAction undoItem;
    QAction redoItem;
    UndoRedo undo{field, &undoItem, &redoItem, nullptr};
    HtmlAssist assist;
    explicit Rig(SettingsStore &settings) : assist(settings)
    {
        QObject::connect(&field, &TextField::changed, &undo, &UndoRedo::RecordUndo);
        field.resize(800, 600);
        field.show();
        assist.setField(&field);
    }
};

/** One kind of key at one place: prepared text before it (not counted), the key, and the
 *  text put back afterwards (not counted). */
Figures measure(Rig &rig, qsizetype offset, const char *kind, int keys)
{
    TextField &f = rig.field;
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        // What the key and its preparation may change, kept to be put back exactly.
        const qsizetype at = f.positionFromOffset(offset);
        const qsizetype end = qMin<qsizetype>(at + 64,
                                              f.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        const QString saved = f.text(int(at), int(end));
        const qsizetype bytesBefore = f.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        f.SetSelStart(offset);
        const QString prepared = QString::fromLatin1(kind[0] == '>'   ? "<div"
                                                     : kind[0] == '/' ? "<"
                                                                      : "");
        if (!prepared.isEmpty())
            f.SetSelText(prepared);
        QApplication::processEvents();
        const double t0 = cpuMs();
        timedKey(&f,
                 kind[0] == '>'   ? Qt::Key_Greater
                 : kind[0] == '/' ? Qt::Key_Slash
                                  : Qt::Key_X,
                 QString::fromLatin1(kind, 1));
        times.push_back(cpuMs() - t0);
        // Back to the page as it was, rewriting only what differs (as a Backspace would),
        // so that what the assistance keeps of the text around stays as typing leaves it.
        const QString now = f.text(int(at),
                                   int(end + f.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)
                                       - bytesBefore));
        qsizetype head = 0;
        while (head < now.size() && head < saved.size() && now[head] == saved[head])
            ++head;
        qsizetype tail = 0;
        while (tail < now.size() - head && tail < saved.size() - head
               && now[now.size() - 1 - tail] == saved[saved.size() - 1 - tail])
            ++tail;
        f.SetSelStart(offset + head);
        f.SetSelLength(now.size() - head - tail);
        f.SetSelText(saved.mid(head, saved.size() - head - tail));
        QApplication::processEvents();
    }
    return summarize(times);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int keys = argc > 1 ? std::max(5, atoi(argv[1])) : 40;
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    SettingsStore settings;
    std::printf("ms of thread CPU per key (median / p90 / max), %d keys per case\n", keys);
    std::printf("%-16s %-6s %-4s %-24s %-24s %s\n", "page", "place", "key", "assistance off",
                "assistance on", "on/off");
    struct Page {
        const char *name;
        qsizetype bytes;
        bool oneLine;
    };
    for (const Page &p : {Page{"10 KB", 10 << 10, false}, Page{"10 MB", 10 << 20, false},
                          Page{"50 MB", 50 << 20, false}, Page{"1 MB one line", 1 << 20, true}}) {
        if (argc > 2 && QString::fromUtf8(argv[2]) != QLatin1String(p.name))
            continue;
        Rig rig(settings);
        rig.field.SetTextUtf8(makePage(p.bytes, p.oneLine));
        QApplication::processEvents();
        const qsizetype len = rig.field.length();
        struct Place {
            const char *name;
            qsizetype offset;
        };
        for (const Place &place :
             {Place{"start", 8}, Place{"middle", len / 2}, Place{"end", len - 9}}) {
            // BENCH_ASSIST_PLACE and BENCH_ASSIST_KEY pick one place or key (for a profiler).
            if (qEnvironmentVariableIsSet("BENCH_ASSIST_PLACE")
                && qgetenv("BENCH_ASSIST_PLACE") != place.name)
                continue;
            for (const char *kind : {"x", ">", "/"}) {
                if (qEnvironmentVariableIsSet("BENCH_ASSIST_KEY")
                    && qgetenv("BENCH_ASSIST_KEY") != kind)
                    continue;
                rig.assist.AsDesigned();
                const Figures off = measure(rig, place.offset, kind, keys);
                // BENCH_ASSIST_ONLY=<switch numbers, comma-separated> measures those alone.
                if (qEnvironmentVariableIsSet("BENCH_ASSIST_ONLY"))
                    for (const QByteArray &n : qgetenv("BENCH_ASSIST_ONLY").split(','))
                        rig.assist.setOn(HtmlAssist::Switch(n.toInt()), true);
                else
                    rig.assist.AllAssistanceOn();
                // Folding's levels are recomputed after a pause in typing, not per key.
                const Figures on = measure(rig, place.offset, kind, keys);
                std::printf(
                    "%-16s %-6s %-4s %6.3f / %6.3f / %6.3f   %6.3f / %6.3f / %6.3f   %.2fx\n",
                    p.name, place.name, kind, off.median, off.p90, off.max, on.median, on.p90,
                    on.max, off.median > 0 ? on.median / off.median : 0.0);
                std::fflush(stdout);
            }
        }
        rig.assist.AsDesigned();
        // One place or key picked: the keys alone.
        const bool keysOnly = qEnvironmentVariableIsSet("BENCH_ASSIST_PLACE")
                           || qEnvironmentVariableIsSet("BENCH_ASSIST_KEY");
        if (p.bytes == (10 << 20) && !p.oneLine && !keysOnly) {
            // Matching tags after a caret move: alternately into two tags near the middle.
            rig.assist.setOn(HtmlAssist::HighlightMatching, true);
            const QString text = rig.field.Text();
            const qsizetype a = text.indexOf(QLatin1String("<div"), len / 2) + 2;
            const qsizetype b = text.indexOf(QLatin1String("</div>"), a) + 3;
            std::vector<double> times;
            for (int i = 0; i < keys; ++i) {
                rig.field.SetSelStart(i % 2 ? a : b);
                const double t0 = cpuMs();
                rig.assist.markMatchingTags();
                times.push_back(cpuMs() - t0);
            }
            const Figures m = summarize(times);
            std::printf("matching tags after a caret move in 10 MB: %.3f / %.3f / %.3f ms\n",
                        m.median, m.p90, m.max);
            // The outermost element: its end tag is at the end of the page.
            std::vector<double> outer;
            for (int i = 0; i < keys; ++i) {
                rig.field.SetSelStart(i % 2 ? 2 : a);
                const double t0 = cpuMs();
                rig.assist.markMatchingTags();
                outer.push_back(cpuMs() - t0);
            }
            const Figures o = summarize(outer);
            std::printf("matching tags, caret moving into <html>: %.3f / %.3f / %.3f ms\n",
                        o.median, o.p90, o.max);
            rig.assist.setOn(HtmlAssist::HighlightMatching, false);

            // The completion list: shown for "<d" and for '&' (all entity names).
            rig.assist.setOn(HtmlAssist::CompleteTags, true);
            for (const char *typed : {"<d", "&"}) {
                std::vector<double> shown;
                for (int i = 0; i < keys; ++i) {
                    rig.field.SetSelStart(len / 2);
                    rig.field.SetSelText(QString::fromLatin1(typed));
                    const double t0 = cpuMs();
                    rig.assist.ShowCompletion();
                    QApplication::processEvents();
                    shown.push_back(cpuMs() - t0);
                    rig.field.SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
                    rig.field.SetSelStart(len / 2);
                    rig.field.SetSelLength(qsizetype(std::strlen(typed)));
                    rig.field.SetSelText(QString());
                }
                const Figures c = summarize(shown);
                std::printf("completion list for \"%s\" in 10 MB: %.3f / %.3f / %.3f ms\n", typed,
                            c.median, c.p90, c.max);
            }
            rig.assist.setOn(HtmlAssist::CompleteTags, false);

            // Code folding: the levels of the whole page, recomputed after a pause in typing.
            rig.assist.setOn(HtmlAssist::CodeFolding, true);
            std::vector<double> folds;
            for (int i = 0; i < std::min(keys, 10); ++i) {
                const double t0 = cpuMs();
                rig.assist.refreshFolding();
                folds.push_back(cpuMs() - t0);
            }
            const Figures fl = summarize(folds);
            std::printf("fold levels of 10 MB after a pause: %.3f / %.3f / %.3f ms\n", fl.median,
                        fl.p90, fl.max);
            rig.assist.setOn(HtmlAssist::CodeFolding, false);
        }
    }
    return 0;
}
