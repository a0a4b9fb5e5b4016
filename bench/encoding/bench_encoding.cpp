// Encoding detection accuracy on Russian, Ukrainian and Bulgarian texts in every 8-bit
// Cyrillic code page (beside uchardet's, when it is built in), and the speed of detection
// and of decoding and encoding. Run by hand, never as a test:
//   bin/bench_encoding [corpus folder]   (default: the source tree's bench/encoding/corpus)
#include "common/encoding.h"
#include "common/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>

#ifdef TAGLOOM_HAVE_UCHARDET
#include <uchardet/uchardet.h>
#endif

namespace {

// One text of the corpus, with the language code its results are grouped under.
struct Sample {
    QString language;
    QString text;
};

// Gives one sentence for each non-blank line of a UTF-8 file; trimming also takes off a carriage
// return. The list is empty when the file cannot be opened, and each caller has to cope with that.
QStringList readSentences(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QString::fromUtf8(line.trimmed());
    // No 8-bit code page has the Bulgarian ѝ; texts written in one use й for it.
    for (QString &l : lines)
        l.replace(QChar(0x045D), QChar(0x0439));
    return lines;
}

// Texts of 40 to 5,000 characters (one byte each in an 8-bit code page), built from
// consecutive sentences, a third of them in paragraph markup; lengths spread evenly over
// the logarithm of the size.
QList<Sample> makeCorpus(const QString &folder, int perLanguage)
{
    QList<Sample> corpus;
    // A fixed seed gives the same corpus on each run. The languages share one generator, so
    // changing one sentence file also shifts the draws of the languages after it.
    QRandomGenerator rng(20261222);
    for (const QString &lang : {QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("bg")}) {
        const QStringList sentences = readSentences(folder + QLatin1Char('/') + lang
                                                    + QStringLiteral(".txt"));
        if (sentences.isEmpty()) {
            std::fprintf(stderr, "no sentences in %s/%s.txt\n", qPrintable(folder),
                         qPrintable(lang));
            // A missing language only leaves its texts out; the others are still measured.
            continue;
        }
        for (int i = 0; i < perLanguage; ++i) {
            // Runs from 0 for the first text to 1 for the last, so perLanguage must be at least 2,
            // or this divides by zero.
            const double t = double(i) / (perLanguage - 1);
            // 40 * 125^t: the first text aims at 40 characters, the last at 5,000, and halfway (t
            // = 0.5) the target is about 447, not 2,520.
            const int target = int(40 * std::pow(5000.0 / 40.0, t));
            // The first sentence is random and the following ones come in file order, wrapping to
            // the top, so a long text from a short file repeats sentences.
            int at = int(rng.bounded(sentences.size()));
            // Every third text is a page fragment: paragraphs in markup.
            const bool markup = i % 3 == 2;
            QString text;
            while (text.size() < target) {
                if (markup) {
                    text += QStringLiteral("<p class=\"note\">") + sentences[at]
                          + QStringLiteral("</p>\r\n");
                } else {
                    // The separator goes in front of a sentence, so a text neither starts nor ends
                    // with one. About one in five is a line break.
                    if (!text.isEmpty())
                        text += rng.bounded(5) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
                    text += sentences[at];
                }
                at = (at + 1) % sentences.size();
            }
            if (text.size() > target) {
                // Cut at the last blank before the target, keeping at least 40 characters.
                qsizetype cut = text.lastIndexOf(QLatin1Char(' '), target);
                // With a target of 40 and blanks at 33 and 46, the backward search finds 33, which
                // is too short, so the text is cut at 46 and ends up longer than its target.
                if (cut < 40)
                    cut = text.indexOf(QLatin1Char(' '), 40);
                // Still -1 when no blank follows the 40th character; the text then keeps its full
                // length.
                if (cut >= 40)
                    text.truncate(cut);
            }
            // A text that was cut forwards or not at all may be longer than its target, and this
            // keeps the upper limit for it as well.
            text.truncate(5000);
            corpus.push_back({lang, text});
        }
    }
    return corpus;
}

#ifdef TAGLOOM_HAVE_UCHARDET
// Asks uchardet for the same bytes and translates its charset name into an Encoding. An empty
// result leaves the caller's "theirs" false, so it counts as a miss.
std::optional<Encoding> uchardetGuess(const QByteArray &bytes)
{
    uchardet_t ud = uchardet_new();
    uchardet_handle_data(ud, bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(ud);
    // The name belongs to the detector, so it has to be copied before uchardet_delete. Lower case
    // lets the comparisons below ignore how it was spelled.
    const QByteArray name = QByteArray(uchardet_get_charset(ud)).toLower();
    uchardet_delete(ud);
    // Both spellings are mapped by hand, before fromLabel is asked.
    if (name == "mac-cyrillic" || name == "maccyrillic")
        return Encoding(Encoding::MacCyrillic);
    if (name == "ibm855")
        return std::nullopt;
    return Encoding::fromLabel(QByteArrayView(name));
}
#endif

// Counts right answers of both detectors over the same trials, so their percentages share one
// total. In a build without uchardet, "theirs" stays 0 and is not printed.
struct Tally {
    int total = 0;
    int ours = 0;
    int theirs = 0;
    void add(bool a, bool b)
    {
        // A bool adds as 0 or 1, so neither count can exceed the total.
        ++total;
        ours += a;
        theirs += b;
    }
};

// Prints one row, or nothing for an empty group, which also avoids dividing by zero. Starting from
// 100.0 keeps the division in floating point: 119 of 120 prints as 99.17.
void printTally(const char *what, const Tally &t)
{
    if (t.total == 0)
        return;
#ifdef TAGLOOM_HAVE_UCHARDET
    std::printf("  %-22s %5d texts   ours %6.2f %%   uchardet %6.2f %%\n", what, t.total,
                100.0 * t.ours / t.total, 100.0 * t.theirs / t.total);
#else
    std::printf("  %-22s %5d texts   ours %6.2f %%\n", what, t.total, 100.0 * t.ours / t.total);
#endif
}

// Encodes each corpus text in each Cyrillic code page that can hold it, lets the detectors guess
// from the bytes alone, and files every trial under several tallies at once: overall, code page,
// language and, for some, size.
void accuracy(const QString &folder)
{
    // 120 texts for each of three languages make 360 when all sentence files are present.
    const QList<Sample> corpus = makeCorpus(folder, 120);
    Tally overall, big, small;
    QMap<QString, Tally> perEncoding, perLanguage;
    int shown = 0;
    for (const Sample &s : corpus) {
        for (Encoding e : Encoding::cyrillicCodePages()) {
            // Stays -1 when the whole text could be encoded. Texts with a lost letter must be
            // skipped, since decoding could not give them back and even the right answer would
            // count as a miss.
            qsizetype bad = -1;
            const QByteArray bytes = e.encode(s.text, &bad);
            if (bad >= 0)
                continue; // the text has a letter this code page lacks
            // Right when the answer reads the bytes back as the same text: KOI8-R and
            // KOI8-U (or Windows-1251 and Mac Cyrillic) agree on many texts.
            const encoding::Detection d = encoding::detectEncoding(bytes, Encoding::Windows1252);
            // Windows-1252 has no Cyrillic letters, so an answer of it is a miss for any text that
            // holds one.
            const bool ours = d.encoding.decode(bytes) == s.text;
            bool theirs = false;
#ifdef TAGLOOM_HAVE_UCHARDET
            if (std::optional<Encoding> u = uchardetGuess(bytes))
                theirs = u->decode(bytes) == s.text;
#endif
            overall.add(ours, theirs);
            // The map creates a zeroed tally on first use, so a code page or language without a
            // single trial gets no row.
            perEncoding[e.name()].add(ours, theirs);
            perLanguage[s.language].add(ours, theirs);
            // Texts of 100 to 499 bytes fall in neither size group and show only in the other
            // rows.
            if (bytes.size() >= 500)
                big.add(ours, theirs);
            if (bytes.size() < 100)
                small.add(ours, theirs);
            // Only the first 12 misses are printed, which keeps the tables below readable; the
            // tallies count them all.
            if (!ours && shown < 12) {
                ++shown;
                std::printf("  miss: %s %s %lld bytes -> %s: %s\n", qPrintable(s.language),
                            qPrintable(e.name()), qlonglong(bytes.size()),
                            qPrintable(d.encoding.name()), qPrintable(s.text.left(60)));
            }
        }
    }
    // This number counts each text once, while the rows below count it once for each code page it
    // could be encoded in, so their totals are higher.
    std::printf("Detection of 8-bit Cyrillic code pages, %lld texts of 40 to 5,000 bytes\n",
                qlonglong(corpus.size()));
    printTally("overall", overall);
    printTally(">= 500 bytes", big);
    printTally("< 100 bytes", small);
    // QMap iterates in key order, so the rows come sorted by name.
    for (auto it = perEncoding.cbegin(); it != perEncoding.cend(); ++it)
        printTally(qPrintable(it.key()), it.value());
    for (auto it = perLanguage.cbegin(); it != perLanguage.cend(); ++it)
        printTally(qPrintable(it.key()), it.value());
}

// The hard case: 40-character snippets cut at any word of the sentences, so most start
// in the middle of a sentence and hold no capital.
void shortSnippets(const QString &folder)
{
    // A generator of its own with a fixed seed, so the snippets do not depend on the draws made
    // for the corpus.
    QRandomGenerator rng(7);
    Tally all;
    QMap<QString, Tally> perEncoding;
    for (const QString &lang : {QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("bg")}) {
        const QString joined = readSentences(folder + QLatin1Char('/') + lang
                                             + QStringLiteral(".txt"))
                                   .join(QLatin1Char(' '));
        // The length test skips a language whose file is missing and keeps the bound in the loop
        // positive: 101 characters still give bounded(41).
        for (int i = 0; i < 300 && joined.size() > 100; ++i) {
            // Moves on to the next blank so that the snippet starts with a whole word, though its
            // end may split one. The 60 held back leave room for 40 characters even if that blank
            // is 20 places further on. If none follows, at is -1 and the snippet is the start of
            // the text.
            qsizetype at = joined.indexOf(QLatin1Char(' '), rng.bounded(int(joined.size() - 60)));
            const QString text = joined.mid(at + 1, 40);
            for (Encoding e : Encoding::cyrillicCodePages()) {
                // Code pages that lack a letter of the snippet are skipped, so the rows can have
                // different totals.
                qsizetype bad = -1;
                const QByteArray bytes = e.encode(text, &bad);
                if (bad >= 0)
                    continue;
                // The same test as in accuracy(): the decoded text must match, not the name of the
                // code page.
                const bool ours =
                    encoding::detectEncoding(bytes, Encoding::Windows1252).encoding.decode(bytes)
                    == text;
                bool theirs = false;
#ifdef TAGLOOM_HAVE_UCHARDET
                if (std::optional<Encoding> u = uchardetGuess(bytes))
                    theirs = u->decode(bytes) == text;
#endif
                all.add(ours, theirs);
                perEncoding[e.name()].add(ours, theirs);
                // Setting the variable is enough, whatever its value. Detection is run again just
                // for this line, and there is no limit on the number printed.
                if (!ours && qEnvironmentVariableIsSet("BENCH_SHOW_MISSES"))
                    std::printf("  miss: %s %s: %s -> %s\n", qPrintable(lang), qPrintable(e.name()),
                                qPrintable(text),
                                qPrintable(encoding::detectEncoding(bytes, Encoding::Windows1252)
                                               .encoding.decode(bytes)));
            }
        }
    }
    std::printf("\n40-byte snippets cut anywhere (mostly without capitals)\n");
    printTally("overall", all);
    for (auto it = perEncoding.cbegin(); it != perEncoding.cend(); ++it)
        printTally(qPrintable(it.key()), it.value());
}

// Best of several runs, in milliseconds.
double timeMs(const std::function<void()> &work, int runs = 7)
{
    // Larger than any real time, so the first run replaces it; with runs below 1 this value itself
    // would be returned.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// A page of about 'size' bytes in the encoding: markup and Cyrillic prose.
QByteArray makePage(const QString &folder, Encoding e, qsizetype size, bool ascii = false)
{
    QStringList sentences = readSentences(folder + QStringLiteral("/ru.txt"));
    // A missing sentence file falls back to the same English sentence as an ASCII page, so the
    // speed figures can still be taken, but then on bytes without Cyrillic.
    if (ascii || sentences.isEmpty())
        sentences = {
            QStringLiteral("The quick brown fox jumps over the lazy dog, again and again.")};
    QString para;
    for (const QString &s : sentences)
        para += QStringLiteral("<p class=\"text\">") + s + QStringLiteral("</p>\r\n");
    // All paragraphs are encoded once and the bytes repeated, which is much cheaper than encoding
    // 50 MB. The page can exceed the size by up to one block.
    const QByteArray block = e.encode(para);
    // The head is added as plain ASCII bytes, so the encoding must keep ASCII as single bytes, as
    // UTF-8 and Windows-1251 do; UTF-16 would not fit here.
    QByteArray page = "<html><head><title>Page</title></head><body>\r\n";
    while (page.size() < size)
        page += block; // whole blocks: a cut could split a UTF-8 sequence
    return page;
}

// Timed work stores a result here. A volatile write may not be dropped, so the compiler cannot
// remove the work as unused.
volatile qsizetype g_sink;

// Takes two sets of figures: detection on 50 MB pages against reading and decoding, then
// conversions and a whole open-and-save cycle on 10 MB pages. Each set has its own scope, so the
// large pages of the first are freed before the second starts.
void speed(const QString &folder)
{
    // Removes itself and the pages written into it when the function ends.
    QTemporaryDir dir;
    std::printf("\nSpeed (best of 7 runs)\n");
    {
        const QByteArray page = makePage(folder, Encoding::Windows1251, qsizetype(50) << 20);
        const QByteArray utf8Page = makePage(folder, Encoding::Utf8, qsizetype(50) << 20);
        const QByteArray asciiPage = makePage(folder, Encoding::Utf8, qsizetype(50) << 20, true);
        const QString path = dir.filePath(QStringLiteral("page50.html"));
        textfile::writeBytes(path, page);
        // The file has just been written and the best run counts, so this is likely a read from
        // the system's file cache, not from the disk.
        const double read = timeMs([&] { g_sink = textfile::readBytes(path).bytes.size(); });
        // Includes reading the file again, so decoding alone is the difference between open and
        // read.
        const double open = timeMs([&] {
            const QByteArray b = textfile::readBytes(path).bytes;
            g_sink = Encoding(Encoding::Windows1251).decodeFileToUtf8(b).size();
        });
        // Works on the page already in memory, so reading is not part of it. The shares printed
        // below set it against read and open: 1 ms beside a 20 ms read gives 5 %.
        const double det1251 = timeMs([&] {
            g_sink = int(encoding::detectEncoding(page, Encoding::Windows1251).encoding.id());
        });
        const double detUtf8 = timeMs([&] {
            g_sink = int(encoding::detectEncoding(utf8Page, Encoding::Windows1251).encoding.id());
        });
        const double detAscii = timeMs([&] {
            g_sink = int(encoding::detectEncoding(asciiPage, Encoding::Windows1251).encoding.id());
        });
        std::printf("  50 MB page: read %.1f ms, read + decode to UTF-8 %.1f ms\n", read, open);
        std::printf(
            "  detection: Windows-1251 page %.2f ms (%.1f %% of the read, %.1f %% of read + "
            "decode),\n"
            "             UTF-8 page %.2f ms, pure ASCII page %.2f ms (%.1f %% of the read)\n",
            det1251, 100 * det1251 / read, 100 * det1251 / open, detUtf8, detAscii,
            100 * detAscii / read);
    }
    {
        const Encoding cp(Encoding::Windows1251), u8(Encoding::Utf8);
        const QByteArray page1251 = makePage(folder, cp, qsizetype(10) << 20);
        const QByteArray pageUtf8 = makePage(folder, u8, qsizetype(10) << 20);
        // Allocated once outside the timer, so that only the copying is measured: a floor to
        // compare the conversions with.
        QByteArray copy(pageUtf8.size(), Qt::Uninitialized);
        const double memcpyMs = timeMs([&] {
            std::memcpy(copy.data(), pageUtf8.constData(), size_t(copy.size()));
            // Reading one byte of the result keeps the copy from being optimised away.
            g_sink = static_cast<unsigned char>(copy[5]);
        });
        const double fromUtf8 = timeMs([&] { g_sink = QString::fromUtf8(pageUtf8).size(); });
        const double toUtf8 = timeMs([&] {
            // Static, so the string is built only in the first run; that run is slower and the
            // best-of figure leaves it out.
            static QString s = QString::fromUtf8(pageUtf8);
            g_sink = s.toUtf8().size();
        });
        std::printf(
            "  10 MB UTF-8: memcpy %.2f ms, QString::fromUtf8 %.2f ms, QString::toUtf8 %.2f ms\n",
            memcpyMs, fromUtf8, toUtf8);
        // Each row pairs an encoding with a page in that same encoding; the two must be kept
        // matched.
        for (const auto &row :
             {std::tuple{"UTF-8", u8, pageUtf8}, std::tuple{"Windows-1251", cp, page1251}}) {
            // Named copies: a lambda may not capture a structured binding before C++20.
            const char *label = std::get<0>(row);
            const Encoding &enc = std::get<1>(row);
            const QByteArray &bytes = std::get<2>(row);
            // Both decoded forms are made before timing starts, as input for the encoding
            // measurements below.
            const QString text = enc.decodeFile(bytes);
            const QByteArray utf8 = enc.decodeFileToUtf8(bytes);
            // Four timings for two routes: through QString (dec, encd) and straight between file
            // bytes and UTF-8 (dec8, enc8). The sums printed compare one full round trip on each
            // route.
            const double dec = timeMs([&] { g_sink = enc.decodeFile(bytes).size(); });
            const double encd = timeMs([&] { g_sink = enc.encodeFile(text).size(); });
            const double dec8 = timeMs([&] { g_sink = enc.decodeFileToUtf8(bytes).size(); });
            const double enc8 = timeMs([&] { g_sink = enc.encodeFileFromUtf8(utf8).size(); });
            std::printf("  10 MB %-12s QString: decode %.2f + encode %.2f = %.2f ms;  UTF-8 bytes: "
                        "decode %.2f + encode %.2f = %.2f ms\n",
                        label, dec, encd, dec + encd, dec8, enc8, dec8 + enc8);
        }
        // Open and save as the editor would: read, detect, to the field's UTF-8, back, write.
        for (const auto &[label, bytes] :
             {std::pair{"UTF-8", pageUtf8}, std::pair{"Windows-1251", page1251}}) {
            // Both rows use the same file; writeBytes replaces the page of the row before.
            const QString path = dir.filePath(QStringLiteral("page10.html"));
            textfile::writeBytes(path, bytes);
            const double cycle = timeMs(
                [&] {
                    // Each run after the first reads what the previous one wrote, so detection and
                    // both conversions must give the page back unchanged for the runs to be equal
                    // work.
                    const QByteArray b = textfile::readBytes(path).bytes;
                    const Encoding e = encoding::detectEncoding(b, Encoding::Windows1251).encoding;
                    const QByteArray field = e.decodeFileToUtf8(b);
                    textfile::writeBytes(path, e.encodeFileFromUtf8(field));
                },
                5);
            std::printf("  10 MB %-12s page: read + detect + decode + encode + write %.1f ms\n",
                        label, cycle);
        }
    }
}

} // namespace

// Misses are only reported: the exit code is 0 whatever the accuracy.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The default is a macro set by the build, and it must expand to a string literal because
    // QStringLiteral accepts nothing else.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(TAGLOOM_ENCODING_CORPUS);
    accuracy(folder);
    shortSnippets(folder);
    speed(folder);
    return 0;
}
