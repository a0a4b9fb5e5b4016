#include "textsearch.h"

CaseFolder::CaseFolder(const QLocale &locale)
    : m_locale(locale), m_map(new char16_t[0x10000]())
{
    // ASCII up front (Turkish lowers I to a dotless i, so even these ask the locale).
    // 0 folds to itself; it doubles as the "not computed" marker and is never looked up.
    for (char16_t c = 1; c < 0x80; ++c)
        m_map[c] = computeFold(c);
}

CaseFolder::~CaseFolder() = default;

char16_t CaseFolder::computeFold(char16_t c) const
{
    const QChar ch(c);
    if (ch.isSurrogate())
        return c;
    const QString lowered = m_locale.toLower(QString(ch));
    // A lower case longer than one unit (U+0130 becomes i plus a combining dot) keeps its
    // base letter, so the folded text stays as long as the original.
    QChar low = ch.toLower();
    if (lowered.size() == 1 || (lowered.size() > 1 && !lowered.at(0).isSurrogate()))
        low = lowered.at(0);
    return low.toCaseFolded().unicode();
}

char16_t CaseFolder::fold(char16_t c) const
{
    if (c == 0)
        return 0;
    char16_t f = m_map[c];
    if (f == 0) {
        f = computeFold(c);
        if (f == 0) // never store the marker
            return 0;
        m_map[c] = f;
    }
    return f;
}

QString CaseFolder::fold(QStringView text) const
{
    const qsizetype n = text.size();
    QString out(n, Qt::Uninitialized);
    const char16_t *src = text.utf16();
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            dst[i] = m_map[c];
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            // A pair folds as one code point; folding never leaves the supplementary planes.
            const char32_t cp = QChar::surrogateToUcs4(c, src[i + 1]);
            char32_t f = QChar::toCaseFolded(cp);
            if (!QChar::requiresSurrogates(f))
                f = cp;
            dst[i] = QChar::highSurrogate(f);
            dst[i + 1] = QChar::lowSurrogate(f);
            ++i;
        } else {
            dst[i] = fold(c);
        }
    }
    return out;
}

namespace textsearch {

QString ReplaceAllText(const QString &text, const QString &what, const QString &with,
                       const QLocale &locale, qsizetype *hits)
{
    if (hits)
        *hits = 0;
    if (what.isEmpty() || text.size() < what.size())
        return text;
    const CaseFolder folder(locale);
    const QString foldedText = folder.fold(text);
    const QString foldedWhat = folder.fold(what);

    QString out;
    qsizetype count = 0;
    qsizetype pos = 0;
    qsizetype hit = foldedText.indexOf(foldedWhat, 0, Qt::CaseSensitive);
    if (hit < 0)
        return text;
    out.reserve(text.size());
    while (hit >= 0) {
        out.append(QStringView(text).mid(pos, hit - pos));
        out.append(with);
        ++count;
        pos = hit + what.size();
        hit = foldedText.indexOf(foldedWhat, pos, Qt::CaseSensitive);
    }
    out.append(QStringView(text).mid(pos));
    if (hits)
        *hits = count;
    return out;
}

} // namespace textsearch
