/*
 * Turns five checkable menu items into effects on the active text field, the caret label, the
 * quick preview and the stored window place. Loading a setting or clicking an item changes its
 * checked state, and the toggled signal then runs the matching apply step; a click also writes the
 * setting. After that the field's own signals drive the work: a text change rechecks highlighting
 * and margin and starts the delay timers, and a caret move refreshes the label. The cached
 * m_lexing, m_suspended and m_digits describe the current field, so switching fields has to reset
 * them before the switches are applied.
 */
#include "viewcommands.h"

#include "viewlogic.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <Qsci/qscilexerhtml.h>

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QWidget>

namespace {

const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("View");
const QString kWindowPlace = QStringLiteral("WindowPlace");
const QString kWindowMaximized = QStringLiteral("WindowMaximized");

// Scintilla takes colours with red in the lowest byte, while QRgb has blue there. 0xA03000 becomes
// 0x0030A0.
long bgr(QRgb rgb)
{
    return long(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

// Takes a colour in Scintilla's byte order, so red is read from the lowest byte. The threshold is
// the middle of the 0 to 255 HSL lightness: white gives 255 and counts as light, 0x202020 gives 32
// and counts as dark.
bool isDark(quint32 bgrColor)
{
    const QColor c(bgrColor & 0xFF, (bgrColor >> 8) & 0xFF, (bgrColor >> 16) & 0xFF);
    return c.lightness() < 128;
}

// The colours of the HTML lexer's styles; the rest keep the text colour. Two sets, so that
// marks stay readable on a dark background too. RGB.
struct StyleColor {
    int style;
    QRgb onLight;
    QRgb onDark;
};
// Written in RGB, so an entry has to pass through bgr() before it goes to Scintilla.
const StyleColor kStyleColors[] = {
    {QsciLexerHTML::Tag, 0x000080, 0x82AAFF},
    {QsciLexerHTML::UnknownTag, 0x000080, 0x82AAFF},
    {QsciLexerHTML::XMLTagEnd, 0x000080, 0x82AAFF},
    {QsciLexerHTML::OtherInTag, 0x000080, 0x82AAFF},
    {QsciLexerHTML::Attribute, 0xA03000, 0xFFB86C},
    {QsciLexerHTML::UnknownAttribute, 0xA03000, 0xFFB86C},
    {QsciLexerHTML::HTMLNumber, 0x008080, 0x7FDBCA},
    {QsciLexerHTML::HTMLDoubleQuotedString, 0x800080, 0xE6A0E6},
    {QsciLexerHTML::HTMLSingleQuotedString, 0x800080, 0xE6A0E6},
    {QsciLexerHTML::HTMLValue, 0x800080, 0xE6A0E6},
    {QsciLexerHTML::HTMLComment, 0x008000, 0x7FC97F},
    {QsciLexerHTML::Entity, 0xB05000, 0xF0C674},
    {QsciLexerHTML::CDATA, 0x008000, 0x7FC97F},
    {QsciLexerHTML::SGMLDefault, 0x606060, 0xB0B0B0},
    {QsciLexerHTML::SGMLCommand, 0x606060, 0xB0B0B0},
    {QsciLexerHTML::SGMLComment, 0x008000, 0x7FC97F},
    {QsciLexerHTML::JavaScriptStart, 0x000080, 0x82AAFF},
    {QsciLexerHTML::JavaScriptComment, 0x008000, 0x7FC97F},
    {QsciLexerHTML::JavaScriptCommentLine, 0x008000, 0x7FC97F},
    {QsciLexerHTML::JavaScriptCommentDoc, 0x008000, 0x7FC97F},
    {QsciLexerHTML::JavaScriptNumber, 0x008080, 0x7FDBCA},
    {QsciLexerHTML::JavaScriptKeyword, 0x0000FF, 0x82AAFF},
    {QsciLexerHTML::JavaScriptDoubleQuotedString, 0x800080, 0xE6A0E6},
    {QsciLexerHTML::JavaScriptSingleQuotedString, 0x800080, 0xE6A0E6},
    {QsciLexerHTML::JavaScriptUnclosedString, 0x800080, 0xE6A0E6},
    {QsciLexerHTML::JavaScriptRegex, 0xB05000, 0xF0C674},
};

} // namespace

// The field, the settings store, the items and the label are used but not owned here, so they must
// outlive this object or, for the field, be exchanged through setField first.
ViewCommands::ViewCommands(TextField &field, SettingsStore &settings, Items items,
                           QLabel *caretLabel, std::function<void(const QString &)> showStatus,
                           PreviewHooks preview, QObject *parent)
    : QObject(parent), m_field(&field), m_settings(settings), m_items(items),
      m_caretLabel(caretLabel), m_showStatus(std::move(showStatus)), m_preview(std::move(preview))
{
    m_liveTimer.setSingleShot(true);
    m_liveTimer.setInterval(viewlogic::kLivePreviewDelayMs);
    // The conditions are tested again when the timer fires, because the preview may have been
    // closed during the delay. Both hooks may be empty functions, hence the tests before the
    // calls.
    connect(&m_liveTimer, &QTimer::timeout, this, [this] {
        if (m_items.livePreview->isChecked() && m_preview.isOpen && m_preview.isOpen()
            && m_preview.update) {
            ++m_liveUpdates;
            m_preview.update();
        }
    });
    // Stylesheets are marked once typing pauses: the whole page is looked through.
    m_cssTimer.setSingleShot(true);
    // Starting a running timer begins its interval anew, so a burst of changes less than 150 ms
    // apart leads to one pass after the last of them.
    m_cssTimer.setInterval(150);
    connect(&m_cssTimer, &QTimer::timeout, this, &ViewCommands::markStylesheets);
    connectField();

    // This array is gone when the constructor returns. The connections below therefore keep copies
    // of the key pointer and of the function; the keys themselves are string literals and stay
    // valid.
    const struct {
        QAction *item;
        const char *key;
        std::function<void()> apply;
    } switches[] = {
        {m_items.highlighting, viewlogic::kHighlighting.key, [this] { applyHighlighting(); }},
        {m_items.lineNumbers, viewlogic::kLineNumbers.key, [this] { applyLineNumbers(true); }},
        {m_items.caretPosition, viewlogic::kCaretPosition.key,
         [this] {
             // The label is shown or hidden here because updateCaret returns at once when the
             // switch is off and would leave it as it was.
             m_caretLabel->setVisible(m_items.caretPosition->isChecked());
             updateCaret();
         }},
        {m_items.livePreview, viewlogic::kLivePreview.key,
         [this] {
             // Drops an update that is still waiting from the last change.
             if (!m_items.livePreview->isChecked())
                 m_liveTimer.stop();
         }},
        {m_items.rememberSize, viewlogic::kRememberSize.key, [] {}},
    };
    for (const auto &s : switches) {
        // Only the user's choice is stored; loading the settings sets the items quietly.
        connect(s.item, &QAction::triggered, this,
                [this, key = s.key](bool on) { store(key, on); });
        // toggled also fires when code changes the state with setChecked, which is how
        // LoadSettings puts a switch in force. It stays silent when the state is already the
        // wanted one.
        connect(s.item, &QAction::toggled, this, s.apply);
    }
}

// Prepares the current field and listens to it. The connection handles are kept because a
// connection to a lambda can't be named again later; setField needs them to let go of the old
// field.
void ViewCommands::connectField()
{
    // One indicator for each CssMark kind, 9 to 12. INDIC_TEXTFORE recolours the text itself
    // instead of drawing under or around it.
    for (int i = 0; i < 4; ++i) {
        m_field->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kFirstCssIndicator + i,
                               long(QsciScintillaBase::INDIC_TEXTFORE));
    }
    m_fieldConnections << connect(m_field, &TextField::changed, this, &ViewCommands::onTextChanged);
    // A large page that replaces a small one drops the style bytes before it comes in,
    // so that it is never copied a second time.
    m_fieldConnections << connect(
        m_field, &TextField::textReplacing, this, [this](qsizetype newBytes) {
            // With m_lexing already false, the applyHighlighting call that follows the text change
            // finds nothing to switch; it just reports the limit and sets m_suspended.
            if (m_lexing && newBytes > viewlogic::kHighlightLimitBytes) {
                m_lexing = false;
                m_cssTimer.stop();
                m_field->SendScintilla(QsciScintillaBase::SCI_SETLEXER,
                                       long(QsciScintillaBase::SCLEX_CONTAINER));
                m_field->setStyleBytes(false);
            }
        });
    m_fieldConnections << connect(m_field, &TextField::colorsChanged, this,
                                  &ViewCommands::applyStyleColors);
    m_fieldConnections << connect(m_field, &QsciScintillaBase::SCN_UPDATEUI, this,
                                  [this](int) { updateCaret(); });
}

// Moves the connections and the cached state to another field, then applies the switches to it.
void ViewCommands::setField(TextField &field)
{
    // Connecting the same field again would be needless work and would repeat the size message for
    // a large text.
    if (&field == m_field)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_fieldConnections))
        disconnect(c);
    m_fieldConnections.clear();
    // A pending pass was asked for by the old field's text.
    m_cssTimer.stop();
    m_field = &field;
    connectField();
    // What this field already shows, so that the switches change only what differs.
    m_lexing = m_field->SendScintilla(QsciScintillaBase::SCI_GETLEXER)
            == long(QsciScintillaBase::SCLEX_HTML);
    // Cleared so that a text over the limit in this field is reported even if the previous field
    // was suspended too.
    m_suspended = false;
    // No digit count is known for this field yet. 0 would not do as a marker, since it stands for
    // a hidden margin.
    m_digits = -1;
    applyHighlighting();
    // Forced, because this field's margin may have been set up under other switch states.
    applyLineNumbers(true);
    m_caretLabel->setVisible(m_items.caretPosition->isChecked());
    updateCaret();
}

// Writes the two values that viewlogic::switchFromSetting recognises.
void ViewCommands::store(const char *key, bool on)
{
    m_settings.WriteSetting(kApp, kSection, QString::fromLatin1(key),
                            on ? QStringLiteral("1") : QStringLiteral("0"));
}

void ViewCommands::LoadSettings()
{
    // The keys must be the same ones the constructor hands to store(), or a choice would be saved
    // in one place and looked for in another.
    const std::pair<QAction *, viewlogic::Switch> switches[] = {
        {m_items.highlighting, viewlogic::kHighlighting},
        {m_items.lineNumbers, viewlogic::kLineNumbers},
        {m_items.caretPosition, viewlogic::kCaretPosition},
        {m_items.livePreview, viewlogic::kLivePreview},
        {m_items.rememberSize, viewlogic::kRememberSize},
    };
    for (const auto &[item, s] : switches) {
        const QString value = m_settings.ReadSetting(kApp, kSection, QString::fromLatin1(s.key),
                                                     QString());
        // This may emit toggled but not triggered, so a value that was just read isn't written
        // back.
        item->setChecked(viewlogic::switchFromSetting(value, s.defaultOn));
    }
}

// Tells whether the lexer is running, not whether the switch is on: the two differ while a large
// text suspends highlighting.
bool ViewCommands::highlighting() const
{
    return m_lexing;
}

// Compares what should be in force with m_lexing and changes the field only on a difference, so it
// is cheap enough to run on every text change. The size is read anew each time, and highlighting
// thus returns by itself once a text shrinks to the limit. A text of exactly 8388608 bytes is
// still highlighted.
void ViewCommands::applyHighlighting()
{
    const bool wished = m_items.highlighting->isChecked();
    const qsizetype bytes = m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const bool tooLarge = bytes > viewlogic::kHighlightLimitBytes;
    const bool lex = wished && !tooLarge;
    // m_suspended still holds the state of the previous call, so the message appears on crossing
    // the limit and not again with each key typed beyond it. The shift by 20 turns the bytes back
    // into the 8 shown.
    if (wished && tooLarge && !m_suspended && m_showStatus)
        m_showStatus(tr("Syntax highlighting is off for texts over %1 MB.")
                         .arg(viewlogic::kHighlightLimitBytes >> 20));
    m_suspended = wished && tooLarge;
    if (lex == m_lexing)
        return;
    // Set before the steps below, since applyStyleColors and markStylesheets both stop early while
    // it is false.
    m_lexing = lex;
    if (lex) {
        // Style bytes come on before the lexer that writes them, and in the other branch they go
        // after the lexer is off.
        m_field->setStyleBytes(true);
        // The tag and script words come from QScintilla's HTML lexer; Scintilla's own HTML
        // lexer styles the text with them (lexing only styles, the text stays).
        QsciLexerHTML words;
        m_field->SendScintilla(QsciScintillaBase::SCI_SETLEXER,
                               long(QsciScintillaBase::SCLEX_HTML));
        // QScintilla counts its keyword sets from 1 and Scintilla from 0, hence set - 1. A set
        // without words gives null and is left out.
        for (int set = 1; set <= 2; ++set) {
            if (const char *list = words.keywords(set))
                m_field->SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, set - 1, list);
        }
        applyStyleColors();
        markStylesheets();
    } else {
        m_cssTimer.stop();
        m_field->SendScintilla(QsciScintillaBase::SCI_SETLEXER,
                               long(QsciScintillaBase::SCLEX_CONTAINER));
        m_field->setStyleBytes(false);
        applyStyleColors();
    }
}

// Runs when the field's colours change and when highlighting is switched. The field's colours go
// to Scintilla as they are, whereas the tables here are RGB and need bgr().
void ViewCommands::applyStyleColors()
{
    const long text = long(m_field->TextColor());
    const long back = long(m_field->BackColor());
    // The line numbers take the field's colours too.
    m_field->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_LINENUMBER,
                           text);
    m_field->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_LINENUMBER,
                           back);
    // The styles below belong to the HTML lexer, so without it the line numbers are all there is
    // to colour.
    if (!m_lexing)
        return;
    // Plain text and the field keep the preference colours; marks get their own.
    for (int style = 0; style < 128; ++style) {
        // Scintilla reserves this range for its own styles, among them the line numbers set above.
        if (style >= QsciScintillaBase::STYLE_DEFAULT
            && style <= QsciScintillaBase::STYLE_LASTPREDEFINED)
            continue;
        // Every remaining style gets the plain colours first, and the table then overrides its own
        // entries. In the other order the lexer colours would be lost.
        m_field->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, style, text);
        m_field->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, style, back);
    }
    const bool dark = isDark(quint32(back));
    for (const StyleColor &c : kStyleColors)
        m_field->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, c.style,
                               bgr(dark ? c.onDark : c.onLight));
    // Selector, property, value, comment: as tag, attribute, string and comment.
    const QRgb css[4][2] = {{0x000080, 0x82AAFF},
                            {0xA03000, 0xFFB86C},
                            {0x800080, 0xE6A0E6},
                            {0x008000, 0x7FC97F}};
    // The row number is the value of CssMark::Kind, so the rows must keep the order of that enum;
    // markStylesheets adds the same value to the first indicator.
    for (int i = 0; i < 4; ++i)
        m_field->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kFirstCssIndicator + i,
                               bgr(css[i][dark ? 1 : 0]));
}

// Clears the four indicators over the whole text and fills them again from a fresh scan, so marks
// from deleted or edited rules don't linger.
void ViewCommands::markStylesheets()
{
    const long length = m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (int i = 0; i < 4; ++i) {
        m_field->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kFirstCssIndicator + i);
        m_field->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, length);
    }
    // After the clearing above, so that a call with highlighting off leaves the text unmarked.
    if (!m_lexing)
        return;
    // The marks count bytes of this UTF-8 text, which is also how Scintilla counts positions, so
    // they need no conversion. The loop sets indicators and leaves the text alone, which keeps the
    // view usable.
    const QByteArrayView text = m_field->textUtf8View();
    int current = -1;
    for (const viewlogic::CssMark &m : viewlogic::cssMarks(text)) {
        const int indicator = kFirstCssIndicator + int(m.kind);
        // Fill requests act on the current indicator; it is sent again only when the kind changes.
        if (indicator != current)
            m_field->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        current = indicator;
        m_field->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, long(m.start),
                               long(m.length));
    }
}

void ViewCommands::applyLineNumbers(bool force)
{
    if (!m_items.lineNumbers->isChecked()) {
        if (force || m_digits != 0)
            m_field->setMarginWidth(0, 0);
        m_digits = 0;
        return;
    }
    const int digits = viewlogic::lineNumberDigits(
        m_field->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    if (digits == m_digits && !force)
        return;
    m_digits = digits;
    // Measured in the line number style, whose font decides the width. With 1200 lines and a digit
    // 8 pixels wide the margin becomes (4 + 1) * 8 = 40 pixels.
    const int digitWidth = int(m_field->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                      QsciScintillaBase::STYLE_LINENUMBER, "9"));
    m_field->SendScintilla(QsciScintillaBase::SCI_SETMARGINTYPEN, 0L,
                           long(QsciScintillaBase::SC_MARGIN_NUMBER));
    m_field->setMarginWidth(0, viewlogic::lineNumberMarginWidth(digits, digitWidth));
}

void ViewCommands::updateCaret()
{
    if (!m_items.caretPosition->isChecked())
        return;
    // Scintilla's line index answers the line; the column counts the characters between
    // the line's start and the caret, which is short work for any usual line.
    constexpr qsizetype kScanLimit = 1 << 16;
    const qsizetype pos = m_field->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const qsizetype anchor = m_field->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const qsizetype line = m_field->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                  long(pos));
    const qsizetype lineStart = m_field->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                       long(line));
    qsizetype column = 0;
    // Up to 65536 bytes between line start and caret are counted directly in Scintilla's buffer.
    if (pos - lineStart <= kScanLimit) {
        const auto *p = reinterpret_cast<const char *>(
            m_field->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, long(lineStart),
                                   long(pos - lineStart)));
        column = p ? viewlogic::countCharacters(QByteArrayView(p, pos - lineStart)) : 0;
    } else {
        // A very long line: the field's offsets (a character outside the BMP counts two).
        column = m_field->offsetFromPosition(pos) - m_field->offsetFromPosition(lineStart);
    }
    // With no selection the anchor sits at the caret, and the field isn't asked for a length.
    const qsizetype selected = anchor == pos ? 0 : m_field->SelLength();
    // Scintilla's line and the column so far start at 0; a caret at the very start of the text
    // shows as 1:1.
    const QString text = viewlogic::caretText(line + 1, column + 1, selected);
    // Updates arrive often, also when nothing shown here has changed. The tool tip is built from
    // the same three numbers as the text, so it needs renewing only along with it.
    if (m_caretLabel->text() != text) {
        m_caretLabel->setText(text);
        m_caretLabel->setToolTip(viewlogic::caretToolTip(line + 1, column + 1, selected));
    }
}

void ViewCommands::onTextChanged()
{
    if (m_items.highlighting->isChecked()) {
        // Any edit can carry the text across the size limit, in either direction.
        applyHighlighting();
        if (m_lexing)
            m_cssTimer.start();
    }
    // Not forced: most edits leave the number of digits as it was.
    if (m_items.lineNumbers->isChecked())
        applyLineNumbers(false);
    if (m_items.livePreview->isChecked() && m_preview.isOpen && m_preview.isOpen()) {
        // A text of exactly the limit still starts the timer, and every further change restarts
        // it, so the preview waits for a pause.
        if (m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)
            <= viewlogic::kLivePreviewLimitBytes)
            m_liveTimer.start();
    }
}

void ViewCommands::RestoreWindowPlace(QWidget *window,
                                      const std::function<QRect(const QPoint &)> &availableAt)
{
    if (!m_items.rememberSize->isChecked())
        return;
    // A missing or malformed value gives an invalid rectangle, and the window then stays where it
    // is.
    const QRect stored = viewlogic::rectFromSetting(
        m_settings.ReadSetting(kApp, kSection, kWindowPlace, QString()));
    if (!stored.isValid())
        return;
    // The larger of the layout's hint and the explicit minimum, taken separately for width and
    // height.
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    // Without a callback the area is an invalid rectangle, and placeInside then applies just the
    // minimum size.
    const QRect available = availableAt ? availableAt(stored.center()) : QRect();
    // The normal geometry is set before the window is maximised, so that leaving the maximised
    // state has this place to return to.
    window->setGeometry(viewlogic::placeInside(stored, available, minimum));
    if (viewlogic::switchFromSetting(m_settings.ReadSetting(kApp, kSection, kWindowMaximized,
                                                            QString()),
                                     false))
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void ViewCommands::StoreWindowPlace(const QWidget *window)
{
    if (!m_items.rememberSize->isChecked())
        return;
    const bool maximized = window->isMaximized();
    // The current geometry of a maximised or minimised window isn't the place to come back to, so
    // the normal one is taken.
    const QRect place = maximized || window->isMinimized() ? window->normalGeometry()
                                                           : window->geometry();
    // Leaves the previously stored place untouched when there is no usable one now.
    if (!place.isValid())
        return;
    m_settings.WriteSetting(kApp, kSection, kWindowPlace, viewlogic::rectToSetting(place));
    m_settings.WriteSetting(kApp, kSection, kWindowMaximized,
                            maximized ? QStringLiteral("1") : QStringLiteral("0"));
}
