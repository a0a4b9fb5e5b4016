#include "longlines.h"

#include "textfield.h"

#include <QByteArray>

#include <cstring>
#include <utility>

namespace longlines {

qsizetype longestLine(QByteArrayView utf8)
{
    const char *p = utf8.data();
    const qsizetype n = utf8.size();
    qsizetype longest = 0;
    qsizetype start = 0;
    while (start <= n) {
        // memchr finds the LF ends fast; a line without one may still hold lone CRs.
        const void *lf = n > start ? std::memchr(p + start, '\n', size_t(n - start)) : nullptr;
        const qsizetype end = lf ? static_cast<const char *>(lf) - p : n;
        if (end - start > longest) {
            qsizetype from = start;
            while (from <= end) {
                const void *cr = end > from ? std::memchr(p + from, '\r', size_t(end - from))
                                            : nullptr;
                const qsizetype to = cr ? static_cast<const char *>(cr) - p : end;
                longest = qMax(longest, to - from);
                from = to + 1;
            }
        }
        start = end + 1;
    }
    return longest;
}

void pieceStyles(const char *utf8, qsizetype length, char styleBefore, char *styles)
{
    const auto *b = reinterpret_cast<const unsigned char *>(utf8);
    char style = styleBefore;
    bool afterBlank = styleBefore == 1;
    int run = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char c = b[i];
        const bool blank = isBlank(c);
        if (blank) {
            style = 1;
        } else if (afterBlank) {
            // A word after blanks starts with style 0 (a combining mark stays with the
            // blank): the styles after a blank never depend on what came before it.
            if (mayFollowBlank(c)) {
                style = 0;
                run = 0;
            }
        } else if (mayStartPiece(c) && (run >= kMaxRunBytes || c == '<')) {
            style = style ? 0 : 1;
            run = 0;
        }
        afterBlank = blank;
        ++run;
        styles[i] = style;
    }
}

} // namespace longlines

LongLines::LongLines(TextField &field) : QObject(&field), m_field(field)
{
    connect(&m_field, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int position) {
        if (m_on && m_ownStyleBytes && !lexerStyles())
            styleTo(position, false);
    });
    connect(&m_field, &TextField::changed, this, &LongLines::onChanged);
}

bool LongLines::lexerStyles() const
{
    const long lexer = m_field.SendScintilla(QsciScintillaBase::SCI_GETLEXER);
    return lexer != QsciScintillaBase::SCLEX_CONTAINER && lexer != QsciScintillaBase::SCLEX_NULL;
}

void LongLines::beforeTextSet(QByteArrayView utf8)
{
    m_wantOn = longlines::longestLine(utf8) > longlines::kLongLineBytes;
    if (m_wantOn == m_on)
        return;
    // The document is copied when its kind changes: now the old text is in, which for a
    // text that brings the mode on is the short one.
    if (m_wantOn) {
        if (utf8.size() <= longlines::kStyleBytesLimit && !lexerStyles()
            && !m_field.hasStyleBytes()) {
            m_field.setStyleBytes(true);
            m_ownStyleBytes = true;
        }
    } else {
        turnOff();
    }
}

void LongLines::afterTextSet()
{
    if (m_wantOn)
        turnOn();
}

void LongLines::turnOn()
{
    if (m_field.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) <= longlines::kStyleBytesLimit
        && !lexerStyles() && !m_field.hasStyleBytes()) {
        m_field.setStyleBytes(true);
        m_ownStyleBytes = true;
    }
    m_on = true;
    setByteMarks(false);
    copyStyle(0, 1);
    // QsciScintilla counts the caret's column from the start of its line after every
    // caret move, for a signal that nothing here listens to: on a line of a megabyte that
    // is most of what moving the caret costs.
    m_caretSignalOff = QObject::disconnect(&m_field, SIGNAL(SCN_UPDATEUI(int)), &m_field,
                                           SLOT(handleUpdateUI(int)));
    m_field.SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE,
                          long(QsciScintillaBase::SC_CACHE_DOCUMENT));
    m_field.SendScintilla(QsciScintillaBase::SCI_SETPOSITIONCACHE,
                          long(longlines::kPositionCacheEntries));
    // Styled now rather than when first painted: a layout before it (to show the caret)
    // would measure the line in long pieces.
    if (m_ownStyleBytes && !lexerStyles())
        styleTo(m_field.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), true);
}

void LongLines::setByteMarks(bool on)
{
    // Scintilla shows a byte that is no UTF-8 as its value in a box, and looks every
    // character that begins with such a byte up in a map of those marks, on each layout and
    // paint: most of the time a long line of Cyrillic takes. The field's text is always
    // valid UTF-8, so no such mark can be needed.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char key[2] = {char(b), 0};
        if (on) {
            const QByteArray mark = "x" + QByteArray::number(b, 16).toUpper();
            m_field.SendScintilla(QsciScintillaBase::SCI_SETREPRESENTATION, key, mark.constData());
        } else {
            m_field.SendScintilla(QsciScintillaBase::SCI_CLEARREPRESENTATION,
                                  reinterpret_cast<uintptr_t>(key),
                                  static_cast<const char *>(nullptr));
        }
    }
}

void LongLines::copyStyle(int from, int to)
{
    // The field keeps style 1 in step with style 0; a lexer that styled the text before
    // may have left colours of its own in it.
    using B = QsciScintillaBase;
    for (const auto &[get, set] : {std::pair{B::SCI_STYLEGETFORE, B::SCI_STYLESETFORE},
                                   {B::SCI_STYLEGETBACK, B::SCI_STYLESETBACK},
                                   {B::SCI_STYLEGETBOLD, B::SCI_STYLESETBOLD},
                                   {B::SCI_STYLEGETITALIC, B::SCI_STYLESETITALIC},
                                   {B::SCI_STYLEGETUNDERLINE, B::SCI_STYLESETUNDERLINE},
                                   {B::SCI_STYLEGETEOLFILLED, B::SCI_STYLESETEOLFILLED},
                                   {B::SCI_STYLEGETSIZEFRACTIONAL, B::SCI_STYLESETSIZEFRACTIONAL},
                                   {B::SCI_STYLEGETWEIGHT, B::SCI_STYLESETWEIGHT},
                                   {B::SCI_STYLEGETCASE, B::SCI_STYLESETCASE},
                                   {B::SCI_STYLEGETCHARACTERSET, B::SCI_STYLESETCHARACTERSET},
                                   {B::SCI_STYLEGETVISIBLE, B::SCI_STYLESETVISIBLE}}) {
        m_field.SendScintilla(set, long(to), m_field.SendScintilla(get, long(from)));
    }
    char face[256] = {};
    if (m_field.SendScintilla(B::SCI_STYLEGETFONT, long(from), static_cast<void *>(nullptr))
        < 255) {
        m_field.SendScintilla(B::SCI_STYLEGETFONT, ulong(from), static_cast<void *>(face));
        m_field.SendScintilla(B::SCI_STYLESETFONT, uintptr_t(to), face);
    }
}

void LongLines::turnOff()
{
    m_on = false;
    if (m_caretSignalOff)
        QObject::connect(&m_field, SIGNAL(SCN_UPDATEUI(int)), &m_field, SLOT(handleUpdateUI(int)));
    m_caretSignalOff = false;
    m_field.SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE,
                          long(QsciScintillaBase::SC_CACHE_CARET));
    m_field.SendScintilla(QsciScintillaBase::SCI_SETPOSITIONCACHE, 1024L);
    if (m_ownStyleBytes && m_field.hasStyleBytes() && !lexerStyles())
        m_field.setStyleBytes(false);
    m_ownStyleBytes = false;
    setByteMarks(true);
}

void LongLines::onChanged()
{
    if (m_on) {
        // Styled before the next paint: a paint that finds text to style has Scintilla
        // check the whole line's layout again, which costs as much as the keystroke.
        if (m_ownStyleBytes && !lexerStyles())
            styleTo(m_field.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), false);
        return;
    }
    // A paste or a joined line can make the caret's line long; lines elsewhere are as the
    // last whole-text write left them.
    const long caret = m_field.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = m_field.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    const long start = m_field.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = m_field.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (end - start > longlines::kLongLineBytes) {
        m_wantOn = true;
        turnOn();
    }
}

void LongLines::styleTo(qsizetype position, bool whole)
{
    const qsizetype length = m_field.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    qsizetype from = m_field.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    const qsizetype to = qMin(qMax(position, from), length);
    if (to <= from)
        return;
    // After an edit only the text near it lacks its styles: Scintilla asks for all that
    // follows, whose styles are still right. What the text grew or shrank by is restyled
    // with a margin; a change that kept the length elsewhere at most measures slower.
    qsizetype end = to;
    const qsizetype grown = qAbs(length - m_lengthStyled);
    if (!whole && grown <= kSmallEdit) {
        // A keystroke: its bytes keep the style Scintilla gave them, and the piece they
        // fall in measures a few bytes longer. Restyling would mostly change the styles
        // of the word it is in, and any change of a style has Scintilla measure the whole
        // line once more.
        m_field.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, long(to));
        m_lengthStyled = length;
        return;
    }
    if (!whole) {
        const qsizetype margin = kRestyleMargin + grown;
        if (to - from > margin) {
            end = from + margin;
            const auto *p = reinterpret_cast<const unsigned char *>(
                m_field.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, long(end),
                                      long(to - end)));
            // On to a blank, after which the styles never depend on what came before.
            const qsizetype limit = qMin(to, end + kRestyleMargin);
            while (p && end < limit && !longlines::isBlank(p[0])) {
                ++end;
                ++p;
            }
        }
    }
    // Back to the blank before the word that holds the first unstyled byte, so that the
    // word gets the styles it would get in a whole restyle: then a keystroke inside a word
    // mostly leaves every style as it was and the line's layout stays valid.
    constexpr qsizetype kLookBack = 4096;
    char before = 1;
    if (from > 0) {
        const qsizetype window = qMin(from, kLookBack);
        const auto *p = reinterpret_cast<const unsigned char *>(
            m_field.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, long(from - window),
                                  long(window)));
        qsizetype back = window;
        while (back > 0 && p && !longlines::isBlank(p[back - 1]))
            --back;
        if (back == 0 && window == kLookBack) {
            // No blank near: go on from the style already there.
            before = char(m_field.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(from - 1)));
        } else {
            from -= window - back;
        }
    }
    const char *text = reinterpret_cast<const char *>(
        m_field.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, long(from),
                              long(end - from)));
    if (!text)
        return;
    QByteArray styles(end - from, Qt::Uninitialized);
    longlines::pieceStyles(text, end - from, before, styles.data());
    // Only bytes whose style differs are reported to the view as changed.
    m_field.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, long(from));
    m_field.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, long(styles.size()),
                          styles.constData());
    // The rest keeps its styles: only marked as styled.
    if (end < to)
        m_field.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, long(to));
    m_lengthStyled = length;
}
