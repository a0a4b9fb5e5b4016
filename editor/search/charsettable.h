#pragma once

#include "common/codepage.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class PieceSink;

/**
 * A charset table as the conversion reads it: the first 64 lines of a text file in the
 * code page, each split at "=" into a source text (before the first "=") and a target
 * text (up to a second "=" or the line's end). Nothing is trimmed.
 */
struct CharsetTable {
    static constexpr int kLines = 64;

    QStringList sources;
    QStringList targets;

    struct ReadResult {
        bool ok = false;
        QString error; // names the file when !ok
    };

    /** Reads a table file; on failure the table stays empty and error says why. */
    static ReadResult read(const QString &path, CharsetTable &table,
                           const CodePage &page = CodePage::system());
    /** Reads the first 64 lines of a text already split; error names `name`. */
    static ReadResult fromLines(const QStringList &lines, const QString &name, CharsetTable &table);
};

/**
 * The table's first-match mapping, worked out once: for each character, the first line
 * whose source is that character and whose target differs from it. Applying it gives
 * exactly what trying the 64 lines in order for every character gives.
 */
class CharsetMapping
{
public:
    explicit CharsetMapping(const CharsetTable &table);

    /** Converts every character once; a converted character is never looked up again.
     *  yield, when given, is called now and then during a long text. */
    QString apply(const QString &text, const std::function<void()> &yield = {}) const;
    /** The same over UTF-8: exactly apply(QString::fromUtf8(utf8)).toUtf8(), a character
     *  at a time on the bytes where the mapping allows (every target one character of the
     *  Basic Multilingual Plane, the input plain valid UTF-8); else by that route. */
    QByteArray applyUtf8(QByteArrayView utf8, const std::function<void()> &yield = {}) const;
    /** The same, where goOn is called now and then during a long text and ends the run when
     *  it answers false (the bytes may be gone by then: nothing more is read); empty then. */
    std::optional<QByteArray> applyUtf8While(QByteArrayView utf8,
                                             const std::function<bool()> &goOn) const;

    /** The same into out, in pieces as it is made (see PieceSink); false when goOn said
     *  stop (out may have heard of part of the result by then). */
    bool applyUtf8Into(QByteArrayView utf8, PieceSink &out,
                       const std::function<bool()> &goOn) const;

private:
    static constexpr qsizetype kChunkBytes = qsizetype(1) << 16;
    /** Maps the bytes into out a character at a time, up to where they stop being plain
     *  valid UTF-8; returns how far it came. *stopped is set when goOn said so. */
    qsizetype mapBytes(QByteArrayView utf8, PieceSink &out, const std::function<bool()> &goOn,
                       bool *stopped) const;

    std::vector<qint16> m_line; // per BMP unit: index of the line that changes it, or -1
    QStringList m_targets;
    bool m_singleUnitTargets = true;
    std::vector<char16_t> m_unit; // when every target is one unit: the unit map
    bool m_bytewise = false;      // the unit map changes no surrogate and makes none
    bool m_asciiKept = false;     // no ASCII character changes
    std::vector<quint32> m_small; // below U+0800: the result's bytes, their count on top
    bool m_growsBytes = false;    // some character's result is longer in UTF-8
    bool m_pairsStay = true;      // every two-byte character's result is two bytes too
};
