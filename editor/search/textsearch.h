#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PieceSink;

/**
 * Case-insensitive matching by the user's locale: each UTF-16 unit (each surrogate pair)
 * is lowered by the locale's rules and then case-folded, one character at a time, so a
 * folded text has exactly the length of the original and offsets carry over unchanged.
 * A character whose locale lower case is longer than itself (U+0130 outside Turkish)
 * takes the first unit of it, its base letter.
 */
class CaseFolder
{
public:
    explicit CaseFolder(const QLocale &locale = QLocale());
    ~CaseFolder();

    /** The folded form of one BMP unit (surrogates come back unchanged). */
    char16_t fold(char16_t c) const;
    /** The folded text; always as long as text. */
    QString fold(QStringView text) const;
    /** The same into dst, which has room for text.size() units. */
    void foldInto(QStringView text, char16_t *dst) const;
    /**
     * Decodes and folds n bytes of UTF-8 in one pass: dst receives the units that
     * fold(utf8text::decode(...)) gives,
     * and byteAt[u] the offset of the first byte of unit u's character. Both need room for
     * n units. Returns the number of units, or -1 when the bytes are not valid UTF-8 (or
     * end inside a character).
     */
    qsizetype foldUtf8(const unsigned char *p, qsizetype n, char16_t *dst, quint32 *byteAt) const;

private:
    char16_t computeFold(char16_t c) const;

    QLocale m_locale;
    // Folded units of the BMP, computed on first use; 0 marks "not computed yet".
    mutable std::unique_ptr<char16_t[]> m_map;
};

namespace textsearch {

/** True when the text holds half a surrogate pair: such a text cannot be searched as UTF-8
 *  and takes the QString route. */
bool hasLoneSurrogate(QStringView s);

/**
 * Replace All: scans text from its start, replaces each occurrence of what (letter case
 * ignored by the locale's rules) by with as typed, and resumes after the occurrence, so
 * occurrences never overlap and replacements are never searched again. An empty what
 * gives the text back unchanged. *hits, when given, receives the number of replacements.
 */
QString ReplaceAllText(const QString &text, const QString &what, const QString &with,
                       const QLocale &locale = QLocale(), qsizetype *hits = nullptr);

/**
 * The same Replace All over the text as UTF-8: gives exactly
 * ReplaceAllText(QString::fromUtf8(utf8), ...).toUtf8(), without the whole text as a
 * QString in between: the stretches between occurrences are copied as bytes. Input that
 * is not plain valid UTF-8 (or a search text or replacement with half a surrogate pair)
 * takes the QString route. progress, when given, hears of the bytes done now and then; when
 * it answers false the run stops at once (the bytes may be gone: nothing more is read),
 * gives an empty result and sets *hits to -1.
 */
QByteArray ReplaceAllUtf8(QByteArrayView utf8, const QString &what, const QString &with,
                          const QLocale &locale = QLocale(), qsizetype *hits = nullptr,
                          const std::function<bool(qint64 done, qint64 total)> &progress = {});

/**
 * The same Replace All with its result handed to into in pieces, in order, as it is made:
 * the new text never exists whole beside the old. Nothing reaches into when there is no
 * occurrence. Returns the number of occurrences, or -1 when progress said stop (into may
 * have heard of part of the result by then).
 */
qsizetype ReplaceAllUtf8Into(QByteArrayView utf8, const QString &what, const QString &with,
                             const QLocale &locale, PieceSink &into,
                             const std::function<bool(qint64 done, qint64 total)> &progress = {});

/** Whether the search text occurs in the UTF-8 at all; cheap when it does early (the scan
 *  stops within a megabyte of the first occurrence). */
bool OccursInUtf8(QByteArrayView utf8, const QString &what, const QLocale &locale = QLocale());

/**
 * The UTF-8 Replace All's fast route, for a search text that folds to ASCII only: the raw
 * bytes are compared through a 256-entry fold table, nothing is decoded. Empty when it does
 * not apply (a search text folding past ASCII, input that is not plain valid UTF-8, or a
 * character in the text past ASCII that folds into the search text, like the Kelvin sign
 * into k); ReplaceAllUtf8 then takes its general route. Public for tests and fuzzing.
 */
std::optional<QByteArray>
ReplaceAllAsciiFolded(QByteArrayView utf8, const QString &what, const QString &with,
                      const QLocale &locale = QLocale(), qsizetype *hits = nullptr,
                      const std::function<bool(qint64 done, qint64 total)> &progress = {});

/** The same for a search text whose folded units are all below U+0800 (Latin, Greek,
 *  Cyrillic letters): each character is one or two bytes, folded as it is read. Empty when
 *  it does not apply (also when a character of three bytes in the text folds into the
 *  search text, or the first character has too many forms). */
std::optional<QByteArray>
ReplaceAllTwoByteFolded(QByteArrayView utf8, const QString &what, const QString &with,
                        const QLocale &locale = QLocale(), qsizetype *hits = nullptr,
                        const std::function<bool(qint64 done, qint64 total)> &progress = {});

/** Builds the tables the fast routes above consult for this locale (kept for the process),
 *  so that the first Replace All does not wait for them. Safe from any thread; the window
 *  that offers Replace All calls it off the interface thread as it opens. */
void prepareFolding(const QLocale &locale);

} // namespace textsearch
