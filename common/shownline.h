#pragma once

#include <QString>

/** Texts read from files as they are shown in lists and boxes: a line of any length is
 *  cut to a length that text layout copes with (a line of hundreds of megabytes would
 *  take the toolkit's layout down), while the whole text stays with the caller. */
namespace shownline {

/** The longest text shown, in characters. */
constexpr qsizetype kMaxChars = 1000;

/** text itself when it is at most max characters long, else its first max characters
 *  (one fewer rather than half a surrogate pair) followed by "…". */
QString cut(const QString &text, qsizetype max = kMaxChars);

/** Every line of text cut as by cut(); the line breaks (CR LF, CR or LF) stay. */
QString cutLines(const QString &text, qsizetype max = kMaxChars);

/** Whether cutLines would change text. */
bool needsCut(const QString &text, qsizetype max = kMaxChars);

} // namespace shownline
