/*
 * Converts file names between the system's bytes and QString, and uses that for existence checks
 * and readable names. fromNative decodes stretches of valid UTF-8 and turns each remaining byte
 * into one code unit above kRawBase; toNative subtracts the same base, so the two must change
 * together. display decodes those units through a code page, so its result is for reading, not for
 * opening files.
 */
#include "nativepath.h"

#include "codepage.h"

#include <sys/stat.h>

namespace nativepath {

namespace {

// Only bytes from 0x80 up are ever added to this, since validSequence accepts all ASCII; hence the
// range U+DC80 to U+DCFF in isRaw.
constexpr char16_t kRawBase = 0xDC00;

bool isRaw(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

/** Length of the valid UTF-8 sequence at p (1..4), or 0 when the bytes there are not one. */
int validSequence(const unsigned char *p, qsizetype left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    // The bound is checked before the read, so a sequence cut off by the end of the name gives 0.
    auto cont = [&](int i) { return i < left && (p[i] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        if (b == 0xE0 && p[1] < 0xA0)
            return 0; // overlong
        // ED B3 8F would spell U+DCCF, the unit that stands for a kept byte CF. Refused here, it
        // becomes three units: U+DCED, U+DCB3, U+DC8F.
        if (b == 0xED && p[1] >= 0xA0)
            return 0; // a surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if (b == 0xF0 && p[1] < 0x90)
            return 0; // overlong
        if (b == 0xF4 && p[1] >= 0x90)
            return 0; // above U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

QString fromNative(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype run = i;
        while (run < n) {
            const int len = validSequence(p + run, n - run);
            if (len == 0)
                break;
            run += len;
        }
        if (run > i)
            out += QString::fromUtf8(bytes.constData() + i, run - i);
        // Takes a single byte, then the scan resumes right after it, so valid text following a bad
        // byte is still decoded.
        if (run < n)
            out += QChar(char16_t(kRawBase + p[run++]));
        i = run;
    }
    return out;
}

QByteArray toNative(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype i = 0;
    const qsizetype n = path.size();
    while (i < n) {
        qsizetype run = i;
        while (run < n && !isRaw(path.at(run)))
            ++run;
        if (run > i)
            out += QStringView(path).mid(i, run - i).toUtf8();
        while (run < n && isRaw(path.at(run)))
            out += char(path.at(run++).unicode() - kRawBase);
        i = run;
    }
    return out;
}

bool hasRawBytes(const QString &path)
{
    for (const QChar c : path) {
        if (isRaw(c))
            return true;
    }
    return false;
}

QString display(const QString &path, const QByteArray &codePageName)
{
    if (!hasRawBytes(path))
        return path;
    // An empty or unknown name falls back to the system code page.
    const CodePage *named = codePageName.isEmpty()
                              ? nullptr
                              : CodePage::byName(QString::fromLatin1(codePageName));
    const CodePage &page = named ? *named : CodePage::system();
    QString out;
    qsizetype i = 0;
    while (i < path.size()) {
        if (!isRaw(path.at(i))) {
            out += path.at(i++);
            continue;
        }
        QByteArray raw;
        while (i < path.size() && isRaw(path.at(i)))
            raw += char(path.at(i++).unicode() - kRawBase);
        out += page.decode(raw);
    }
    return out;
}

bool exists(const QString &path)
{
    // A dangling link, or a folder that may not be searched, also counts as not existing.
    struct stat st = {};
    return !path.isEmpty() && ::stat(toNative(path).constData(), &st) == 0;
}

} // namespace nativepath
