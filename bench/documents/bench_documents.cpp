// Opening and saving a 10 MB page through the editor's Documents (read, detection,
// decoding into the text field; encoding and the safe write), UTF-8 beside Windows-1251,
// the share of detection in opening a 50 MB page, and the cost of a keystroke in a 50 MB
// page with the recovery journal off, fed by whole-text snapshots (as before) and fed by
// edits (DocumentSafety), including the keystroke at which a journal falls due. Run by
// hand, never as a test:
//   QT_QPA_PLATFORM=offscreen bin/bench_documents [runs] [--journal-only]
#include "documents/documents.h"
#include "documents/documentsafety.h"
#include "common/dialogs.h"
#include "common/recoveryjournal.h"
#include "common/encoding.h"
#include "common/textfield.h"
#include "common/textfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

/** Answers every question as Escape would; the benchmark never asks any. */
class QuietDialogs : public Dialogs
{
public:
    Answer message(QWidget *, const QString &, const QString &, Buttons, Icon) override
    {
        return Answer::Ok;
    }
    QString openFile(QWidget *, const FileRequest &) override { return QString(); }
    QString saveFile(QWidget *, const FileRequest &) override { return QString(); }
    ColorResult chooseColor(QWidget *, const QColor &, bool) override { return {}; }
};

/** A page of Cyrillic paragraphs in markup, about `bytes` long in the encoding. */
QByteArray makePage(Encoding e, qsizetype bytes)
{
    const QString para = QStringLiteral(
        "<p class=\"text\">Съешь же ещё этих мягких французских булок, да выпей чаю. "
        "Широкая электрификация южных губерний даст мощный толчок подъёму сельского "
        "хозяйства.</p>\r\n");
    const QByteArray one = e.encode(para);
    QByteArray page = e.encode(
        QStringLiteral("<html><head><title>Страница</title></head><body>\r\n"));
    while (page.size() < bytes)
        page += one;
    return page;
}

// Resident memory figures of this process in kB ("VmRSS", "VmHWM").
qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak: VmHWM falls back to VmRSS.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

struct Figures {
    double open = 0;
    double save = 0;
};

Figures measure(Encoding e, qsizetype size, int runs, const QString &dir)
{
    const QString path = dir + QStringLiteral("/page-") + e.name() + QStringLiteral(".htm");
    const QByteArray bytes = makePage(e, size);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    f.close();
    QList<double> opens, saves;
    for (int i = 0; i < runs; ++i) {
        QuietDialogs dialogs;
        TextField field;
        bool changed = false;
        Documents docs(dialogs, nullptr, field, changed, {}, {}, nullptr);
        QObject::connect(&field, &TextField::changed, [&changed] { changed = true; });
        QElapsedTimer t;
        t.start();
        docs.OpenDocumentByPath(path);
        opens << t.nsecsElapsed() / 1e6;
        if (docs.encoding() != e)
            std::fprintf(stderr, "%s read as %s\n", qPrintable(e.name()),
                         qPrintable(docs.encoding().name()));
        t.restart();
        docs.WriteDocument();
        saves << t.nsecsElapsed() / 1e6;
    }
    return {median(opens), median(saves)};
}

// The whole text copied out of both sides of Scintilla's gap: what a journal that fell due
// cost on the interface thread before the journal followed the edits.
QByteArray snapshotUtf8(const TextField &field)
{
    const long length = field.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (length <= 0)
        return QByteArray();
    const long gap = qBound(0L, long(field.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION)),
                            length);
    QByteArray text(length, Qt::Uninitialized);
    if (gap > 0)
        std::memcpy(text.data(),
                    reinterpret_cast<const char *>(
                        field.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, gap)),
                    size_t(gap));
    if (gap < length)
        std::memcpy(text.data() + gap,
                    reinterpret_cast<const char *>(
                        field.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER,
                                            static_cast<unsigned long>(gap), length - gap)),
                    size_t(length - gap));
    return text;
}

enum class JournalMode { Off, Snapshots, Edits };

struct KeyFigures {
    double mean = 0;    // ms per key, keys without a journal falling due
    double worst = 0;   // the worst of those
    double dueMean = 0; // ms for a key and the journal that falls due at it
    double dueWorst = 0;
};

void pressKey(TextField &field)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&field, &press);
    QApplication::sendEvent(&field, &release);
    QCoreApplication::processEvents();
}

// Keys typed into the middle of a page; every dueEvery-th key the journal falls due, as its
// timer would make it (the timer's handler is writeNow). The writer's thread finishes before
// the next key, so that only the interface thread's share is timed.
KeyFigures measureKeys(const QByteArray &utf8, JournalMode mode, int keys, int dueEvery,
                       const QString &folder)
{
    QuietDialogs dialogs;
    TextField field;
    bool changed = false;
    const recovery::JournalStore store(folder);
    std::unique_ptr<DocumentSafety> safety;
    std::unique_ptr<recovery::DocumentJournal> snapshots;
    if (mode == JournalMode::Edits)
        safety = std::make_unique<DocumentSafety>(dialogs, nullptr, field, changed, nullptr,
                                                  nullptr, store);
    if (mode == JournalMode::Snapshots)
        snapshots = std::make_unique<recovery::DocumentJournal>(store, [&field] {
            return snapshotUtf8(field);
        });
    recovery::DocumentJournal *journal = safety ? &safety->journal() : snapshots.get();
    field.SetTextUtf8(utf8);
    field.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(utf8.size() / 2));
    const auto typed = [&] {
        pressKey(field);
        if (safety)
            safety->textChanged();
        else if (snapshots)
            snapshots->textChanged();
    };
    for (int i = 0; i < 20; ++i)
        typed();
    if (journal) {
        // The first journal of the page (its whole text, on the writer's thread).
        journal->writeNow();
        journal->writer().waitForIdle();
    }
    KeyFigures f;
    QList<double> plain, due;
    QElapsedTimer t;
    for (int i = 1; i <= keys; ++i) {
        const bool falls = journal && i % dueEvery == 0;
        t.start();
        typed();
        if (falls)
            journal->writeNow();
        const double ms = t.nsecsElapsed() / 1e6;
        (falls ? due : plain) << ms;
        if (falls)
            journal->writer().waitForIdle();
    }
    for (double ms : plain)
        f.mean += ms / plain.size();
    f.worst = plain.isEmpty() ? 0 : *std::max_element(plain.begin(), plain.end());
    for (double ms : due)
        f.dueMean += ms / due.size();
    f.dueWorst = due.isEmpty() ? 0 : *std::max_element(due.begin(), due.end());
    if (journal) {
        journal->discard();
        journal->writer().waitForIdle();
    }
    return f;
}

void journalKeystrokes(int runs, const QString &dir)
{
    // A 50 MB page on disk in Windows-1251, as the field holds it.
    const Encoding cp(Encoding::Windows1251);
    const QByteArray page = cp.decode(makePage(cp, qsizetype(50) << 20)).toUtf8();
    std::printf("\nKeystrokes in a 50 MB Cyrillic page (%.1f MB as UTF-8), %d runs of 600 keys,"
                " a journal due every 50th key (ms)\n",
                page.size() / 1048576.0, runs);
    std::printf("%-26s %9s %9s %11s %11s\n", "journal", "key mean", "key worst", "due mean",
                "due worst");
    const struct {
        const char *name;
        JournalMode mode;
    } modes[] = {{"off", JournalMode::Off},
                 {"snapshots (before)", JournalMode::Snapshots},
                 {"edits (now)", JournalMode::Edits}};
    // Runs taken in turns, so that no mode gains from the state another left.
    QList<KeyFigures> all[3];
    for (int r = 0; r < runs; ++r)
        for (int i = 0; i < 3; ++i)
            all[i] << measureKeys(page, modes[i].mode, 600, 50, dir + QStringLiteral("/recovery"));
    for (int i = 0; i < 3; ++i) {
        KeyFigures worst;
        QList<double> means, dueMeans;
        for (const KeyFigures &f : all[i]) {
            means << f.mean;
            dueMeans << f.dueMean;
            worst.worst = std::max(worst.worst, f.worst);
            worst.dueWorst = std::max(worst.dueWorst, f.dueWorst);
        }
        if (modes[i].mode == JournalMode::Off)
            std::printf("%-26s %9.3f %9.3f %11s %11s\n", modes[i].name, median(means), worst.worst,
                        "-", "-");
        else
            std::printf("%-26s %9.3f %9.3f %11.3f %11.3f\n", modes[i].name, median(means),
                        worst.worst, median(dueMeans), worst.dueWorst);
    }
}

int saveFigures(int runs, const QString &folder)
{
    // A save of a large page after an edit, and how far the peak of resident memory rose
    // during it, per byte of the file (the text's own bytes are in the field already).
    std::printf("\nSave after an edit, median of %d runs: time, peak rise per file byte\n", runs);
    for (const qsizetype mb : {10, 50, 200}) {
        for (const Encoding e : {Encoding(Encoding::Windows1251), Encoding(Encoding::Utf8),
                                 Encoding(Encoding::Utf16Le)}) {
            const QString path = folder + QStringLiteral("/save.htm");
            const QByteArray bytes = e.encodeFile(
                QString::fromUtf8(makePage(Encoding::Utf8, (mb << 20) / (e.isUtf16() ? 3 : 1))));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return 1;
            f.close();
            QuietDialogs dialogs;
            TextField field;
            bool changed = false;
            Documents docs(dialogs, nullptr, field, changed, {}, {}, nullptr);
            docs.OpenDocumentByPath(path);
            QList<double> saves, rises;
            for (int i = 0; i < runs; ++i) {
                // The gap inside the text, as typing leaves it.
                field.SetSelStart(field.textUtf8View().size() / 4);
                field.SetSelText(QStringLiteral("x"));
                resetPeak();
                const qint64 before = statusKb("VmRSS:");
                QElapsedTimer t;
                t.start();
                docs.WriteDocument();
                saves << t.nsecsElapsed() / 1e6;
                rises << double(statusKb("VmHWM:") - before) * 1024 / double(bytes.size());
            }
            std::printf("%4lld MB %-14s %8.1f ms  %5.2f B/B\n", qlonglong(mb), qPrintable(e.name()),
                        median(saves), median(rises));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (argc > 2 && qstrcmp(argv[2], "--save-only") == 0)
        return saveFigures(runs, dir.path());
    if (argc > 2 && qstrcmp(argv[2], "--journal-only") == 0) {
        journalKeystrokes(runs, dir.path());
        return 0;
    }
    const qsizetype tenMb = qsizetype(10) << 20;
    std::printf("10 MB Cyrillic page, median of %d runs (ms)\n", runs);
    std::printf("%-14s %9s %9s\n", "encoding", "open", "save");
    const Figures cp = measure(Encoding::Windows1251, tenMb, runs, dir.path());
    const Figures u8 = measure(Encoding::Utf8, tenMb, runs, dir.path());
    std::printf("%-14s %9.1f %9.1f\n", "windows-1251", cp.open, cp.save);
    std::printf("%-14s %9.1f %9.1f\n", "utf-8", u8.open, u8.save);
    std::printf("utf-8 / windows-1251: open %.2f, save %.2f, open+save %.2f\n", u8.open / cp.open,
                u8.save / cp.save, (u8.open + u8.save) / (cp.open + cp.save));

    // Detection's share of opening a 50 MB page.
    for (const Encoding e : {Encoding(Encoding::Utf8), Encoding(Encoding::Windows1251)}) {
        const QByteArray bytes = makePage(e, qsizetype(50) << 20);
        const QString path = dir.path() + QStringLiteral("/big.htm");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
        f.close();
        QList<double> detects, opens;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            const encoding::Detection d = encoding::detectEncoding(bytes, Encoding::Windows1251);
            detects << t.nsecsElapsed() / 1e6;
            if (d.encoding != e)
                std::fprintf(stderr, "detected %s\n", qPrintable(d.encoding.name()));
            QuietDialogs dialogs;
            TextField field;
            bool changed = false;
            Documents docs(dialogs, nullptr, field, changed, {}, {}, nullptr);
            t.restart();
            docs.OpenDocumentByPath(path);
            opens << t.nsecsElapsed() / 1e6;
        }
        std::printf("50 MB %s page: open %.1f ms, detection %.2f ms (%.2f%% of the open)\n",
                    qPrintable(e.name()), median(opens), median(detects),
                    100.0 * median(detects) / median(opens));
    }

    if (saveFigures(runs, dir.path()) != 0)
        return 1;
    journalKeystrokes(runs, dir.path());
    return 0;
}
