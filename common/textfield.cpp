#include "textfield.h"

#include "darklook.h"

#include "longlines.h"
#include "utf8text.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>

namespace {
constexpr int kColorIndicator = 8;
constexpr int kPartColorStyle = 1; // kept in step with the default style
// Scintilla's flag that takes an indicator's text colour from each range's own value.
constexpr int kIndicatorValueFore = 1;
using utf8text::isContinuation;

/** The bytes two texts share at their start (head) and, after that, at their end (tail),
 *  both cut back to whole UTF-8 characters. */
struct TextSpan {
    qsizetype head = 0;
    qsizetype tail = 0;
};

TextSpan differingSpan(const unsigned char *a, qsizetype aLen, const unsigned char *b,
                       qsizetype bLen)
{
    constexpr qsizetype kBlock = 4096;
    const qsizetype common = qMin(aLen, bLen);
    // Whole blocks first (memcmp is vectorised), then byte by byte in the block that differs.
    qsizetype head = 0;
    while (head + kBlock <= common && std::memcmp(a + head, b + head, kBlock) == 0)
        head += kBlock;
    while (head < common && a[head] == b[head])
        ++head;
    // Back to a character start in both texts.
    while (
        head > 0
        && ((head < aLen && isContinuation(a[head])) || (head < bLen && isContinuation(b[head]))))
        --head;
    const qsizetype room = common - head;
    qsizetype tail = 0;
    while (tail + kBlock <= room
           && std::memcmp(a + aLen - tail - kBlock, b + bLen - tail - kBlock, kBlock) == 0)
        tail += kBlock;
    while (tail < room && a[aLen - 1 - tail] == b[bLen - 1 - tail])
        ++tail;
    // The kept end starts on a character start too (its bytes are the same in both).
    while (tail > 0 && isContinuation(a[aLen - tail]))
        --tail;
    return {head, tail};
}

// Judged by the glyphs: some fixed-pitch faces do not declare themselves so.
bool isMonospace(const QFont &font)
{
    const QFontMetrics m(font);
    const int w = m.horizontalAdvance(QLatin1Char('M'));
    return w > 0 && m.horizontalAdvance(QLatin1Char('i')) == w
        && m.horizontalAdvance(QChar(0x0436)) == w;
}

// Lets the field's own operations write a read-only field.
class Writable
{
public:
    explicit Writable(QsciScintilla *f) : m_f(f), m_readOnly(f->isReadOnly())
    {
        if (m_readOnly)
            m_f->setReadOnly(false);
    }
    ~Writable()
    {
        if (m_readOnly)
            m_f->setReadOnly(true);
    }

private:
    QsciScintilla *m_f;
    bool m_readOnly;
};
} // namespace

void TextField::closeBatch()
{
    reportInsertion();
    if (--m_batchDepth == 0 && m_pendingChange) {
        m_pendingChange = false;
        emit changed();
    }
}

namespace {
// QScintilla's own accessible object counts the characters from the start of the text on
// every caret move, which makes each keystroke in a 10 MB text cost milliseconds. Unless an
// assistive technology is listening, the field gets a plain accessible object instead.
QAccessibleInterface *plainAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TextField") && object && object->isWidgetType()
        && !QAccessible::isActive())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    return nullptr;
}
} // namespace

TextField::TextField(QWidget *parent) : QsciScintilla(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(plainAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // A document without style bytes: colours come from the default style and indicators,
    // and a style byte per text byte would double the memory a large page takes.
    if (void *styleless = reinterpret_cast<void *>(
            SendScintilla(SCI_CREATEDOCUMENT, 0L, long(SC_DOCUMENTOPTION_STYLES_NONE)))) {
        SendScintilla(SCI_SETDOCPOINTER, 0UL, styleless);
        SendScintilla(SCI_RELEASEDOCUMENT, 0UL, styleless);
    }
    // Offsets are counted by the field itself (m_offsets): Scintilla's UTF-16 line index
    // would cost more than the rest of a large whole-text write together.
    setUtf8(true);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 0L);
    // Only the notifications before a change: QScintilla answers each one after a change
    // with a count of characters from the start of the text, which made a keystroke at the
    // end of a 10 MB text take a tenth of a second.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    // The horizontal scroll bar grows with the longest line shown, rather than 2000 px.
    SendScintilla(SCI_SETSCROLLWIDTH, 1L);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
    SendScintilla(SCI_SETMULTIPLESELECTION, 0L);
    // Rectangular selections have no meaning for SelStart and SelLength.
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, long(SCMOD_SUPER));
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    TextField::setWrapMode(QsciScintilla::WrapNone);
    setEolVisibility(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // "Fixedsys" is a Windows face; fall back to the system's fixed-pitch font. Scintilla
    // looks faces up by name without a style hint, so it is given the face that exists.
    QFont font(QStringLiteral("Fixedsys"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9.75);
    font.setFamily(QFontInfo(font).family());
    if (!isMonospace(font)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(9.75);
        font.setFamily(QFontInfo(font).family());
    }
    setFont(font);
    SendScintilla(SCI_STYLECLEARALL);
    applyBaseStyle();
    clearClashingKeys();

    SendScintilla(SCI_INDICSETSTYLE, kColorIndicator, INDIC_TEXTFORE);
    SendScintilla(SCI_INDICSETFLAGS, kColorIndicator, kIndicatorValueFore);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int,
                   int) { onModified(type, position, text, length); });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) { m_charAdded = ch; });
    m_longLines = new LongLines(*this);

    // The program's look, now and whenever it changes. Indicators set later by their
    // owners are made readable before the next paint.
    connect(&darklook::Look::instance(), &darklook::Look::changed, this, &TextField::setDarkLook);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        if (m_dark)
            applyIndicatorColors();
    });
    setDarkLook(darklook::inForce());
}

void TextField::clearClashingKeys()
{
    // The window's menus own undo, the clipboard, select all and these letters; rectangular
    // selection is not offered.
    const QList<QsciCommand::Command> owned = {QsciCommand::Undo,
                                               QsciCommand::Redo,
                                               QsciCommand::SelectAll,
                                               QsciCommand::SelectionCut,
                                               QsciCommand::SelectionCopy,
                                               QsciCommand::Paste,
                                               QsciCommand::LineCut,
                                               QsciCommand::LineDelete,
                                               QsciCommand::LineCopy,
                                               QsciCommand::LineTranspose,
                                               QsciCommand::SelectionDuplicate,
                                               QsciCommand::SelectionLowerCase,
                                               QsciCommand::SelectionUpperCase,
                                               QsciCommand::LineDuplicate,
                                               QsciCommand::EditToggleOvertype,
                                               QsciCommand::ZoomIn,
                                               QsciCommand::ZoomOut,
                                               QsciCommand::LineDownRectExtend,
                                               QsciCommand::LineUpRectExtend,
                                               QsciCommand::CharLeftRectExtend,
                                               QsciCommand::CharRightRectExtend,
                                               QsciCommand::VCHomeRectExtend,
                                               QsciCommand::LineEndRectExtend,
                                               QsciCommand::PageUpRectExtend,
                                               QsciCommand::PageDownRectExtend};
    for (QsciCommand *cmd : standardCommands()->commands()) {
        if (owned.contains(cmd->command())) {
            cmd->setKey(0);
            cmd->setAlternateKey(0);
        }
    }
}

void TextField::applyBaseStyle()
{
    const quint32 text = shownTextColor();
    const quint32 back = shownBackColor();
    for (int style : {int(STYLE_DEFAULT), 0, kPartColorStyle}) {
        SendScintilla(SCI_STYLESETFORE, style, long(text));
        SendScintilla(SCI_STYLESETBACK, style, long(back));
    }
    SendScintilla(SCI_SETCARETFORE, long(text));
    setPaper(QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
    emit colorsChanged();
}

quint32 TextField::shownTextColor() const
{
    return darklook::shownColors({m_textColor, m_backColor}, m_dark).text;
}

quint32 TextField::shownBackColor() const
{
    return darklook::shownColors({m_textColor, m_backColor}, m_dark).back;
}

void TextField::setDarkLook(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    applyBaseStyle();
    applyFoldColors();
    applyIndicatorColors();
}

void TextField::setFolding(FoldStyle style, int margin)
{
    QsciScintilla::setFolding(style, margin);
    if (m_dark)
        applyFoldColors();
}

void TextField::applyFoldColors()
{
    if (!m_dark) {
        // As QsciScintilla leaves them: the margin's own shade and white boxes, black lines.
        resetFoldMarginColors();
        for (int m = int(SC_MARKNUM_FOLDEREND); m <= int(SC_MARKNUM_FOLDEROPEN); ++m) {
            SendScintilla(SCI_MARKERSETFORE, m, 0xFFFFFFL);
            SendScintilla(SCI_MARKERSETBACK, m, 0x000000L);
        }
        return;
    }
    SendScintilla(SCI_SETFOLDMARGINCOLOUR, 1L, long(darklook::kDarkMargin));
    SendScintilla(SCI_SETFOLDMARGINHICOLOUR, 1L, long(darklook::kDarkMargin));
    for (int m = int(SC_MARKNUM_FOLDEREND); m <= int(SC_MARKNUM_FOLDEROPEN); ++m) {
        SendScintilla(SCI_MARKERSETFORE, m, long(darklook::kDarkMargin));
        SendScintilla(SCI_MARKERSETBACK, m, long(darklook::kDarkFoldLines));
    }
}

void TextField::applyIndicatorColors()
{
    // Owners set their indicators' colours when they take a field; a colour that is not
    // the one shown here was set since, and is the owner's.
    for (int i = 0; i < kIndicators; ++i) {
        const long style = SendScintilla(SCI_INDICGETSTYLE, i);
        if (i == kColorIndicator || style == INDIC_TEXTFORE || style == INDIC_HIDDEN)
            continue;
        const quint32 now = quint32(SendScintilla(SCI_INDICGETFORE, i)) & 0xFFFFFF;
        if (!m_indicatorLifted[i] || now != m_indicatorShown[i])
            m_indicatorOwn[i] = now;
        if (m_dark) {
            m_indicatorShown[i] = darklook::readableOnDark(m_indicatorOwn[i]);
            m_indicatorLifted[i] = true;
        } else {
            m_indicatorShown[i] = m_indicatorOwn[i];
            m_indicatorLifted[i] = false;
        }
        if (m_indicatorShown[i] != now)
            SendScintilla(SCI_INDICSETFORE, i, long(m_indicatorShown[i]));
    }
}

void TextField::setStyleBytes(bool on)
{
    if (on == m_styleBytes)
        return;
    const long length = SendScintilla(SCI_GETLENGTH);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long xOffset = SendScintilla(SCI_GETXOFFSET);
    const long eolMode = SendScintilla(SCI_GETEOLMODE);
    const bool readOnly = SendScintilla(SCI_GETREADONLY) != 0;
    // Coloured parts live in the document: they move along.
    struct Run {
        long start, end, value;
    };
    QList<Run> runs;
    for (long pos = 0; pos < length;) {
        const long end = SendScintilla(SCI_INDICATOREND, kColorIndicator, pos);
        if (end <= pos)
            break;
        const long value = SendScintilla(SCI_INDICATORVALUEAT, kColorIndicator, pos);
        if (value)
            runs.append({pos, end, value});
        pos = end;
    }

    void *oldDoc = reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER));
    void *newDoc = reinterpret_cast<void *>(
        SendScintilla(SCI_CREATEDOCUMENT,
                      long(length >= kTypingRoomBytes ? length + kTypingRoomBytes : length + 1),
                      long(on ? SC_DOCUMENTOPTION_DEFAULT : SC_DOCUMENTOPTION_STYLES_NONE)));
    if (!oldDoc || !newDoc)
        return;
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, oldDoc);
    const char *bytes = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    // The copy is no change of the text: no notification reaches the bookkeeping.
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, newDoc);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, newDoc);
    SendScintilla(SCI_SETCODEPAGE, long(SC_CP_UTF8));
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_SETEOLMODE, eolMode);
    SendScintilla(SCI_ADDTEXT, uintptr_t(length), bytes);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETREADONLY, long(readOnly));
    SendScintilla(SCI_SETMODEVENTMASK, mask);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, oldDoc);
    m_styleBytes = on;

    SendScintilla(SCI_SETINDICATORCURRENT, kColorIndicator);
    for (const Run &r : runs) {
        SendScintilla(SCI_SETINDICATORVALUE, r.value);
        SendScintilla(SCI_INDICATORFILLRANGE, r.start, r.end - r.start);
    }
    selectPositions(anchor, caret);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, firstLine);
    SendScintilla(SCI_SETXOFFSET, xOffset);
}

void TextField::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TextField::modified))
        m_reportModifications = true;
    if (signal == QMetaMethod::fromSignal(&TextField::edited))
        m_reportEdits = true;
    QsciScintilla::connectNotify(signal);
}

void TextField::onModified(int type, qsizetype position, const char *, qsizetype length)
{
    const bool insert = type & SC_MOD_BEFOREINSERT;
    if (!(insert || (type & SC_MOD_BEFOREDELETE)) || length <= 0)
        return;
    // The modification before this one is done by now.
    reportInsertion();
    // Scintilla carries out the change right after this notification. The text before the
    // place stays as it is, so its offset and the marks before it are those of the text
    // after the change too.
    if (m_reportModifications || m_reportEdits) {
        const qsizetype offset = offsetFromPosition(position);
        if (insert) {
            // The notification does not carry the text: it is read once it is in.
            m_insertion = {position, length, offset};
        } else {
            // A rewrite's copy of the whole text is shared rather than copied again.
            const bool known = m_knownRemoval && position == 0 && length == m_knownRemoval->size();
            const char *ptr = known ? nullptr
                                    : reinterpret_cast<const char *>(
                                        SendScintilla(SCI_GETRANGEPOINTER, long(position),
                                                      long(length)));
            const QByteArray removed = known ? *m_knownRemoval : QByteArray(ptr, length);
            if (m_reportModifications)
                emit modified(offset, utf8text::decode(removed), QString());
            if (m_reportEdits)
                emit edited(offset, removed, 0);
        }
    }
    if (insert)
        m_offsets.beforeInsert(position, length);
    else
        m_offsets.beforeRemove(position, length);
    m_pendingChange = true;
    if (m_batchDepth == 0 && !m_flushQueued) {
        // A change through QsciScintilla's own API, outside the field's operations and
        // input handlers: reported once the change is done, from the event loop.
        m_flushQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_flushQueued = false;
                if (m_batchDepth == 0) {
                    reportInsertion();
                    if (m_pendingChange) {
                        m_pendingChange = false;
                        emit changed();
                    }
                }
            },
            Qt::QueuedConnection);
    }
}

void TextField::reportInsertion()
{
    if (m_insertion.length <= 0)
        return;
    const Insertion done = m_insertion;
    m_insertion = Insertion();
    if (m_reportEdits)
        emit edited(done.offset, QByteArray(),
                    offsetFromPosition(done.pos + done.length) - done.offset);
    if (!m_reportModifications)
        return;
    if (m_knownInsert && done.length == m_knownInsertBytes) {
        emit modified(done.offset, QString(), *m_knownInsert);
        return;
    }
    const char *ptr = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, long(done.pos), long(done.length)));
    emit modified(done.offset, QString(), utf8text::decode(ptr, done.length));
}

qsizetype TextField::byteLength() const
{
    return SendScintilla(SCI_GETLENGTH);
}

qsizetype TextField::Bytes::byteLength() const
{
    return m_f->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

const unsigned char *TextField::Bytes::bytes(qsizetype from, qsizetype length) const
{
    return reinterpret_cast<const unsigned char *>(
        m_f->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, long(from), long(length)));
}

qsizetype TextField::Bytes::gapPosition() const
{
    return m_f->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
}

qsizetype TextField::offsetFromPosition(qsizetype pos) const
{
    return m_offsets.offsetFromPosition(pos);
}

qsizetype TextField::positionFromOffset(qsizetype offset) const
{
    return m_offsets.positionFromOffset(offset);
}

QString TextField::Text() const
{
    const long len = SendScintilla(SCI_GETLENGTH);
    if (len <= 0)
        return QString();
    const char *ptr = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, 0L, len));
    return ptr ? utf8text::decode(ptr, len) : QString();
}

QByteArray TextField::TextUtf8() const
{
    return TextUtf8InSlices({});
}

QByteArray TextField::TextUtf8InSlices(const std::function<bool(qint64, qint64)> &slice) const
{
    constexpr qsizetype kSlice = qsizetype(16) << 20;
    const qsizetype length = byteLength();
    if (length <= 0)
        return QByteArray();
    QByteArray text(length, Qt::Uninitialized);
    // No slice runs across the gap, so none moves it.
    const qsizetype gap = qBound(qsizetype(0), qsizetype(SendScintilla(SCI_GETGAPPOSITION)),
                                 length);
    for (qsizetype at = 0; at < length;) {
        const qsizetype sideEnd = at < gap ? gap : length;
        const qsizetype n = qMin(kSlice, sideEnd - at);
        const char *from = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, long(at), long(n)));
        if (!from)
            return QByteArray();
        std::memcpy(text.data() + at, from, size_t(n));
        at += n;
        if (slice && !slice(at, length))
            return QByteArray();
    }
    return text;
}

bool TextField::copyUtf8(qsizetype from, qsizetype n, char *into) const
{
    const qsizetype length = byteLength();
    if (from < 0 || n < 0 || from + n > length)
        return false;
    const qsizetype gap = qBound(qsizetype(0), qsizetype(SendScintilla(SCI_GETGAPPOSITION)),
                                 length);
    // A part on each side of the gap, so that pointing at it moves nothing.
    for (qsizetype at = from, end = from + n; at < end;) {
        const qsizetype sideEnd = at < gap ? qMin(gap, end) : end;
        const char *bytes = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, long(at), long(sideEnd - at)));
        if (!bytes)
            return false;
        std::memcpy(into + (at - from), bytes, size_t(sideEnd - at));
        at = sideEnd;
    }
    return true;
}

QByteArrayView TextField::textUtf8View() const
{
    const long len = SendScintilla(SCI_GETLENGTH);
    if (len <= 0)
        return QByteArrayView();
    const char *ptr = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return ptr ? QByteArrayView(ptr, len) : QByteArrayView();
}

qsizetype TextField::length() const
{
    return m_offsets.units();
}

void TextField::selectPositions(qsizetype anchor, qsizetype caret)
{
    // SCI_SETSEL and SCI_GOTOPOS lay out the caret's line to scroll to it, which takes
    // seconds on a line of megabytes; these two only move the selection.
    SendScintilla(SCI_SETEMPTYSELECTION, long(anchor));
    if (caret != anchor)
        SendScintilla(SCI_SETCURRENTPOS, long(caret));
}

void TextField::showCaret()
{
    if (isVisible() && !visibleRegion().isEmpty())
        SendScintilla(SCI_SCROLLCARET);
}

void TextField::SetText(const QString &text)
{
    setTextBytes(text.toUtf8(), &text);
}

void TextField::setText(const QString &text)
{
    SetText(text);
}

void TextField::clear()
{
    SetText(QString());
}

void TextField::SetTextUtf8(const QByteArray &utf8)
{
    setTextBytes(utf8, nullptr);
}

void TextField::setTextBytes(const QByteArray &utf8, const QString *text)
{
    if (m_inPieces)
        abandonPieces();
    // A listener may change the document's kind first (a large text goes without style
    // bytes), while it still holds the old, usually smaller, text.
    emit textReplacing(utf8.size());
    Batch batch(this);
    Writable writable(this);
    m_longLines->beforeTextSet(QByteArrayView(utf8));
    // With wrapping on, Scintilla would lay out every line of the new text before
    // returning (about a second per megabyte); off during the insert, it wraps later,
    // in idle time, starting with what is on screen.
    if (wrapMode() != WrapNone)
        QsciScintilla::setWrapMode(WrapNone);
    const qsizetype oldLen = byteLength();
    const qsizetype newLen = utf8.size();
    const auto *oldBytes = oldLen > 0 ? reinterpret_cast<const unsigned char *>(
                               SendScintilla(SCI_GETCHARACTERPOINTER))
                                      : nullptr;
    const auto *newBytes = reinterpret_cast<const unsigned char *>(utf8.constData());
    TextSpan span = differingSpan(oldBytes, oldLen, newBytes, newLen);
    // Scintilla scans every byte it deletes for line ends, except when the whole text goes:
    // a span that keeps less than half the old text is cheaper written whole.
    if ((span.head + span.tail) * 2 < oldLen)
        span = TextSpan();
    const qsizetype oldEnd = oldLen - span.tail;
    const qsizetype newEnd = newLen - span.tail;
    const bool whole = span.head == 0 && span.tail == 0;
    if (whole && oldLen > 0) {
        // The old text goes first, so that the room made for the new one is not a copy of
        // it (Scintilla reports a replacement as this removal and the insertion anyway).
        SendScintilla(SCI_SETTARGETRANGE, 0L, long(oldLen));
        SendScintilla(SCI_REPLACETARGET, 0UL, static_cast<const char *>(""));
    }
    if (whole)
        reserveRoom(newLen);
    if ((!whole && oldEnd > span.head) || newEnd > span.head) {
        m_knownInsert = whole ? text : nullptr;
        m_knownInsertBytes = whole && text ? newLen : -1;
        SendScintilla(SCI_SETTARGETRANGE, long(span.head), long(whole ? 0 : oldEnd));
        SendScintilla(SCI_REPLACETARGET, long(newEnd - span.head), utf8.constData() + span.head);
        reportInsertion();
        m_knownInsert = nullptr;
        m_knownInsertBytes = -1;
    }
    if (!whole) {
        // What was kept loses its colours, as a text written anew has none.
        SendScintilla(SCI_SETINDICATORCURRENT, kColorIndicator);
        SendScintilla(SCI_INDICATORCLEARRANGE, 0L, long(newLen));
        reserveRoom(newLen);
    }
    finishWholeWrite(&utf8);
}

void TextField::finishWholeWrite(const QByteArray *utf8)
{
    m_longLines->afterTextSet();
    selectPositions(0, 0);
    applyWrapMode();
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0L);
    SendScintilla(SCI_SETXOFFSET, 0L);
    // Writing the whole text is a change even when the field was and stays empty.
    m_pendingChange = true;
    emit textReplaced(utf8 ? *utf8 : QByteArray());
}

void TextField::reserveRoom(qsizetype bytes)
{
    // Scintilla's gap buffer grows only when its gap is full, by moving the whole text
    // into a new buffer; after a write of the whole text the gap is a few bytes. A small
    // text moves in no time, and its field keeps no megabyte it does not need.
    if (bytes >= kTypingRoomBytes)
        SendScintilla(SCI_ALLOCATE, long(bytes + kTypingRoomBytes));
}

void TextField::beginPieces(qsizetype totalBytes)
{
    if (m_inPieces)
        abandonPieces();
    emit textReplacing(totalBytes);
    openBatch();
    m_inPieces = true;
    // A read-only field stays so between the pieces: only the pieces themselves go in.
    Writable writable(this);
    // The long-line mode is chosen once the whole text is in (endPieces).
    m_longLines->beforeTextSet(QByteArrayView());
    if (wrapMode() != WrapNone)
        QsciScintilla::setWrapMode(WrapNone);
    if (const qsizetype oldLen = byteLength(); oldLen > 0) {
        SendScintilla(SCI_SETTARGETRANGE, 0L, long(oldLen));
        SendScintilla(SCI_REPLACETARGET, 0UL, static_cast<const char *>(""));
    }
    reserveRoom(qMax<qsizetype>(0, totalBytes));
}

void TextField::appendPiece(QByteArrayView utf8)
{
    // Nothing more once a whole-text write from elsewhere has taken over.
    if (!m_inPieces || utf8.isEmpty())
        return;
    // Appending leaves the caret and the view where they are: at the start.
    Writable writable(this);
    SendScintilla(SCI_APPENDTEXT, long(utf8.size()), utf8.data());
    reportInsertion();
}

void TextField::endPieces()
{
    if (!m_inPieces)
        return;
    m_inPieces = false;
    m_rewrite = nullptr;
    // More than was foreseen came in: the room for typing is made again.
    reserveRoom(byteLength());
    m_longLines->beforeTextSet(textUtf8View());
    finishWholeWrite(nullptr);
    closeBatch();
}

void TextField::abandonPieces()
{
    m_inPieces = false;
    if (m_rewrite) {
        m_rewrite->m_stopped = true;
        m_rewrite = nullptr;
    }
    // What came in so far is one change; the write that takes over is another.
    finishWholeWrite(nullptr);
    closeBatch();
}

TextField::Rewrite::Rewrite(TextField &field, const std::function<void(qint64, qint64)> &progress)
    : m_field(field)
{
    // Until the first piece the text is only read: any change to it stops the rewrite.
    m_watch = connect(&field, &QsciScintillaBase::SCN_MODIFIED, &field, [this](int, int type) {
        if (!m_inPut
            && (type
                & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_BEFOREINSERT
                   | SC_MOD_BEFOREDELETE)))
            m_stopped = true;
    });
    m_old = field.TextUtf8InSlices([this, &progress](qint64 done, qint64 total) {
        if (progress)
            progress(done, total);
        return !m_stopped;
    });
}

TextField::Rewrite::~Rewrite()
{
    finish(m_begun);
}

void TextField::Rewrite::put(QByteArrayView piece)
{
    if (m_stopped || m_finished || piece.isEmpty())
        return;
    m_inPut = true;
    if (!m_begun) {
        m_begun = true;
        QObject::disconnect(m_watch);
        m_field.m_knownRemoval = &m_old;
        m_field.beginPieces(m_old.size());
        m_field.m_knownRemoval = nullptr;
        m_field.m_rewrite = this;
    }
    m_field.appendPiece(piece);
    m_inPut = false;
}

void TextField::Rewrite::finish(bool madeNew)
{
    if (m_finished)
        return;
    m_finished = true;
    QObject::disconnect(m_watch);
    if (m_stopped)
        return;
    if (m_begun) {
        m_field.endPieces();
    } else if (madeNew) {
        m_field.m_knownRemoval = &m_old;
        m_field.SetTextUtf8(QByteArray());
        m_field.m_knownRemoval = nullptr;
    } else {
        m_field.SetTextUtf8(m_old);
    }
}

QString TextField::SelText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end <= start)
        return QString();
    const char *ptr = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, start, long(end - start)));
    return utf8text::decode(ptr, end - start);
}

void TextField::SetSelText(const QString &text)
{
    Batch batch(this);
    Writable writable(this);
    const QByteArray utf8 = text.toUtf8();
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end > start || !utf8.isEmpty()) {
        SendScintilla(SCI_SETTARGETRANGE, start, end);
        SendScintilla(SCI_REPLACETARGET, long(utf8.size()), utf8.constData());
    }
    selectPositions(start + utf8.size(), start + utf8.size());
    showCaret();
}

void TextField::ReplaceNearCaret(qsizetype offset, qsizetype length, const QString &text,
                                 qsizetype caret)
{
    Batch batch(this);
    Writable writable(this);
    const QByteArray utf8 = text.toUtf8();
    const qsizetype start = positionFromOffset(offset);
    const qsizetype end = positionFromOffset(offset + qMax<qsizetype>(0, length));
    if (end > start || !utf8.isEmpty()) {
        SendScintilla(SCI_SETTARGETRANGE, long(start), long(end));
        SendScintilla(SCI_REPLACETARGET, long(utf8.size()), utf8.constData());
    }
    const qsizetype pos = positionFromOffset(caret);
    selectPositions(pos, pos);
}

void TextField::replaceSelectedText(const QString &text)
{
    SetSelText(text);
}

void TextField::removeSelectedText()
{
    SetSelText(QString());
}

qsizetype TextField::SelStart() const
{
    return offsetFromPosition(SendScintilla(SCI_GETSELECTIONSTART));
}

void TextField::SetSelStart(qsizetype offset)
{
    const qsizetype pos = positionFromOffset(offset);
    selectPositions(pos, pos);
    showCaret();
}

qsizetype TextField::SelLength() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end <= start)
        return 0;
    return offsetFromPosition(end) - offsetFromPosition(start);
}

void TextField::SetSelLength(qsizetype count)
{
    const qsizetype start = SendScintilla(SCI_GETSELECTIONSTART);
    const qsizetype startOffset = offsetFromPosition(start);
    const qsizetype end = positionFromOffset(startOffset + qMax<qsizetype>(0, count));
    selectPositions(start, qMax(start, end));
    showCaret();
}

quint32 TextField::SelColor() const
{
    return colorAt(SelStart());
}

void TextField::SetSelColor(quint32 bgr)
{
    bgr &= 0xFFFFFF;
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const long docLength = SendScintilla(SCI_GETLENGTH);
    if (start == 0 && end == docLength) {
        SetWholeTextColor(bgr);
        return;
    }
    SendScintilla(SCI_SETINDICATORCURRENT, kColorIndicator);
    if (end <= start)
        return;
    SendScintilla(SCI_SETINDICATORVALUE, long(SC_INDICVALUEBIT | bgr));
    SendScintilla(SCI_INDICATORFILLRANGE, start, long(end - start));
}

void TextField::SetWholeTextColor(quint32 bgr)
{
    // The colour becomes the field's text colour, also for typing.
    m_textColor = bgr & 0xFFFFFF;
    SendScintilla(SCI_SETINDICATORCURRENT, kColorIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0L, SendScintilla(SCI_GETLENGTH));
    applyBaseStyle();
}

quint32 TextField::colorAt(qsizetype offset) const
{
    const long pos = long(positionFromOffset(offset));
    const long value = SendScintilla(SCI_INDICATORVALUEAT, kColorIndicator, pos);
    if (value & SC_INDICVALUEBIT)
        return quint32(value & SC_INDICVALUEMASK);
    return m_textColor;
}

void TextField::SetBackColor(quint32 bgr)
{
    m_backColor = bgr & 0xFFFFFF;
    applyBaseStyle();
}

namespace {
// The ASCII characters that some character past ASCII folds to (the Kelvin sign to k, the
// long s to s): a search text with one of them can match more than ASCII bytes.
const std::array<bool, 128> &asciiFoldTargets()
{
    static const std::array<bool, 128> targets = [] {
        std::array<bool, 128> t{};
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            if (f < 0x80)
                t[f] = true;
        }
        return t;
    }();
    return targets;
}

unsigned char asciiFold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The search text folded, when it is ASCII that nothing past ASCII folds into: its matches
// are then exactly the runs of ASCII bytes that fold to it, found in the UTF-8 as it is.
std::optional<QByteArray> byteSearchText(const QString &what)
{
    QByteArray folded(what.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < what.size(); ++i) {
        const char16_t c = what.at(i).unicode();
        if (c >= 0x80)
            return std::nullopt;
        const unsigned char f = asciiFold(static_cast<unsigned char>(c));
        if (asciiFoldTargets()[f] || asciiFoldTargets()[c])
            return std::nullopt;
        folded[i] = static_cast<char>(f);
    }
    return folded;
}
} // namespace

qsizetype TextField::Find(const QString &what, qsizetype start)
{
    if (what.isEmpty() || start > length())
        return -1;
    if (const std::optional<QByteArray> needle = byteSearchText(what)) {
        const qsizetype len = byteLength();
        const qsizetype from = positionFromOffset(qMax<qsizetype>(0, start));
        if (len - from < needle->size())
            return -1;
        const auto *p = reinterpret_cast<const unsigned char *>(
            SendScintilla(SCI_GETRANGEPOINTER, long(from), long(len - from)));
        if (!p)
            return -1;
        const auto *n = reinterpret_cast<const unsigned char *>(needle->constData());
        const std::boyer_moore_horspool_searcher searcher(
            n, n + needle->size(), [](unsigned char c) { return std::hash<int>()(asciiFold(c)); },
            [](unsigned char a, unsigned char b) { return asciiFold(a) == asciiFold(b); });
        const auto *hit = std::search(p, p + (len - from), searcher);
        if (hit == p + (len - from))
            return -1;
        const qsizetype at = from + (hit - p);
        selectPositions(at, at + needle->size());
        showCaret();
        return offsetFromPosition(at);
    }
    // Scintilla folds only ASCII letters in UTF-8; QString folds every letter, so the text
    // is searched as QString, a piece at a time, so that a match near the start is cheap.
    const qsizetype len = byteLength();
    qsizetype pos = positionFromOffset(qMax<qsizetype>(0, start));
    qsizetype off = offsetFromPosition(pos);
    qsizetype chunkBytes = (qsizetype(1) << 16) + 4 * what.size();
    while (pos < len) {
        const qsizetype avail = qMin(len - pos, chunkBytes + 4);
        const auto *p = reinterpret_cast<const unsigned char *>(
            SendScintilla(SCI_GETRANGEPOINTER, long(pos), long(avail)));
        if (!p)
            return -1;
        qsizetype end = qMin(avail, chunkBytes);
        while (end < avail && isContinuation(p[end]))
            --end;
        const QString chunk = utf8text::decode(reinterpret_cast<const char *>(p), end);
        // The piece may begin before start: inside a surrogate pair, or repeated text.
        const qsizetype hit = chunk.indexOf(what, qMax<qsizetype>(0, start - off),
                                            Qt::CaseInsensitive);
        if (hit >= 0) {
            const qsizetype matchStart = off + hit;
            selectPositions(positionFromOffset(matchStart),
                            positionFromOffset(matchStart + what.size()));
            showCaret();
            return matchStart;
        }
        if (pos + end >= len)
            break;
        // A match may straddle the pieces: the next one repeats what could begin it.
        qsizetype keep = what.size() - 1;
        if (keep > 0 && chunk.at(chunk.size() - keep).isLowSurrogate())
            ++keep;
        const qsizetype keepBytes = QStringView(chunk).right(keep).toUtf8().size();
        off += chunk.size() - keep;
        pos += end - keepBytes;
        chunkBytes = qMin<qsizetype>(chunkBytes * 2, (qsizetype(4) << 20) + 4 * what.size());
    }
    return -1;
}

void TextField::setWrapMode(WrapMode mode)
{
    m_wrapWished = mode;
    applyWrapMode();
}

void TextField::applyWrapMode()
{
    // A field hidden on purpose since it was made (a document opened in the back) wraps
    // when it is first shown: Scintilla would otherwise wrap every such text in its idle
    // time. A field never shown nor hidden (a window still to come) wraps as before.
    const bool waiting = !m_shownOnce && isHidden()
                      && testAttribute(Qt::WA_WState_ExplicitShowHide);
    const WrapMode mode = !waiting && SendScintilla(SCI_GETLENGTH) <= kWrapLimitBytes ? m_wrapWished
                                                                                      : WrapNone;
    if (mode != wrapMode())
        QsciScintilla::setWrapMode(mode);
}

void TextField::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        applyWrapMode();
    }
    QsciScintilla::showEvent(event);
}

void TextField::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    int mask = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        mask |= ShiftBit;
    if (event->modifiers() & Qt::ControlModifier)
        mask |= CtrlBit;
    if (event->modifiers() & Qt::AltModifier)
        mask |= AltBit;
    // Outside the batch: a write made by a listener is a change of its own, before the key's.
    emit keyDown(event->key(), mask);
    m_charAdded = -1;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        event->accept();
        showCaret();
        emit contextMenuKey(contextMenuPoint());
        return;
    }
    if (m_typingHook && offerToTypingHook(event)) {
        event->accept();
        // One layout of the caret's line for the key and what the hook added.
        showCaret();
        SendScintilla(SCI_CHOOSECARETX);
        return;
    }
    {
        Batch batch(this);
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && mask != 0) {
            // Enter with a modifier still breaks the line, as plain Enter does.
            if (!isReadOnly())
                SendScintilla(SCI_NEWLINE);
            event->accept();
            return;
        }
        QsciScintilla::keyPressEvent(event);
    }
    reportCharTyped();
}

bool TextField::offerToTypingHook(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || !text[0].isPrint()
        || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != 0)
        return false;
    if (isReadOnly() || SendScintilla(SCI_GETSELECTIONS) != 1
        || SendScintilla(SCI_GETSELECTIONEMPTY) == 0 || SendScintilla(SCI_AUTOCACTIVE) != 0
        || SendScintilla(SCI_GETOVERTYPE) != 0)
        return false;
    return m_typingHook(text[0]);
}

QPoint TextField::contextMenuPoint() const
{
    long pos = SendScintilla(SCI_GETCURRENTPOS);
    // Right after a word (and not inside one) the word is the one meant: its last
    // character is where the menu looks.
    if (pos > 0 && SendScintilla(SCI_WORDENDPOSITION, pos, 1L) == pos
        && SendScintilla(SCI_WORDSTARTPOSITION, pos, 1L) < pos)
        pos = SendScintilla(SCI_POSITIONBEFORE, pos);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos));
    const int height = int(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // One pixel into the character, half way down its line.
    const QPoint at(x + 1, y + height / 2);
    const QRect room = viewport()->rect();
    return QPoint(qBound(room.left(), at.x(), room.right()),
                  qBound(room.top(), at.y(), room.bottom()));
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    m_charAdded = -1;
    {
        Batch batch(this);
        QsciScintilla::inputMethodEvent(event);
    }
    reportCharTyped();
}

void TextField::setLexer(QsciLexer *lexer)
{
    QsciScintilla::setLexer(lexer);
    emit lexerChanged();
}

void TextField::reportCharTyped()
{
    // After the key's own change was reported: a listener's write is a change of its own.
    const int ch = m_charAdded;
    m_charAdded = -1;
    if (ch >= 0)
        emit charTyped(ch);
}

void TextField::mousePressEvent(QMouseEvent *event)
{
    Batch batch(this);
    QsciScintilla::mousePressEvent(event);
}

void TextField::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging a selection out of the field runs the whole drag and drop from here.
    Batch batch(this);
    QsciScintilla::mouseMoveEvent(event);
}

void TextField::mouseReleaseEvent(QMouseEvent *event)
{
    {
        Batch batch(this);
        QsciScintilla::mouseReleaseEvent(event);
    }
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        button = 1;
        break;
    case Qt::RightButton:
        button = 2;
        break;
    case Qt::MiddleButton:
        button = 4;
        break;
    default:
        break;
    }
    if (button)
        emit mouseUp(button, event->position().toPoint());
}

void TextField::contextMenuEvent(QContextMenuEvent *event)
{
    // The owning window shows its own menu on the right button's release.
    event->accept();
}

namespace {
/** The local files a drag carries, or none when it carries anything else too. */
QStringList droppedFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}
} // namespace

void TextField::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void TextField::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void TextField::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(files);
        return;
    }
    Batch batch(this);
    QsciScintilla::dropEvent(event);
}
