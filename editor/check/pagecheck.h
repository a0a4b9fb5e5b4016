#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

/**
 * Checking a page with libtidy: the text goes in as UTF-8 from memory and is never
 * changed; what comes out is tidy's warnings and errors with their places. Lines and
 * columns are 1-based; a column counts characters (code points), as tidy does, with a tab
 * as one character.
 */
namespace pagecheck {

enum class Severity { Info, Warning, Error };

struct Problem {
    Severity severity = Severity::Warning;
    int line = 0;
    int column = 0;
    QString message;       // tidy's own English text
    QString id;            // tidy's message key (MISSING_ENDTAG_BEFORE, ...), for translations
    QStringList arguments; // tidy's arguments of the message in its order (element names, ...)
    bool operator==(const Problem &o) const
    {
        return severity == o.severity && line == o.line && column == o.column && id == o.id
            && message == o.message && arguments == o.arguments;
    }
};

struct Options {
    bool accessibility = false; // tidy's accessibility checks (level 1) when on
};

/** What a check gives: the problems in the order of their places. */
struct Result {
    QList<Problem> problems;
    bool cancelled = false;
};

/** The DOCTYPE of the page, when it has one before its first element ("" when not). */
QString doctypeOf(QByteArrayView utf8);

/** The text tidy reads: `{{ ... }}` template pieces and PHP inside tags masked by as many
 *  blanks or letters as they have characters, so that no line or column moves. */
QByteArray maskTemplates(const QByteArray &utf8);

/**
 * Checks the page. progress hears the line tidy's messages have come to and the number
 * of lines (a rough measure: tidy reports no other progress); cancel is read between
 * messages and after the parse, and a cancelled check gives no problems.
 */
Result check(const QByteArray &utf8, const Options &options = Options(),
             const std::function<void(int line, int lines)> &progress = {},
             const std::atomic_bool *cancel = nullptr);

QString severityName(Severity s);

} // namespace pagecheck

Q_DECLARE_METATYPE(pagecheck::Result)
