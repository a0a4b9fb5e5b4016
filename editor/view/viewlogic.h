#pragma once

#include <QByteArrayView>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

/** What the View menu's switches compute, apart from any widget. */
namespace viewlogic {

/** One switch of the View menu: its key in section "View" and its value when none is
 *  stored. */
struct Switch {
    const char *key;
    bool defaultOn;
};

constexpr Switch kHighlighting{"Highlighting", false};
constexpr Switch kLineNumbers{"LineNumbers", false};
constexpr Switch kCaretPosition{"CaretPosition", false};
constexpr Switch kLivePreview{"LivePreview", false};
constexpr Switch kRememberSize{"RememberSize", true};

/** A stored switch: "1" is on, "0" is off, anything else gives the default. */
bool switchFromSetting(const QString &value, bool fallback);

/** Highlighting stops above this many bytes of text: style bytes would double the memory
 *  a large page takes, and the lexer's work grows with it. */
constexpr qsizetype kHighlightLimitBytes = qsizetype(8) << 20;
/** Live preview follows texts up to this size; larger ones wait for F12, so that writing
 *  the preview file never holds up typing. */
constexpr qsizetype kLivePreviewLimitBytes = qsizetype(4) << 20;
/** The quiet time after the last change before the live preview is rewritten. */
constexpr int kLivePreviewDelayMs = 300;

/** Digits of the largest line number (at least 1). */
int lineNumberDigits(qsizetype lineCount);
/** Width of the line-number margin in pixels: the digits and one digit's room. */
int lineNumberMarginWidth(int digits, int digitWidth);

/** Characters (code points) of UTF-8 bytes: every byte that does not continue a
 *  sequence. */
qsizetype countCharacters(QByteArrayView utf8);

/** A stretch of a stylesheet inside a <style> element, in bytes of the page. */
struct CssMark {
    enum Kind { Selector, Property, Value, Comment };
    qsizetype start;
    qsizetype length;
    Kind kind;
};
/** The marks of every <style> element's content in a page (UTF-8): selectors outside
 *  braces, property names and values inside them, and comments. The HTML lexer leaves
 *  that content plain. */
QList<CssMark> cssMarks(QByteArrayView html);

/** The caret line: "line:column", and " (n)" with n characters selected. Both 1-based. */
QString caretText(qsizetype line, qsizetype column, qsizetype selected);
/** The same in words, for the tool tip. */
QString caretToolTip(qsizetype line, qsizetype column, qsizetype selected);

/** Where a window of the stored place goes: no smaller than minimum, no larger than the
 *  available area (unless minimum is larger), and moved inside it. */
QRect placeInside(const QRect &wanted, const QRect &available, const QSize &minimum);

/** "x,y,width,height", and back; an invalid rectangle for anything else. */
QString rectToSetting(const QRect &r);
QRect rectFromSetting(const QString &value);

} // namespace viewlogic
