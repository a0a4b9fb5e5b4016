#pragma once

#include "common/codepage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

/**
 * A charset table as the conversion reads it: the first 64 lines of a text file in the
 * code page, each split at "=" into a source text (before the first "=") and a target
 * text (up to a second "=" or the line's end). Nothing is trimmed.
 */
struct CharsetTable
{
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

private:
    std::vector<qint16> m_line;   // per BMP unit: index of the line that changes it, or -1
    QStringList m_targets;
    bool m_singleUnitTargets = true;
    std::vector<char16_t> m_unit; // when every target is one unit: the unit map
};
