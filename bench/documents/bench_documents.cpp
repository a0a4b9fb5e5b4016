// Opening and saving a 10 MB page through the editor's Documents (read, detection,
// decoding into the text field; encoding and the safe write), UTF-8 beside Windows-1251,
// and the share of detection in opening a 50 MB page. Run by hand, never as a test:
//   QT_QPA_PLATFORM=offscreen bin/bench_documents [runs]
#include "documents/documents.h"
#include "common/dialogs.h"
#include "common/encoding.h"
#include "common/textfield.h"
#include "common/textfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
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

    // A save of a large page after an edit, and how far the peak of resident memory rose
    // during it, per byte of the file (the text's own bytes are in the field already).
    std::printf("\nSave after an edit, median of %d runs: time, peak rise per file byte\n", runs);
    for (const qsizetype mb : {10, 50, 200}) {
        for (const Encoding e : {Encoding(Encoding::Windows1251), Encoding(Encoding::Utf8),
                                 Encoding(Encoding::Utf16Le)}) {
            const QString path = dir.path() + QStringLiteral("/save.htm");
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
