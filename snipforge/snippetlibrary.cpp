#include "snippetlibrary.h"

#include "common/encoding.h"
#include "common/textfile.h"

#include <QDir>

namespace snippets {

QString snippetPath(const QString &codesDir, int n)
{
    return QDir(codesDir).filePath(QString::number(n));
}

QStringList snippetLines(const QByteArray &bytes, const CodePage &page)
{
    const Encoding fallback = Encoding::byName(page.name()).value_or(encoding::defaultEncoding());
    const Encoding e = encoding::detectEncoding(bytes, fallback).encoding;
    return textfile::splitLines(e.decodeFile(bytes));
}

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString firstLine(const QString &path, const CodePage &page)
{
    const textfile::ReadResult r = textfile::readBytes(path);
    if (!r.ok)
        return QString();
    const QStringList lines = snippetLines(r.bytes, page);
    return lines.isEmpty() ? QString() : lines.constFirst();
}
} // namespace

Library loadLibrary(const QString &codesDir, const CodePage &page)
{
    return loadLibrary(QStringList{codesDir}, page);
}

namespace {
/** Reads one folder's files 1, 2, ... onto lib until lib holds kMaxSnippets entries. */
void loadFolder(Library &lib, const QString &codesDir, const CodePage &page)
{
    for (int n = 1; lib.entries.size() < kMaxSnippets; ++n) {
        const QString path = snippetPath(codesDir, n);
        // A directory, FIFO or device of that name is refused without blocking.
        const textfile::ReadResult r = textfile::readBytes(path);
        if (!r.ok)
            break;
        const QStringList lines = snippetLines(r.bytes, page);
        if (lines.isEmpty())
            break;
        Entry e;
        e.title = lines.at(0);
        if (lines.size() < 2) {
            // A title without a must-be-inside line is listed and ends the library.
            lib.entries << e;
            break;
        }
        e.insideTag = lines.at(1);
        qsizetype size = 0;
        for (qsizetype i = 2; i < lines.size(); ++i)
            size += lines.at(i).size() + 2;
        e.code.reserve(size);
        for (qsizetype i = 2; i < lines.size(); ++i) {
            e.code += lines.at(i);
            e.code += kCrLf;
        }
        e.comment = firstLine(path + QStringLiteral(".cmt"), page);
        lib.entries << e;
        lib.selectFirst = true;
    }
}
} // namespace

Library loadLibrary(const QStringList &codesDirs, const CodePage &page)
{
    Library lib;
    for (const QString &dir : codesDirs) {
        if (lib.entries.size() >= kMaxSnippets)
            break;
        loadFolder(lib, dir, page);
    }
    return lib;
}

QString clipboardText(const QString &boxText)
{
    // A text box holds paragraphs (U+2029 in its raw text, '\n' in plain text) and, after
    // Shift+Enter, line separators (U+2028): each one is a line break of the code.
    QString out;
    out.reserve(boxText.size() + boxText.size() / 16);
    for (const QChar c : boxText) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n'))
            out += kCrLf;
        else
            out += c;
    }
    return out;
}

} // namespace snippets
