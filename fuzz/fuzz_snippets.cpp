// The snippet library over a folder of numbered files with arbitrary contents (and some
// comment files): it never blocks or crashes, and each entry holds exactly the title,
// must-be-inside line, code lines and comment line of its file.
#include "snippetlibrary.h"
#include "common/codepage.h"
#include "common/textfile.h"
#include "fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Writes the bytes without the Text flag, so line ends go to disk exactly as the input holds them.
// The QFile closes on return, which flushes the data before the library reads the folder.
void write(const QString &path, const std::string &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir(fuzzTempTemplate());
    const QString codes = dir.path() + QStringLiteral("/codes");
    // The folder is static and outlives one input. Without this, six files from an earlier input
    // would leave numbers 4 to 6 behind for an input that writes three, and the entry count would
    // be off.
    QDir(codes).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(codes));

    FuzzedDataProvider in(data, size);
    const int files = in.ConsumeIntegralInRange<int>(0, 6);
    QList<QByteArray> contents;
    QList<QByteArray> comments; // empty with hasComment false: no comment file
    QList<bool> hasComment;
    // Files are numbered from 1 but the lists from 0, so file n sits at index n - 1.
    for (int n = 1; n <= files; ++n) {
        const bool comment = in.ConsumeBool();
        const std::string body = in.ConsumeRandomLengthString(2048);
        write(snippets::snippetPath(codes, n), body);
        contents << QByteArray(body.data(), qsizetype(body.size()));
        hasComment << comment;
        if (comment) {
            const std::string text = in.ConsumeRandomLengthString(256);
            write(snippets::snippetPath(codes, n) + QStringLiteral(".cmt"), text);
            comments << QByteArray(text.data(), qsizetype(text.size()));
        } else {
            // A placeholder keeps both lists in step, so comments.at(i) belongs to contents.at(i).
            comments << QByteArray();
        }
    }

    const CodePage &page = *CodePage::byName(QStringLiteral("windows-1251"));
    const snippets::Library lib = snippets::loadLibrary(codes, page);
    FUZZ_CHECK(lib.entries.size() <= files);

    // The same library worked out from the bytes written.
    int expected = 0;
    bool selectFirst = false;
    for (int i = 0; i < files; ++i) {
        const QStringList lines = snippets::snippetLines(contents.at(i), page);
        // The first file without lines ends the library: with files 1, 2 and 4 filled and 3 empty,
        // two entries are expected.
        if (lines.isEmpty())
            break;
        FUZZ_CHECK(i < lib.entries.size());
        const snippets::Entry &e = lib.entries.at(i);
        FUZZ_CHECK(e.title == lines.at(0));
        ++expected;
        // A lone title still counts as an entry but is the last one, and its comment must be empty
        // even if a comment file was written.
        if (lines.size() < 2) {
            FUZZ_CHECK(e.insideTag.isEmpty() && e.code.isEmpty() && e.comment.isEmpty());
            break;
        }
        FUZZ_CHECK(e.insideTag == lines.at(1));
        QString code;
        // Each code line gets a break, the last one too: lines T, I, a, b give "a\r\nb\r\n", and a
        // two-line file gives empty code.
        for (qsizetype k = 2; k < lines.size(); ++k)
            code += lines.at(k) + QStringLiteral("\r\n");
        FUZZ_CHECK(e.code == code);
        const QStringList commentLines = snippets::snippetLines(comments.at(i), page);
        FUZZ_CHECK(e.comment == (commentLines.isEmpty() ? QString() : commentLines.first()));
        // Needs a file with at least two lines; a single title-only entry leaves it false.
        selectFirst = true;
    }
    FUZZ_CHECK(lib.entries.size() == expected);
    FUZZ_CHECK(lib.selectFirst == selectFirst);
    return 0;
}
