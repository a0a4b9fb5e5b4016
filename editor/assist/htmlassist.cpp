#include "htmlassist.h"

#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <cstring>

namespace {
const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("HtmlAssist");

struct SwitchInfo {
    const char *key;
    const char *objectName;
    const char *caption;
};
// In the order of HtmlAssist::Switch.
const SwitchInfo kSwitches[] = {
    {"CloseTagsAsTyped", "mnuEditHtmlAssistCloseTyped",
     QT_TRANSLATE_NOOP("HtmlAssist", "Close Tags as &Typed")},
    {"CloseTagsBeforeText", "mnuEditHtmlAssistCloseBeforeText",
     QT_TRANSLATE_NOOP("HtmlAssist", "Close Tags &Before Text")},
    {"CompleteTags", "mnuEditHtmlAssistComplete",
     QT_TRANSLATE_NOOP("HtmlAssist", "&Complete Tags")},
    {"HighlightMatchingTags", "mnuEditHtmlAssistMatching",
     QT_TRANSLATE_NOOP("HtmlAssist", "Highlight &Matching Tags")},
    {"CaretInsideInsertedTags", "mnuEditHtmlAssistCaretInside",
     QT_TRANSLATE_NOOP("HtmlAssist", "Caret &Inside Inserted Tags")},
    {"CodeFolding", "mnuViewCodeFolding", QT_TRANSLATE_NOOP("HtmlAssist", "Code &Folding")},
};

constexpr int kFoldMargin = 2;

/** The length of the tag name that starts after the '<' at `at`. */
qsizetype nameLengthAt(const QByteArray &text, qsizetype at)
{
    qsizetype i = at + 1;
    while (i < text.size() && htmlscan::isNameByte(text[i]))
        ++i;
    return i - at - 1;
}
// Above this size the fold levels are not recomputed after every pause in typing.
constexpr qsizetype kFoldLimitBytes = qsizetype(16) << 20;
} // namespace

HtmlAssist::HtmlAssist(SettingsStore &settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    for (int s = 0; s < SwitchCount; ++s) {
        auto *action = new QAction(tr(kSwitches[s].caption), this);
        action->setObjectName(QString::fromLatin1(kSwitches[s].objectName));
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this, s](bool on) {
            if (m_on[s] == on)
                return;
            m_on[s] = on;
            m_settings.WriteSetting(kApp, kSection, QString::fromLatin1(kSwitches[s].key),
                                    on ? QStringLiteral("1") : QStringLiteral("0"));
            apply(Switch(s));
        });
        m_actions[s] = action;
    }
    m_goToMatching = new QAction(tr("Go to &Matching Tag"), this);
    m_goToMatching->setObjectName(QStringLiteral("mnuEditGoToMatchingTag"));
    m_goToMatching->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    connect(m_goToMatching, &QAction::triggered, this, &HtmlAssist::GoToMatchingTag);
    m_selectElement = new QAction(tr("Select E&lement"), this);
    m_selectElement->setObjectName(QStringLiteral("mnuEditSelectElement"));
    m_selectElement->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
    connect(m_selectElement, &QAction::triggered, this, &HtmlAssist::SelectElement);
    m_foldAll = new QAction(tr("Fold &All"), this);
    m_foldAll->setObjectName(QStringLiteral("mnuViewFoldAll"));
    connect(m_foldAll, &QAction::triggered, this, &HtmlAssist::FoldAll);
    m_unfoldAll = new QAction(tr("&Unfold All"), this);
    m_unfoldAll->setObjectName(QStringLiteral("mnuViewUnfoldAll"));
    connect(m_unfoldAll, &QAction::triggered, this, &HtmlAssist::UnfoldAll);
    m_foldAll->setEnabled(false);
    m_unfoldAll->setEnabled(false);

    m_foldTimer.setSingleShot(true);
    m_foldTimer.setInterval(300);
    connect(&m_foldTimer, &QTimer::timeout, this, &HtmlAssist::refreshFolding);
}

HtmlAssist::~HtmlAssist()
{
    // A field that is being destroyed (this may be one of its children) is not touched:
    // it is no TextField any more, and its hook goes with it.
    QObject *field = m_fieldObject.data();
    if (field && field != parent())
        m_field->setTypingHook({});
}

void HtmlAssist::LoadSettings()
{
    for (int s = 0; s < SwitchCount; ++s) {
        const bool on = m_settings.ReadSetting(kApp, kSection,
                                               QString::fromLatin1(kSwitches[s].key),
                                               QStringLiteral("0"))
                     == QLatin1String("1");
        if (on != m_on[s]) {
            QSignalBlocker block(m_actions[s]);
            m_actions[s]->setChecked(on);
            m_on[s] = on;
            apply(Switch(s));
        }
    }
}

void HtmlAssist::setOn(Switch s, bool on)
{
    m_actions[s]->setChecked(on);
}

void HtmlAssist::apply(Switch s)
{
    switch (s) {
    case HighlightMatching:
        m_last.reset();
        if (m_on[s])
            markMatchingTags();
        else
            clearMarks();
        break;
    case CaretInside:
        emit caretInsideChanged(m_on[s]);
        break;
    case CodeFolding:
        m_foldAll->setEnabled(m_on[s]);
        m_unfoldAll->setEnabled(m_on[s]);
        if (m_field) {
            setFoldMargin(*m_field, m_on[s]);
            watchEdits(m_on[s]);
            if (m_on[s])
                refreshFolding();
        }
        break;
    default:
        break;
    }
}

QMenu *HtmlAssist::buildMenu(QWidget *parent, const ExtraSwitches &extra)
{
    m_extra = extra;
    auto *menu = new QMenu(tr("&HTML Assistance"), parent);
    menu->setObjectName(QStringLiteral("mnuEditHtmlAssist"));
    for (Switch s : {CloseTyped, CloseBeforeText, CompleteTags, HighlightMatching, CaretInside})
        menu->addAction(m_actions[s]);
    menu->addSeparator()->setObjectName(QStringLiteral("mnuEditHtmlAssistSep"));
    QAction *allOn = menu->addAction(tr("&All Assistance On"), this, &HtmlAssist::AllAssistanceOn);
    allOn->setObjectName(QStringLiteral("mnuEditHtmlAssistAllOn"));
    QAction *designed = menu->addAction(tr("As &Designed"), this, &HtmlAssist::AsDesigned);
    designed->setObjectName(QStringLiteral("mnuEditHtmlAssistAsDesigned"));
    return menu;
}

void HtmlAssist::AllAssistanceOn()
{
    for (int s = 0; s < SwitchCount; ++s)
        setOn(Switch(s), true);
    for (const ExtraSwitch &e : std::as_const(m_extra))
        if (e.action && e.action->isCheckable() && !e.action->isChecked())
            e.action->trigger();
}

void HtmlAssist::AsDesigned()
{
    for (int s = 0; s < SwitchCount; ++s)
        setOn(Switch(s), false);
    for (const ExtraSwitch &e : std::as_const(m_extra))
        if (e.action && e.action->isCheckable() && e.action->isChecked() != e.designedOn)
            e.action->trigger();
}

void HtmlAssist::setField(TextField *field)
{
    if (field == m_field && (field || m_connections.isEmpty()))
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    watchEdits(false);
    m_foldTimer.stop();
    m_watched = nullptr;
    if (m_field) {
        m_field->removeEventFilter(this);
        m_field->setTypingHook({});
        clearMarks();
        if (m_on[CodeFolding])
            setFoldMargin(*m_field, false);
    }
    m_marked.clear();
    m_last.reset();
    m_scan.clear();
    m_scanDocument = nullptr;
    m_farEnds.clear();
    m_field = field;
    m_fieldObject = field;
    if (!field)
        return;
    field->installEventFilter(this);
    field->setTypingHook([this](QChar c) { return onTyping(c); });
    m_keyOffered = false;
    m_watched = field;
    m_connections << connect(field, &QObject::destroyed, this, [this] { m_watched = nullptr; });
    m_connections << connect(field, &TextField::charTyped, this, &HtmlAssist::onCharTyped);
    m_connections << connect(
        field, qOverload<const char *, int, int, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
        [this](const char *selection, int, int, int) { onListSelection(selection); });
    m_connections << connect(field, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (m_on[HighlightMatching]
            && (updated
                & (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT)))
            markMatchingTags();
    });
    m_connections << connect(field, &TextField::edited, this, &HtmlAssist::noteEdit);
    // Every change (undo and redo too) is heard before it is made, at its byte position.
    m_connections << connect(field, &QsciScintillaBase::SCN_MODIFIED, this,
                             [this](int position, int type, const char *text, int length) {
                                 if (type & QsciScintillaBase::SC_MOD_BEFOREINSERT) {
                                     m_scan.edited(position);
                                     noteFarEnds(position, text, length, 0);
                                 } else if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE) {
                                     m_scan.edited(position);
                                     noteFarEnds(position, nullptr, 0, length);
                                 }
                             });
    m_connections << connect(field, &TextField::lexerChanged, this, [this] {
        if (m_on[CodeFolding])
            refreshFolding();
    });
    field->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kMatchIndicator,
                         QsciScintillaBase::INDIC_ROUNDBOX);
    field->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kMatchIndicator, 0x0080FFL);
    field->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kMatchIndicator, 90L);
    field->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kMatchIndicator, 1L);
    // The list: case-insensitive, sorted by Scintilla, hidden once nothing matches, never
    // taking a single entry by itself.
    field->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1L);
    field->SendScintilla(QsciScintillaBase::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR,
                         long(QsciScintillaBase::SC_CASEINSENSITIVEBEHAVIOUR_RESPECTCASE));
    field->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, 1L /* SC_ORDER_PERFORMSORT */);
    field->SendScintilla(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, 1L);
    field->SendScintilla(QsciScintillaBase::SCI_AUTOCSETCHOOSESINGLE, 0L);
    field->SendScintilla(QsciScintillaBase::SCI_AUTOCSETCANCELATSTART, 1L);
    field->SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, 12L);
    if (m_on[CodeFolding]) {
        setFoldMargin(*field, true);
        watchEdits(true);
        refreshFolding();
    }
    if (m_on[HighlightMatching])
        markMatchingTags();
}

void HtmlAssist::watchEdits(bool on)
{
    // Only while folding is on: a listener of edited() makes the field copy every removed
    // text for it.
    disconnect(m_editWatch);
    m_editWatch = {};
    if (on && m_field)
        m_editWatch = connect(m_field, &TextField::edited, this,
                              [this](qsizetype offset, const QByteArray &removed,
                                     qsizetype inserted) {
                                  if (changesFolds(offset, removed, inserted))
                                      m_foldTimer.start();
                              });
}

QByteArray HtmlAssist::bytes(qsizetype from, qsizetype to) const
{
    if (!m_field)
        return {};
    const qsizetype len = m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    from = qBound<qsizetype>(0, from, len);
    to = qBound<qsizetype>(from, to, len);
    QByteArray out(to - from + 1, Qt::Uninitialized);
    m_field->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long(from), long(to), out.data());
    out.truncate(to - from);
    return out;
}

qsizetype HtmlAssist::caretPos() const
{
    return m_field ? qsizetype(m_field->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)) : 0;
}

void HtmlAssist::insertAtCaret(const htmlassist::Insertion &insertion)
{
    const qsizetype pos = caretPos();
    const qsizetype start = m_field->offsetFromPosition(pos - insertion.removeBefore);
    const qsizetype removed = m_field->offsetFromPosition(pos) - start;
    // The caret's place counts bytes of the new text from the start; it may lie past the
    // inserted text (stepping over an end tag), so it is taken after the write.
    const QString text = QString::fromUtf8(insertion.text);
    const qsizetype within = insertion.caret <= insertion.text.size()
                               ? QString::fromUtf8(insertion.text.first(insertion.caret)).size()
                               : text.size()
                                     + QString::fromUtf8(bytes(pos, pos + insertion.caret
                                                                        - insertion.text.size()))
                                           .size();
    m_field->ReplaceNearCaret(start, removed, text, start + within);
}

htmlassist::ScanState HtmlAssist::scanStateAt(qsizetype pos)
{
    // Another document in the field (its text not heard of as changes): nothing kept holds.
    const auto document = reinterpret_cast<const void *>(
        m_field->SendScintilla(QsciScintillaBase::SCI_GETDOCPOINTER));
    if (document != m_scanDocument) {
        m_scan.clear();
        m_farEnds.clear();
        m_scanDocument = document;
    }
    return m_scan.stateAt(pos, [this](qsizetype from, qsizetype to) { return bytes(from, to); });
}

std::optional<htmlassist::Insertion> HtmlAssist::closingFor(int ch, qsizetype head,
                                                            const QByteArray &typed,
                                                            qsizetype afterPos, qsizetype *base,
                                                            QByteArray *before)
{
    const htmlassist::ScanState state = scanStateAt(head);
    if (ch == '>') {
        // Only a '>' in a start tag closes anything: the tag's text is all it needs.
        if (state.context != htmlscan::Context::Tag || !state.tag || state.tag->closing)
            return std::nullopt;
        *base = state.tag->start;
    } else {
        if (state.context != htmlscan::Context::Text && state.context != htmlscan::Context::RawText)
            return std::nullopt;
        *base = head;
    }
    *before = bytes(*base, afterPos) + typed;
    const QByteArray after = bytes(afterPos, afterPos + 256);
    if (ch == '>')
        return htmlassist::endTagOnGreaterThan(state, *base, *before, after, m_on[CloseBeforeText]);
    return htmlassist::endTagOnSlash(state, *base, *before, after);
}

void HtmlAssist::applyClosing(int ch, qsizetype pos, const htmlassist::Insertion &insertion)
{
    if (m_field->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE))
        m_field->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    insertAtCaret(insertion);
    if (insertion.matchFrom >= 0) {
        // The end tag stands where the typed '>' ended or where "</" began.
        const qsizetype start = insertion.matchFrom;
        const qsizetype endTag = ch == '>' ? pos : pos - 2;
        const qsizetype endTagEnd = ch == '>'
                                      ? pos + insertion.text.size()
                                      : pos + 1 + nameLengthAt(bytes(start, start + 256), 0);
        m_last = LastMatch{{endTag, endTagEnd}, htmlassist::Span{start, insertion.matchTo}};
    }
}

bool HtmlAssist::onTyping(QChar c)
{
    // Judged before the key types, so that the key and its end tag are laid out once (a
    // line of a megabyte takes as long to lay out as the rest of the key).
    if (!m_field || !m_on[CloseTyped] || (c != QLatin1Char('>') && c != QLatin1Char('/')))
        return false;
    m_keyOffered = true;
    const int ch = c.unicode();
    const qsizetype at = caretPos();
    if (ch == '/' && bytes(at - 1, at) != "<")
        return false;
    // The text as it will be: the key's character before the caret.
    qsizetype base = 0;
    QByteArray before;
    const std::optional<htmlassist::Insertion> insertion = closingFor(ch, ch == '>' ? at : at - 1,
                                                                      QByteArray(1, char(ch)), at,
                                                                      &base, &before);
    if (!insertion)
        return false;
    // The key's own character first: a change of its own, recorded as the key's.
    const qsizetype offset = m_field->offsetFromPosition(at);
    m_field->ReplaceNearCaret(offset, 0, QString(c), offset + 1);
    m_keyOffered = false;
    applyClosing(ch, at + 1, *insertion);
    return true;
}

void HtmlAssist::onCharTyped(int ch)
{
    if (!m_field || m_field->isReadOnly())
        return;
    const qsizetype pos = caretPos();
    if (m_field->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0)
        return;
    if (m_on[CloseTyped] && (ch == '>' || ch == '/')) {
        // The typing hook has judged this key already.
        if (m_keyOffered) {
            m_keyOffered = false;
            return;
        }
        // '/' only right after '<'.
        const QByteArray near = bytes(pos - 2, pos);
        if (ch == '/' && (near.size() < 2 || near[0] != '<'))
            return;
        qsizetype base = 0;
        QByteArray before;
        if (const std::optional<htmlassist::Insertion> insertion =
                closingFor(ch, ch == '>' ? pos - 1 : pos - 2, QByteArray(), pos, &base, &before))
            applyClosing(ch, pos, *insertion);
        return;
    }
    if (!m_on[CompleteTags] || m_field->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE))
        return;
    // Only where a list belongs: the first letter after '<', a space in a start tag, the
    // opening quote of a value, an '&' in text.
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (!letter && ch != ' ' && ch != '"' && ch != '\'' && ch != '&')
        return;
    // Cheap looks first, so that plain typing pays nothing for the lists.
    const QByteArray near = bytes(pos - 2, pos);
    if (letter && (near.size() < 2 || near[0] != '<'))
        return;
    if ((ch == '"' || ch == '\'') && (near.size() < 2 || near[0] != '='))
        return;
    if (ch == ' ') {
        const QByteArray recent = bytes(pos - 1024, pos);
        if (recent.lastIndexOf('<') < 0 || recent.lastIndexOf('<') < recent.lastIndexOf('>'))
            return;
    }
    const QByteArray before = bytes(pos - htmlassist::kContextBytes, pos);
    const htmlassist::Completion c = htmlassist::completionAt(before);
    const bool fits = (letter && c.kind == htmlassist::Completion::Element && c.prefix.size() == 1)
                   || (ch == ' ' && c.kind == htmlassist::Completion::Attribute
                       && c.prefix.isEmpty())
                   || ((ch == '"' || ch == '\'') && c.kind == htmlassist::Completion::Value
                       && c.prefix.isEmpty())
                   || (ch == '&' && c.kind == htmlassist::Completion::Entity);
    if (fits)
        showList(c);
}

bool HtmlAssist::ShowCompletion()
{
    if (!m_field)
        return false;
    const qsizetype pos = caretPos();
    const QByteArray before = bytes(pos - htmlassist::kContextBytes, pos);
    const htmlassist::Completion c = htmlassist::completionAt(before);
    if (c.kind == htmlassist::Completion::None)
        return false;
    showList(c);
    return m_field->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
}

void HtmlAssist::showList(const htmlassist::Completion &completion)
{
    const QStringList words = htmlassist::completionWords(completion);
    if (words.isEmpty())
        return;
    m_completion = completion;
    m_completionStart = caretPos() - completion.prefix.size();
    m_field->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, long('\n'));
    const QByteArray list = words.join(QLatin1Char('\n')).toUtf8();
    m_field->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, long(completion.prefix.size()),
                           list.constData());
}

void HtmlAssist::onListSelection(const char *selection)
{
    if (!m_field || m_completionStart < 0)
        return;
    // The list's own insertion is replaced by ours (attributes get their quotes).
    m_field->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    const QByteArray word(selection);
    const htmlassist::Insertion insertion = htmlassist::acceptedText(m_completion, word);
    const qsizetype pos = caretPos();
    const qsizetype start = m_field->offsetFromPosition(m_completionStart);
    const qsizetype end = m_field->offsetFromPosition(pos);
    m_completionStart = -1;
    m_field->SetSelStart(start);
    m_field->SetSelLength(end - start);
    m_field->SetSelText(QString::fromUtf8(insertion.text));
    m_field->SetSelStart(start + QString::fromUtf8(insertion.text.first(insertion.caret)).size());
    if (m_completion.kind == htmlassist::Completion::Attribute && m_on[CompleteTags]) {
        const QByteArray before = bytes(caretPos() - htmlassist::kContextBytes, caretPos());
        const htmlassist::Completion values = htmlassist::completionAt(before);
        if (values.kind == htmlassist::Completion::Value)
            showList(values);
    }
}

void HtmlAssist::clearMarks()
{
    // m_marked has moved with the text as the marks have (see noteEdit).
    if (m_field) {
        m_field->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kMatchIndicator);
        for (const htmlassist::Span &s : std::as_const(m_marked))
            m_field->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, long(s.start),
                                   long(s.end - s.start));
    }
    m_marked.clear();
}

void HtmlAssist::markMatchingTags()
{
    if (!m_field)
        return;
    const qsizetype pos = caretPos();
    clearMarks();
    if (m_last) {
        // The same tag as last time (the caret in it, or right after it with no tag next).
        const htmlassist::Span &t = m_last->tag;
        if ((pos >= t.start && pos < t.end) || (pos == t.end && bytes(pos, pos + 1) != "<")) {
            markSpans();
            return;
        }
        m_last.reset();
    }
    // A cheap look first: the caret is in or right after a tag only when a '<' comes before
    // it sooner than a '>' (or a '>' is just before it).
    const QByteArray near = bytes(pos - 4096, pos + 1);
    const qsizetype caretInNear =
        near.size() - (pos < m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) ? 1 : 0);
    const qsizetype lt = near.lastIndexOf('<', caretInNear);
    const qsizetype gt = near.lastIndexOf('>', caretInNear - 1);
    const bool afterGt = caretInNear > 0 && near[caretInNear - 1] == '>';
    if (lt < 0 && !afterGt)
        return;
    if (lt < gt && !afterGt)
        return;
    const std::optional<htmlassist::TagMatch> match = matchAt(pos);
    if (!match)
        return;
    m_last = LastMatch{match->tag, match->other};
    markSpans();
}

void HtmlAssist::markSpans()
{
    m_marked = {m_last->tag};
    if (m_last->other)
        m_marked.append(*m_last->other);
    m_field->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kMatchIndicator);
    for (const htmlassist::Span &s : std::as_const(m_marked))
        m_field->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, long(s.start),
                               long(s.end - s.start));
}

void HtmlAssist::noteEdit(qsizetype offset, const QByteArray &removed, qsizetype inserted)
{
    if (!m_field || (!m_last && m_marked.isEmpty()))
        return;
    const qsizetype at = m_field->positionFromOffset(offset);
    const qsizetype insertedBytes = inserted > 0
                                      ? m_field->positionFromOffset(offset + inserted) - at
                                      : 0;
    // The marks move with the text: m_marked follows, taking in text inserted at either
    // edge of a mark (so that clearing it leaves nothing behind, whichever side Scintilla
    // gave the new text to).
    const qsizetype removedEnd = at + removed.size();
    auto moved = [&](qsizetype p, bool start) {
        if (removed.isEmpty())
            return (start ? p <= at : p < at) ? p : p + insertedBytes;
        return p <= at ? p : (p >= removedEnd ? p - removed.size() : at);
    };
    for (htmlassist::Span &s : m_marked)
        s = {moved(s.start, true), moved(s.end, false)};
    if (!m_last)
        return;
    // Bytes that can start, end or hide a tag (quotes and escapes: in PHP, which may hide
    // one); an edit holding any of them may change what matches.
    static const char kTagBytes[] = "<>\"'-?!/]\\";
    auto touches = [](QByteArrayView b) {
        for (char c : b)
            if (c != 0 && std::strchr(kTagBytes, c))
                return true;
        return false;
    };
    if (touches(removed) || insertedBytes > 4096
        || (insertedBytes > 0 && touches(bytes(at, at + insertedBytes)))) {
        m_last.reset();
        return;
    }
    // Right after a '<' (or "</", "<!") any byte may start or end a tag.
    const QByteArray previous = bytes(at - 1, at);
    if (!previous.isEmpty() && previous[0] != 0 && std::strchr("<!/?-", previous[0])) {
        m_last.reset();
        return;
    }
    const qsizetype delta = insertedBytes - removed.size();
    auto shift = [&](htmlassist::Span &s) {
        // Inside the tag (or over it): its name or attributes may have changed.
        if (at < s.end && removedEnd > s.start)
            return false;
        if (at > s.start && at < s.end)
            return false;
        if (s.start >= removedEnd) {
            s.start += delta;
            s.end += delta;
        }
        return true;
    };
    if (!shift(m_last->tag) || (m_last->other && !shift(*m_last->other)))
        m_last.reset();
}

std::optional<htmlscan::Tag> HtmlAssist::tagAt(qsizetype pos)
{
    // The tag the caret is in or at (its '<' at the caret), else the one that ends at it.
    constexpr qsizetype kTagBytes = 64 * 1024;
    const htmlassist::ScanState state = scanStateAt(pos);
    using htmlscan::Context;
    qsizetype start = -1;
    if (state.context == Context::Tag || state.context == Context::TagValue) {
        if (!state.tag)
            return std::nullopt;
        start = state.tag->start;
    } else if (state.context == Context::Text || state.context == Context::RawText) {
        start = pos;
    } else {
        return std::nullopt;
    }
    // From the tag's '<' on, or from the caret in the place the caret lies in; a tag
    // longer than the short read is read again in full.
    for (const qsizetype length : {qsizetype(4096), kTagBytes}) {
        const QByteArray ahead = bytes(start, start + length);
        htmlscan::Scanner scanner(ahead, start == pos && state.context == Context::RawText
                                             ? QByteArrayView(state.rawElement)
                                             : QByteArrayView());
        htmlscan::Tag tag;
        if (!scanner.next(tag) || tag.start != 0)
            break;
        if (!tag.complete) {
            if (ahead.size() == length && length != kTagBytes)
                continue;
            return std::nullopt;
        }
        tag.start += start;
        tag.end += start;
        tag.nameStart += start;
        return tag;
    }
    if (start == pos && state.previous && state.previous->end == pos)
        return state.previous;
    return std::nullopt;
}

std::optional<htmlassist::TagMatch> HtmlAssist::matchAt(qsizetype pos)
{
    const std::optional<htmlscan::Tag> tag = tagAt(pos);
    if (!tag || tag->nameLength == 0)
        return std::nullopt;
    htmlassist::TagMatch match{{tag->start, tag->end}, std::nullopt, true};
    const QByteArray name = bytes(tag->nameStart, tag->nameStart + tag->nameLength);
    if (tag->closing) {
        // Its start tag is among the elements open before it, as kept from key to key.
        const htmlassist::ScanState state = scanStateAt(tag->start);
        for (qsizetype i = state.open.size() - 1; i >= 0; --i) {
            if (htmlscan::sameName(state.names[i], name)) {
                match.other = htmlassist::Span{state.open[i].start, state.open[i].startEnd};
                break;
            }
        }
        return match;
    }
    if (tag->selfClosing || htmlscan::isVoidElement(name))
        return match;
    // A start tag looked far ahead for before, whose text on has not changed since.
    for (const FarEnd &e : std::as_const(m_farEnds)) {
        if (e.tag.start == tag->start && e.tag.end == tag->end) {
            match.other = e.other;
            return match;
        }
    }
    // Most elements are short: a short look ahead first, the long one only when neither
    // the end tag nor an end implied before it was within it.
    const qsizetype length = m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (const qsizetype ahead : {qsizetype(64 * 1024), htmlassist::kLookAheadBytes}) {
        const QByteArray window = bytes(tag->start, tag->start + ahead);
        const std::optional<htmlassist::TagMatch> m = htmlassist::matchingTag(window, 0);
        if (!m)
            return match;
        if (m->other)
            match.other = htmlassist::Span{m->other->start + tag->start,
                                           m->other->end + tag->start};
        const qsizetype windowEnd = tag->start + window.size();
        if (m->settled || windowEnd >= length || ahead == htmlassist::kLookAheadBytes) {
            if (ahead == htmlassist::kLookAheadBytes) {
                FarEnd e{match.tag, match.other, match.other ? match.other->end : windowEnd};
                if (m_farEnds.size() >= 8)
                    m_farEnds.removeFirst();
                m_farEnds.append(e);
            }
            return match;
        }
    }
    return match;
}

void HtmlAssist::noteFarEnds(qsizetype at, const char *insertedText, qsizetype inserted,
                             qsizetype removed)
{
    // What a start tag's end is depends only on the text from the tag on; text typed or
    // removed in the element's text (no '<' in it, and not in a tag, comment, script or
    // PHP block) moves what follows and changes nothing else.
    std::optional<bool> plain;
    auto plainText = [&] {
        if (!plain) {
            const QByteArrayView added = insertedText ? QByteArrayView(insertedText, inserted)
                                                      : QByteArrayView();
            plain = (inserted == 0 || (insertedText && !added.contains('<')))
                 && (removed == 0 || !bytes(at, at + removed).contains('<'))
                 && scanStateAt(at).context == htmlscan::Context::Text;
        }
        return *plain;
    };
    const qsizetype delta = inserted - removed;
    for (qsizetype i = m_farEnds.size() - 1; i >= 0; --i) {
        FarEnd &e = m_farEnds[i];
        if (at + removed <= e.tag.start) {
            e.tag = {e.tag.start + delta, e.tag.end + delta};
            if (e.other)
                e.other = htmlassist::Span{e.other->start + delta, e.other->end + delta};
            e.scannedTo += delta;
        } else if (at >= e.scannedTo) {
            continue;
        } else if (at >= e.tag.end && (!e.other || at + removed <= e.other->start) && plainText()) {
            if (e.other)
                e.other = htmlassist::Span{e.other->start + delta, e.other->end + delta};
            e.scannedTo += delta;
        } else {
            m_farEnds.removeAt(i);
        }
    }
}

void HtmlAssist::GoToMatchingTag()
{
    if (!m_field)
        return;
    const std::optional<htmlassist::TagMatch> match = matchAt(caretPos());
    if (!match || !match->other)
        return;
    m_field->SetSelStart(m_field->offsetFromPosition(match->other->start));
}

void HtmlAssist::SelectElement()
{
    if (!m_field)
        return;
    const qsizetype a = m_field->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const qsizetype b = m_field->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const qsizetype from = qMax<qsizetype>(0, a - htmlassist::kLookBehindBytes);
    const QByteArray window = bytes(from, b + htmlassist::kLookAheadBytes);
    const std::optional<htmlassist::Span> span = htmlassist::elementAround(window, a - from,
                                                                           b - from);
    if (!span)
        return;
    const qsizetype start = m_field->offsetFromPosition(span->start + from);
    const qsizetype end = m_field->offsetFromPosition(span->end + from);
    m_field->SetSelStart(start);
    m_field->SetSelLength(end - start);
}

void HtmlAssist::setFoldMargin(TextField &field, bool on)
{
    if (on) {
        field.setFolding(QsciScintilla::BoxedTreeFoldStyle, kFoldMargin);
        // The levels are ours (see refreshFolding): the lexer's own folding keeps optional
        // end tags open to the end of the page.
        field.SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "0");
    } else {
        field.SendScintilla(QsciScintillaBase::SCI_FOLDALL, 1L /* SC_FOLDACTION_EXPAND */);
        field.setFolding(QsciScintilla::NoFoldStyle, kFoldMargin);
    }
}

bool HtmlAssist::changesFolds(qsizetype offset, const QByteArray &removed, qsizetype inserted) const
{
    // Only these bytes start, end or move a fold: typing plain text refolds nothing.
    static const char kFoldBytes[] = "<>{}\r\n-?/";
    auto touches = [](QByteArrayView bytes) {
        for (char c : bytes)
            if (std::strchr(kFoldBytes, c) && c != 0)
                return true;
        return false;
    };
    if (touches(removed))
        return true;
    if (inserted <= 0)
        return false;
    const qsizetype from = m_field->positionFromOffset(offset);
    const qsizetype to = m_field->positionFromOffset(offset + inserted);
    return to - from > 4096 || touches(bytes(from, to));
}

void HtmlAssist::refreshFolding()
{
    if (!m_field || !m_on[CodeFolding])
        return;
    const qsizetype len = m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (len > kFoldLimitBytes)
        return;
    // A lexer attached since (syntax highlighting) brings its own folding back on.
    m_field->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "0");
    const QByteArray text = bytes(0, len);
    const QList<int> levels = htmlassist::foldLevels(text);
    for (qsizetype line = 0; line < levels.size(); ++line) {
        if (m_field->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL,
                                   static_cast<unsigned long>(line))
            != levels[line])
            m_field->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL,
                                   static_cast<unsigned long>(line), long(levels[line]));
    }
}

void HtmlAssist::FoldAll()
{
    if (!m_field || !m_on[CodeFolding])
        return;
    refreshFolding();
    m_field->SendScintilla(QsciScintillaBase::SCI_FOLDALL, 0L /* SC_FOLDACTION_CONTRACT */);
}

void HtmlAssist::UnfoldAll()
{
    if (!m_field)
        return;
    m_field->SendScintilla(QsciScintillaBase::SCI_FOLDALL, 1L /* SC_FOLDACTION_EXPAND */);
}

bool HtmlAssist::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as a QObject: the field may be part way through its destruction here.
    if (event->type() == QEvent::KeyPress && watched == m_watched) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier
            && m_on[CompleteTags]) {
            ShowCompletion();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
