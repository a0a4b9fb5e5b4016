/*
 * Converts between single-byte text and Unicode through tables that each page builds once in its
 * constructor. All pages live in one registry, made on first use; byName() searches it,
 * fromSetting() adds the fallback and warning, and system() keeps the result for the environment.
 * Decoding indexes by byte, while encoding indexes a 65,536-entry reverse table by UTF-16 unit.
 * ASCII maps to itself in both directions, and the fast paths depend on that.
 */
#include "codepage.h"
#include "codepagetables.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// upper must hold 128 entries, for bytes 0x80 to 0xFF. The reverse table starts zeroed, so
// characters that get no entry read as unencodable.
CodePage::CodePage(const char *name, const char16_t *upper)
    : m_name(QString::fromLatin1(name)), m_fromUnicode(new unsigned char[0x10000]())
{
    for (int b = 0; b < 0x80; ++b)
        m_toUnicode[b] = char16_t(b);
    for (int b = 0; b < 0x80; ++b)
        m_toUnicode[0x80 + b] = upper[b];
    // From the top down, so that a character two bytes share gets the lower one, as the
    // sorted search before did.
    for (int b = 0xFF; b >= 0x80; --b)
        m_fromUnicode[m_toUnicode[b]] = static_cast<unsigned char>(b - 0x80 + 1);
    std::memset(m_utf8, 0, sizeof m_utf8);
    for (int b = 0; b < 256; ++b) {
        const char16_t u = m_toUnicode[b];
        if (u < 0x80) {
            m_utf8[b][0] = static_cast<unsigned char>(u);
            m_utf8Length[b] = 1;
        } else if (u < 0x800) {
            // For example, U+0416 gives 0xC0 | 0x10 = 0xD0 here and 0x80 | 0x16 = 0x96 next.
            m_utf8[b][0] = static_cast<unsigned char>(0xC0 | (u >> 6));
            m_utf8[b][1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            m_utf8Length[b] = 2;
        } else {
            m_utf8[b][0] = static_cast<unsigned char>(0xE0 | (u >> 12));
            m_utf8[b][1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            m_utf8[b][2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            m_utf8Length[b] = 3;
        }
    }
}

namespace {
// The pages are never removed or replaced, so pointers and references handed out by the lookups
// stay valid until static destruction.
const std::vector<std::unique_ptr<CodePage>> &registry()
{
    static const std::vector<std::unique_ptr<CodePage>> pages = [] {
        std::vector<std::unique_ptr<CodePage>> v;
        v.reserve(codepage_tables::count);
        for (int i = 0; i < codepage_tables::count; ++i)
            v.push_back(std::make_unique<CodePage>(codepage_tables::all[i].name,
                                                   codepage_tables::all[i].upper));
        return v;
    }();
    return pages;
}
} // namespace

// Only the request is lowercased, so table names must be lowercase to match. An alias recurses
// with a name that is no alias itself, so the recursion ends after one step.
const CodePage *CodePage::byName(const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    for (const auto &p : registry())
        if (p->m_name == wanted)
            return p.get();
    // Common spellings of the same pages.
    if (wanted == QLatin1String("cp1251"))
        return byName(QStringLiteral("windows-1251"));
    if (wanted == QLatin1String("cp1252"))
        return byName(QStringLiteral("windows-1252"));
    if (wanted == QLatin1String("koi8r"))
        return byName(QStringLiteral("koi8-r"));
    if (wanted == QLatin1String("latin1") || wanted == QLatin1String("latin-1"))
        return byName(QStringLiteral("iso-8859-1"));
    return nullptr;
}

QStringList CodePage::knownNames()
{
    QStringList names;
    for (const auto &p : registry())
        names << p->m_name;
    return names;
}

const CodePage &CodePage::fromSetting(const QByteArray &value, QString *warning)
{
    if (warning)
        warning->clear();
    // The tables must include windows-1251, because this pointer is dereferenced without a check.
    const CodePage *fallback = byName(QStringLiteral("windows-1251"));
    if (value.trimmed().isEmpty())
        return *fallback;
    if (const CodePage *p = byName(QString::fromLocal8Bit(value)))
        return *p;
    if (warning)
        *warning = QStringLiteral("Unknown code page \"%1\" in TAGLOOM_CODEPAGE; using "
                                  "windows-1251. Known code pages: %2")
                       .arg(QString::fromLocal8Bit(value), knownNames().join(QStringLiteral(", ")));
    return *fallback;
}

const CodePage &CodePage::system()
{
    // Runs on the first call only: later changes to the variable have no effect, and the warning
    // is not repeated.
    static const CodePage *page = [] {
        QString warning;
        const CodePage *p = &fromSetting(qgetenv("TAGLOOM_CODEPAGE"), &warning);
        if (!warning.isEmpty())
            std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
        return p;
    }();
    return *page;
}

QString CodePage::decode(const QByteArray &bytes) const
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = QChar(m_toUnicode[src[i]]);
    return out;
}

QByteArray CodePage::decodeToUtf8(const QByteArray &bytes) const
{
    // The first pass adds up the exact output length, so the buffer is allocated once and the
    // second pass needs no bounds checks.
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype size = 0;
    for (qsizetype i = 0; i < n; ++i)
        size += m_utf8Length[src[i]];
    // Three bytes of slack let every byte copy a whole padded sequence.
    QByteArray out(size + 3, Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII go eight bytes at a time.
        if (n - i >= 8) {
            quint64 word;
            std::memcpy(&word, src + i, 8);
            // A set top bit in any of the eight bytes means the word is not all ASCII; then one
            // byte is converted below and the test is tried again from the next.
            if ((word & 0x8080808080808080ULL) == 0) {
                std::memcpy(dst, &word, 8);
                dst += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char b = src[i++];
        // Four bytes are written but dst advances by the real length, so the next copy overwrites
        // the padding. A final one-byte character spills three bytes past size, which truncate()
        // cuts off.
        std::memcpy(dst, m_utf8[b], 4);
        dst += m_utf8Length[b];
    }
    out.truncate(size);
    return out;
}

int CodePage::encodeChar(QChar c) const
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    const int b = m_fromUnicode[u];
    // Stored values run from 1 for byte 0x80 to 128 for byte 0xFF, so 1 gives 0x80 + 1 - 1 = 0x80.
    return b ? 0x80 + b - 1 : -1;
}

QByteArray CodePage::encode(const QString &text, qsizetype *firstUnencodable) const
{
    if (firstUnencodable)
        *firstUnencodable = -1;
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    const QChar *src = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = src[i].unicode();
        if (u < 0x80) {
            dst[i] = char(u);
            continue;
        }
        const int b = encodeChar(src[i]);
        if (b < 0) {
            // The offset is still -1 only before the first failure, so later ones don't overwrite
            // it.
            if (firstUnencodable && *firstUnencodable < 0)
                *firstUnencodable = i;
            dst[i] = '?';
        } else {
            dst[i] = char(b);
        }
    }
    return out;
}

bool CodePage::canEncode(const QString &text) const
{
    // Judged by the offset, not the output, since a real '?' in the text encodes to the same byte
    // as a replacement.
    qsizetype bad = -1;
    encode(text, &bad);
    return bad < 0;
}
