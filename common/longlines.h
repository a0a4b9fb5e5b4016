#pragma once

#include <QByteArrayView>
#include <QObject>

class TextField;

/** What the long-line layout computes, apart from any widget. */
namespace longlines {

/** Lines longer than this many bytes (UTF-8, line end not counted) put the field in
 *  long-line mode. Below it Scintilla lays a line out in a few milliseconds anyway. */
constexpr qsizetype kLongLineBytes = qsizetype(16) * 1024;
/** The longest run of text that is measured as one piece in long-line mode: short enough
 *  to be kept in Scintilla's cache of measured pieces (which holds pieces under 30 bytes). */
constexpr int kMaxRunBytes = 16;
/** A larger text keeps going without style bytes (they would double its memory): its long
 *  lines get only the larger caches. */
constexpr qsizetype kStyleBytesLimit = qsizetype(4) << 20;
/** Pieces kept measured in long-line mode; Scintilla's default is 1024. */
constexpr int kPositionCacheEntries = 16384;

/** The length in bytes of the longest line (CR LF, a lone CR and a lone LF end a line; the
 *  end is not counted). */
qsizetype longestLine(QByteArrayView utf8);

/** Whether a piece may begin before this byte: an ASCII character, or a basic Cyrillic
 *  letter. Never before a continuation byte or a character that may combine with the one
 *  before it, so that a piece measures as it would inside the line. */
inline bool mayStartPiece(unsigned char b)
{
    return b < 0x80 || b == 0xD0 || b == 0xD1;
}

/** Whether a piece may begin before this byte right after a blank: any character but a
 *  combining diacritical mark (U+0300 to U+036F). */
inline bool mayFollowBlank(unsigned char b)
{
    return (b & 0xC0) != 0x80 && b != 0xCC && b != 0xCD;
}

/** Spaces, tabs and line ends. */
inline bool isBlank(unsigned char b)
{
    return b == ' ' || b == '\t' || b == '\r' || b == '\n';
}

/** Style bytes 0 and 1 (which look the same) for `length` bytes of text, so that the text
 *  is measured in short pieces: blanks get style 1, a word after blanks starts with style
 *  0, and inside a word the style changes before '<' and after kMaxRunBytes bytes (where a
 *  piece may start). styleBefore is the style of the byte before the first one (1 at the
 *  start of the text or after a blank). Adjacent pieces of the same style are measured as
 *  one, which is harmless. */
void pieceStyles(const char *utf8, qsizetype length, char styleBefore, char *styles);

} // namespace longlines

/**
 * Long-line mode of a text field. Scintilla measures every character of a line each time
 * it lays the line out, through Qt's text layout in pieces of about a hundred bytes; on a
 * line of a megabyte that takes the better part of a second, on each paint and keystroke.
 * In long-line mode the line is cut into short pieces by style bytes that all look the
 * same, so that nearly every piece is found in Scintilla's cache of measured pieces, and
 * the layout of the line is kept between paints. Nothing that can be seen changes: not
 * the text, the font, the colours, the caret, the selection or the scrolling.
 *
 * The mode turns on when the field's text gets a line longer than kLongLineBytes (a
 * whole-text write, or the line the caret is on after a change) and off with the next
 * whole-text write that has none. While a lexer styles the text (highlighting), or the
 * text is larger than kStyleBytesLimit, the styles stay as they are and only the caches
 * are enlarged. QsciScintilla's caret signal (cursorPositionChanged), which counts the
 * caret's column from the start of its line, is not raised while the mode is on.
 */
class LongLines : public QObject
{
    Q_OBJECT

public:
    /** Works on the field it is given, which owns it. */
    explicit LongLines(TextField &field);

    bool isOn() const { return m_on; }

    /** Called by the field before a whole-text write of these bytes, while the old text is
     *  still in: the document's kind is switched now, when it costs least. */
    void beforeTextSet(QByteArrayView utf8);
    /** Called by the field once the new text is in. */
    void afterTextSet();

private:
    bool lexerStyles() const;
    void turnOn();
    void turnOff();
    void setByteMarks(bool on);
    void copyStyle(int from, int to);
    void onChanged();
    /** Styles from where the styles end up to `position` (only near the last edit,
     *  unless `whole`). */
    void styleTo(qsizetype position, bool whole);
    static constexpr qsizetype kRestyleMargin = 4096;
    /** Edits that change the length by at most this many bytes are not restyled. */
    static constexpr qsizetype kSmallEdit = 64;

    TextField &m_field;
    bool m_on = false;
    bool m_wantOn = false;
    bool m_ownStyleBytes = false; // the style bytes were taken on for the mode
    bool m_caretSignalOff = false;
    qsizetype m_lengthStyled = 0;
};
