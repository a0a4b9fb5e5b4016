// Times Optimize on a generated 50 MB page against plain line-by-line reads of the same
// file, and says whether Optimize stays within three times the plain read.
//   bench_leanpage [megabytes] [runs]

#include "form1.h"

#include "common/codepage.h"
#include "common/textfield.h"
#include "common/textfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
/** Answers the open dialog with the source and the save dialog with the target. */
class FixedDialogs : public Dialogs
{
public:
    // The file to optimize and the file to write. Both must be set before Command1_Click runs, as
    // the dialogs return them unchecked.
    QString source, target;
    Answer message(QWidget *, const QString &, const QString &, Buttons, Icon) override
    {
        return Answer::Yes;
    }
    QString openFile(QWidget *, const FileRequest &) override { return source; }
    QString saveFile(QWidget *, const FileRequest &) override { return target; }
    ColorResult chooseColor(QWidget *, const QColor &c, bool) override { return {false, c}; }
};

// Builds the page from whole lines, so it passes the wanted size by less than one line and is not
// cut. The bytes are single-byte Cyrillic and ASCII, with CR LF ends.
QByteArray makePage(qint64 size)
{
    static const char *const lines[] = {
        "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod.</p>",
        "  <td class=\"cell\"><a href=\"page.html\">Link text</a></td>",
        "<div id=\"x\">",
        "</div>",
        "  <li>\xcf\xf0\xe8\xec\xe5\xf0 \xf2\xe5\xea\xf1\xf2\xe0 \xed\xe0 "
        "\xf0\xf3\xf1\xf1\xea\xee\xec</li>",
        "",
        "body { font-family: Verdana, Arial, sans-serif; font-size: 10pt; }",
        "<img src=\"picture.jpg\" width=\"120\" height=\"90\" alt=\"A picture\">"};
    QByteArray page;
    // The spare 256 bytes take the last line's overshoot, which spares a reallocation of a large
    // buffer.
    page.reserve(size + 256);
    // A fixed seed gives the same page for the same size on each run, so figures from different
    // runs can be compared.
    QRandomGenerator rng(42);
    while (page.size() < size) {
        // The array has eight entries and bounded leaves out its upper end, so the index runs from
        // 0 to 7.
        page += lines[rng.bounded(int(sizeof lines / sizeof *lines))];
        page += "\r\n";
    }
    return page;
}

// Reads the file once and returns the milliseconds, opening included. Both modes go through the
// same LineReader and differ just in whether a line is turned into text. When the file can't be
// opened it returns -1 and leaves the line count as it was.
double plainRead(const QString &path, bool decode, qint64 *lines)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    textfile::LineReader reader(&f, CodePage::system());
    qint64 n = 0;
    qint64 chars = 0;
    if (decode) {
        QString line;
        while (reader.readLine(line)) {
            ++n;
            chars += line.size();
        }
    } else {
        QByteArray line;
        while (reader.readLineBytes(line)) {
            ++n;
            chars += line.size();
        }
    }
    *lines = n + (chars & 0); // keep the loop's work observable
    return t.nsecsElapsed() / 1e6;
}

// The list must hold at least one value. It is copied, so sorting doesn't disturb the caller's
// samples; of five values it takes the third.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A megabyte is 1,000,000 bytes here, so the default page has 50,000,000 bytes and a little
    // more.
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("big.htm"));
    const QString out = dir.filePath(QStringLiteral("out.htm"));
    const QByteArray page = makePage(megabytes * 1000 * 1000);
    if (!textfile::writeBytes(src, page).ok) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(src));
        // Exit code 2 means that there was no page to measure; 0 and 1 are kept for the verdict on
        // the limit.
        return 2;
    }

    // Declared before the form, which is given a reference to it, so it is destroyed after the
    // form.
    FixedDialogs dialogs;
    dialogs.source = src;
    dialogs.target = out;
    leanpage::Form1 form(dialogs);
    form.show();
    auto *counter = form.findChild<QLabel *>(QStringLiteral("Label1"));

    std::vector<double> text, bytes, optimize, optimizeSpace;
    qint64 lines = 0;
    // The reads and both kinds of Optimize take turns within one round, so a slow spell of the
    // machine falls on the figures alike and not on one of them.
    for (int r = 0; r < runs; ++r) {
        text.push_back(plainRead(src, true, &lines));
        bytes.push_back(plainRead(src, false, &lines));
        for (bool space : {false, true}) {
            // Done before the clock starts, so the checkbox's own handling isn't counted.
            form.findChild<QCheckBox *>(QStringLiteral("Check2"))->setChecked(space);
            QElapsedTimer t;
            t.start();
            form.Command1_Click();
            (space ? optimizeSpace : optimize).push_back(t.nsecsElapsed() / 1e6);
        }
    }
    // The round ends with the box checked, so this is the size of the output with a space per
    // line.
    const qint64 outSize = QFileInfo(out).size();

    // For comparison: what copying the joined text into the suite's text field would add.
    std::vector<double> field;
    {
        // Read and decoded once, ahead of the clock, so that the loop times nothing but SetText.
        const QString joined = CodePage::system().decode(textfile::readBytes(out).bytes);
        TextField area;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            area.SetText(joined);
            field.push_back(t.nsecsElapsed() / 1e6);
            // Emptied outside the timed span, so that SetText starts from an empty field in the
            // next run too.
            area.SetText(QString());
        }
    }
    // The yardstick is the read that decodes its lines. The read as bytes is printed for
    // information and has no part in the verdict.
    const double base = median(text);
    // The slower of the two variants has to meet the limit. With a base of 200 ms and variants of
    // 500 and 700 ms, the ratio is 3.50 and the result is OVER.
    const double opt = std::max(median(optimize), median(optimizeSpace));
    std::printf("file: %lld bytes, %lld lines; output %lld bytes; %s\n", qint64(page.size()), lines,
                outSize, qPrintable(counter->text()));
    std::printf("plain line-by-line read (lines decoded to text): median %.1f ms\n", base);
    std::printf("plain line-by-line read (lines as bytes):        median %.1f ms\n", median(bytes));
    std::printf("Optimize, lines joined directly:                 median %.1f ms\n",
                median(optimize));
    std::printf("Optimize, a space per line:                      median %.1f ms\n",
                median(optimizeSpace));
    std::printf("(not part of Optimize) TextField::SetText of the joined text: median %.1f ms\n",
                median(field));
    std::printf("Optimize / plain read: %.2f (limit 3.00) -> %s\n", opt / base,
                opt <= 3 * base ? "within" : "OVER");
    // The same test as in the printed line, so text and exit code agree; exactly three times the
    // base still counts as within.
    return opt <= 3 * base ? 0 : 1;
}
