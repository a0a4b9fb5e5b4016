#include "textfield.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>

namespace {
constexpr int kColorIndicator = 8;
constexpr int kPartColorStyle = 1; // style used for partly coloured text
}

TextField::Batch::~Batch()
{
    if (--m_f->m_batchDepth == 0 && m_f->m_pendingChange) {
        m_f->m_pendingChange = false;
        emit m_f->changed();
    }
}

TextField::TextField(QWidget *parent)
    : QsciScintilla(parent)
{
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 0L);
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_BEFOREDELETE);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
    setUtf8(true);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setWrapMode(QsciScintilla::WrapNone);
    setEolVisibility(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // "Fixedsys" is a Windows face; fall back to the system's fixed-pitch font.
    QFont font(QStringLiteral("Fixedsys"));
    font.setPointSizeF(9.75);
    font.setStyleHint(QFont::Monospace);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(9.75);
    }
    setFont(font);
    applyBaseStyle();
    clearClashingKeys();

    SendScintilla(SCI_INDICSETSTYLE, kColorIndicator, INDIC_TEXTFORE);
    SendScintilla(SCI_INDICSETUNDER, kColorIndicator, 1L);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int,
                   int) { onModified(type, position, text, length); });
}

void TextField::clearClashingKeys()
{
    // The window's menus own undo, the clipboard, select all and these letters.
    const QList<QsciCommand::Command> owned = {
        QsciCommand::Undo, QsciCommand::Redo, QsciCommand::SelectAll, QsciCommand::SelectionCut,
        QsciCommand::SelectionCopy, QsciCommand::Paste, QsciCommand::LineCut,
        QsciCommand::LineDelete, QsciCommand::LineCopy, QsciCommand::LineTranspose,
        QsciCommand::SelectionDuplicate, QsciCommand::SelectionLowerCase,
        QsciCommand::SelectionUpperCase, QsciCommand::LineDuplicate,
        QsciCommand::EditToggleOvertype, QsciCommand::ZoomIn,
        QsciCommand::ZoomOut};
    for (QsciCommand *cmd : standardCommands()->commands()) {
        if (owned.contains(cmd->command())) {
            cmd->setKey(0);
            cmd->setAlternateKey(0);
        }
    }
}

void TextField::applyBaseStyle()
{
    const QFont f = font();
    for (int style : {int(STYLE_DEFAULT), 0, kPartColorStyle}) {
        SendScintilla(SCI_STYLESETFORE, style, long(m_textColor));
        SendScintilla(SCI_STYLESETBACK, style, long(m_backColor));
    }
    SendScintilla(SCI_SETCARETFORE, long(m_textColor));
    setPaper(QColor(m_backColor & 0xFF, (m_backColor >> 8) & 0xFF, (m_backColor >> 16) & 0xFF));
}

void TextField::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TextField::modified))
        m_reportModifications = true;
    QsciScintilla::connectNotify(signal);
}

void TextField::onModified(int type, qsizetype position, const char *text, qsizetype length)
{
    if (m_reportModifications) {
        // Removed text is read before it goes; inserted text comes with the notification.
        if (type & SC_MOD_BEFOREDELETE) {
            const char *ptr = reinterpret_cast<const char *>(
                SendScintilla(SCI_GETRANGEPOINTER, long(position), long(length)));
            emit modified(offsetFromPosition(position), QString::fromUtf8(ptr, length), QString());
        } else if (type & SC_MOD_INSERTTEXT) {
            emit modified(offsetFromPosition(position), QString(), QString::fromUtf8(text, length));
        }
    }
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    if (m_batchDepth > 0) {
        m_pendingChange = true;
        return;
    }
    emit changed();
}

bool TextField::isAsciiOnly() const
{
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    const long units = SendScintilla(SCI_INDEXPOSITIONFROMLINE, lines, SC_LINECHARACTERINDEX_UTF16);
    return units == SendScintilla(SCI_GETLENGTH);
}

qsizetype TextField::offsetFromPosition(qsizetype pos) const
{
    if (isAsciiOnly())
        return pos;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, long(pos));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long lineIndex = SendScintilla(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    return lineIndex + SendScintilla(SCI_COUNTCODEUNITS, lineStart, long(pos));
}

qsizetype TextField::positionFromOffset(qsizetype offset) const
{
    const long docLength = SendScintilla(SCI_GETLENGTH);
    if (offset <= 0)
        return 0;
    if (isAsciiOnly())
        return qMin<qsizetype>(offset, docLength);
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, long(offset), SC_LINECHARACTERINDEX_UTF16);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long lineIndex = SendScintilla(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    const long pos = SendScintilla(SCI_POSITIONRELATIVECODEUNITS, lineStart, long(offset - lineIndex));
    // Past the end Scintilla answers 0.
    if (pos == 0 && offset > 0)
        return docLength;
    return pos;
}

QString TextField::Text() const
{
    const long len = SendScintilla(SCI_GETLENGTH);
    const char *ptr = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    if (!ptr || len <= 0)
        return QString();
    return QString::fromUtf8(ptr, len);
}

qsizetype TextField::length() const
{
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    return SendScintilla(SCI_INDEXPOSITIONFROMLINE, lines, SC_LINECHARACTERINDEX_UTF16);
}

void TextField::SetText(const QString &text)
{
    Batch batch(this);
    const bool wasReadOnly = isReadOnly();
    if (wasReadOnly)
        setReadOnly(false);
    const QByteArray utf8 = text.toUtf8();
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_ADDTEXT, long(utf8.size()), utf8.constData());
    SendScintilla(SCI_INDICATORCLEARRANGE, 0L, long(utf8.size()));
    SendScintilla(SCI_GOTOPOS, 0L);
    if (wasReadOnly)
        setReadOnly(true);
    // Clearing an empty field and adding nothing is still a write of the whole text.
    m_pendingChange = true;
}

QString TextField::SelText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end <= start)
        return QString();
    const char *ptr = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, start, long(end - start)));
    return QString::fromUtf8(ptr, end - start);
}

void TextField::SetSelText(const QString &text)
{
    Batch batch(this);
    const QByteArray utf8 = text.toUtf8();
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    SendScintilla(SCI_SETTARGETRANGE, start, end);
    SendScintilla(SCI_REPLACETARGET, long(utf8.size()), utf8.constData());
    SendScintilla(SCI_GOTOPOS, long(start + utf8.size()));
    if (end > start || !utf8.isEmpty())
        m_pendingChange = true;
}

qsizetype TextField::SelStart() const
{
    return offsetFromPosition(SendScintilla(SCI_GETSELECTIONSTART));
}

void TextField::SetSelStart(qsizetype offset)
{
    SendScintilla(SCI_GOTOPOS, long(positionFromOffset(offset)));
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
    const qsizetype startOffset = SelStart();
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = long(positionFromOffset(startOffset + qMax<qsizetype>(0, count)));
    SendScintilla(SCI_SETSEL, start, end);
}

void TextField::SetSelColor(quint32 bgr)
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const long docLength = SendScintilla(SCI_GETLENGTH);
    if (start == 0 && end == docLength) {
        // The whole text: the colour becomes the field's text colour, also for typing.
        m_textColor = bgr & 0xFFFFFF;
        SendScintilla(SCI_SETINDICATORCURRENT, kColorIndicator);
        SendScintilla(SCI_INDICATORCLEARRANGE, 0L, docLength);
        applyBaseStyle();
        return;
    }
    if (end <= start)
        return;
    SendScintilla(SCI_INDICSETFORE, kColorIndicator, long(bgr & 0xFFFFFF));
    SendScintilla(SCI_SETINDICATORCURRENT, kColorIndicator);
    SendScintilla(SCI_INDICATORFILLRANGE, start, long(end - start));
}

quint32 TextField::colorAt(qsizetype offset) const
{
    const long pos = long(positionFromOffset(offset));
    if (SendScintilla(SCI_INDICATORVALUEAT, kColorIndicator, pos))
        return quint32(SendScintilla(SCI_INDICGETFORE, kColorIndicator));
    return m_textColor;
}

void TextField::SetBackColor(quint32 bgr)
{
    m_backColor = bgr & 0xFFFFFF;
    applyBaseStyle();
}

qsizetype TextField::Find(const QString &what, qsizetype start)
{
    if (what.isEmpty())
        return -1;
    const QString text = Text();
    const qsizetype hit = text.indexOf(what, qMax<qsizetype>(0, start), Qt::CaseInsensitive);
    if (hit < 0)
        return -1;
    const long a = long(positionFromOffset(hit));
    const long b = long(positionFromOffset(hit + what.size()));
    SendScintilla(SCI_SETSEL, a, b);
    return hit;
}

void TextField::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    int mask = 0;
    if (event->modifiers() & Qt::ShiftModifier) mask |= ShiftBit;
    if (event->modifiers() & Qt::ControlModifier) mask |= CtrlBit;
    if (event->modifiers() & Qt::AltModifier) mask |= AltBit;
    Batch batch(this);
    emit keyDown(event->key(), mask);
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

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    Batch batch(this);
    QsciScintilla::inputMethodEvent(event);
}

void TextField::mouseReleaseEvent(QMouseEvent *event)
{
    Batch batch(this);
    QsciScintilla::mouseReleaseEvent(event);
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
    }
    if (button)
        emit mouseUp(button, event->pos());
}

void TextField::contextMenuEvent(QContextMenuEvent *event)
{
    // The owning window shows its own menu on the right button's release.
    event->accept();
}

void TextField::dropEvent(QDropEvent *event)
{
    Batch batch(this);
    QsciScintilla::dropEvent(event);
}
