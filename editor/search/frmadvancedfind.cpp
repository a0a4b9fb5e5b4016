/*
 * Runs a modeless find and replace window over one text field: the search and replace buttons
 * build a fresh searcher from the boxes, apply it to the field's text and report in a status
 * label. m_state keeps what must survive between clicks, such as the selection-only scope, the
 * last selection made here and the counted hits. A change of the field raises m_version and drops
 * the cached text, so stored hits go stale and a long run can notice that its text has moved.
 * Single steps go through find, which selects the match; Replace All and Find All take their whole
 * range in one run.
 */
#include "frmadvancedfind.h"

#include "advancedsearch.h"
#include "textsearch.h"
#include "common/textfield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThreadPool>
#include <QVBoxLayout>

using advancedsearch::Match;
using advancedsearch::Searcher;

namespace {

// Marked for translation in the dialog's own context, because tr(kRegexTip) in the constructor
// looks the text up there.
const char kRegexTip[] = QT_TRANSLATE_NOOP(
    "frmAdvancedFind",
    "Perl-style regular expression; ^ and $ match at every line end.\n"
    "In the replacement: \\1 to \\9 put in what the groups caught, \\0 the whole match,\n"
    "\\\\ a backslash, \\n \\r \\t a line feed, a carriage return, a tab.");

} // namespace

frmAdvancedFind::frmAdvancedFind(QWidget &window, TextField &field)
    : QDialog(&window, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint),
      m_window(window)
{
    setObjectName(QStringLiteral("frmAdvancedFind"));
    setModal(false);
    // Runs on a pool thread so that opening the window doesn't wait for it. The lambda holds only
    // its own copy of the locale and nothing of the dialog, so it may outlive the window.
    QThreadPool::globalInstance()->start(
        [locale = QLocale()] { textsearch::prepareFolding(locale); });
    setWindowTitle(tr("Advanced Find & Replace"));

    auto *lblFindWhat = new QLabel(tr("Fi&nd what:"), this);
    lblFindWhat->setObjectName(QStringLiteral("lblFindWhat"));
    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    lblFindWhat->setBuddy(txtFindWhat);
    auto *lblReplaceWith = new QLabel(tr("Re&place with:"), this);
    lblReplaceWith->setObjectName(QStringLiteral("lblReplaceWith"));
    txtReplaceWith = new QLineEdit(this);
    txtReplaceWith->setObjectName(QStringLiteral("txtReplaceWith"));
    lblReplaceWith->setBuddy(txtReplaceWith);

    // tr() gets a variable here, which the translation tools can't collect, so each caption has to
    // be wrapped in QT_TR_NOOP where check is called. The same holds for button below.
    auto check = [this](const char *name, const char *caption) {
        auto *c = new QCheckBox(tr(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    chkMatchCase = check("chkMatchCase", QT_TR_NOOP("Match &case"));
    chkWholeWord = check("chkWholeWord", QT_TR_NOOP("&Whole words only"));
    chkRegex = check("chkRegex", QT_TR_NOOP("Regular e&xpression"));
    chkRegex->setToolTip(tr(kRegexTip));
    // Alt+P is "Re&place with".
    chkWrapAround = check("chkWrapAround", QT_TR_NOOP("Wrap ar&ound"));
    chkWrapAround->setChecked(true);
    chkInSelection = check("chkInSelection", QT_TR_NOOP("In &selection only"));

    auto *direction = new QGroupBox(tr("Direction"), this);
    direction->setObjectName(QStringLiteral("fraDirection"));
    // Both radio buttons are children of the group box, which makes them exclude each other:
    // checking Down clears Up. That is why the rest of the code asks only optUp for the direction.
    optUp = new QRadioButton(tr("&Up"), direction);
    optUp->setObjectName(QStringLiteral("optUp"));
    optDown = new QRadioButton(tr("&Down"), direction);
    optDown->setObjectName(QStringLiteral("optDown"));
    optDown->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(optUp);
    directionLayout->addWidget(optDown);

    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(tr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default, so a focused one would take over the Enter
        // key. Switching that off leaves Enter to Find Next, the default button.
        b->setAutoDefault(false);
        return b;
    };
    cmdFindNext = button("cmdFindNext", QT_TR_NOOP("&Find Next"));
    cmdFindNext->setDefault(true);
    cmdFindPrevious = button("cmdFindPrevious", QT_TR_NOOP("Find Pre&vious"));
    cmdFindAll = button("cmdFindAll", QT_TR_NOOP("Find A&ll"));
    cmdReplace = button("cmdReplace", QT_TR_NOOP("&Replace"));
    cmdReplaceAll = button("cmdReplaceAll", QT_TR_NOOP("Replace &All"));
    cmdClose = button("cmdClose", QT_TR_NOOP("Close"));

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two lines from the start, so a status that wraps pushes nothing out of view.
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().lineSpacing() * 2
                                + lblStatus->contentsMargins().top()
                                + lblStatus->contentsMargins().bottom());

    auto *grid = new QGridLayout;
    grid->addWidget(lblFindWhat, 0, 0);
    grid->addWidget(txtFindWhat, 0, 1);
    grid->addWidget(lblReplaceWith, 1, 0);
    grid->addWidget(txtReplaceWith, 1, 1);
    auto *options = new QGridLayout;
    options->addWidget(chkMatchCase, 0, 0);
    options->addWidget(chkWholeWord, 1, 0);
    options->addWidget(chkRegex, 2, 0);
    options->addWidget(chkWrapAround, 0, 1);
    options->addWidget(chkInSelection, 1, 1);
    options->addWidget(direction, 2, 1, 2, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(options);
    left->addWidget(lblStatus);
    left->addStretch(1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b :
         {cmdFindNext, cmdFindPrevious, cmdFindAll, cmdReplace, cmdReplaceAll, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    // The window never gets smaller than its controls need (the Direction box stays whole).
    top->setSizeConstraint(QLayout::SetMinimumSize);
    txtFindWhat->setMinimumWidth(260);

    connect(cmdFindNext, &QPushButton::clicked, this, [this] { find(optUp->isChecked()); });
    // Previous means against the chosen direction: with Up checked this calls find(false) and
    // searches down the text.
    connect(cmdFindPrevious, &QPushButton::clicked, this, [this] { find(!optUp->isChecked()); });
    connect(cmdFindAll, &QPushButton::clicked, this, &frmAdvancedFind::FindAll);
    connect(cmdReplace, &QPushButton::clicked, this, &frmAdvancedFind::Replace);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmAdvancedFind::ReplaceAll);
    // Close and Esc (QDialog's reject) only hide the window.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Ticking and clearing both forget the scope, so one left from an earlier selection is not
    // picked up again.
    connect(chkInSelection, &QCheckBox::toggled, this, [this] { m_state.dropScope(); });
    // Comes through setField, not a plain assignment, so that the change signal is connected from
    // the start.
    setField(&field);
}

// Switches fields and forgets all that belonged to the old one. The old connection has to go
// first, or edits in the former field would keep invalidating the new one's text. The version is
// raised, not reset, so a run in progress sees the switch as a change. With nullptr no connection
// is made and the search methods return early.
void frmAdvancedFind::setField(TextField *field)
{
    if (m_changed)
        disconnect(m_changed);
    m_field = field;
    m_state = FindState();
    m_text.clear();
    m_textValid = false;
    ++m_version;
    if (field)
        m_changed = connect(field, &TextField::changed, this, [this] {
            // Only marks the copy as stale; the text is fetched again at the next text(), so
            // typing does not copy the document at every key.
            ++m_version;
            m_textValid = false;
            m_text.clear();
        });
}

// Returns a reference to the cached member, which the change handler clears. A caller that lets
// the windows repaint while it uses the text must therefore hold its own QString, as ReplaceAll
// and FindAll do.
const QString &frmAdvancedFind::text()
{
    if (!m_textValid && m_field) {
        m_text = m_field->Text();
        m_textValid = true;
    }
    return m_text;
}

// Uses m_field without a test, so callers check it for null first.
FindState::Selection frmAdvancedFind::selection() const
{
    return {m_field->SelStart(), m_field->SelLength()};
}

frmAdvancedFind::~frmAdvancedFind() = default;

void frmAdvancedFind::centreOverWindow()
{
    // The size is settled before the centre is computed, because moving the rectangle by its
    // centre depends on its width and height.
    adjustSize();
    const QRect over = m_window.frameGeometry();
    QRect mine = frameGeometry();
    mine.moveCenter(over.center());
    move(mine.topLeft());
}

void frmAdvancedFind::showEvent(QShowEvent *event)
{
    // Only the first show places the window; later ones leave it where the user has moved it.
    if (!m_placed) {
        m_placed = true;
        centreOverWindow();
    }
    QDialog::showEvent(event);
}

void frmAdvancedFind::setStatus(const QString &status)
{
    m_statusText = status;
    lblStatus->setText(status);
}

std::unique_ptr<Searcher> frmAdvancedFind::searcher()
{
    advancedsearch::Options options;
    options.matchCase = chkMatchCase->isChecked();
    options.wholeWord = chkWholeWord->isChecked();
    options.regex = chkRegex->isChecked();
    auto s = std::make_unique<Searcher>(txtFindWhat->text(), options);
    if (s->isValid())
        return s;
    // An empty box gets a message of its own; for other invalid input the searcher's own error
    // text is shown.
    setStatus(txtFindWhat->text().isEmpty() ? tr("Nothing to find: the search text is empty")
                                            : s->errorMessage());
    return nullptr;
}

// Selects, scrolls into view and then notes the selection as read back from the field, not as
// asked for. Replace later compares the field's selection with this note, so the note has to come
// last.
void frmAdvancedFind::select(qsizetype start, qsizetype length)
{
    m_field->SetSelStart(start);
    m_field->SetSelLength(length);
    m_field->ensureCursorVisible();
    m_state.noteSelected(selection());
}

// Identifies a search for the stored hits. For "cat" with only Match case on, over 0 to 500, it
// gives "cat|100|0-500". The range is part of it because another scope has other hits; the text
// version is handed to m_state beside the key.
QString frmAdvancedFind::searchKey(const Range &range) const
{
    return QStringLiteral("%1|%2%3%4|%5-%6")
        .arg(txtFindWhat->text())
        .arg(int(chkMatchCase->isChecked()))
        .arg(int(chkWholeWord->isChecked()))
        .arg(int(chkRegex->isChecked()))
        .arg(range.start)
        .arg(range.end);
}

// Find All stores its hits under a key built the same way, so a Find Next over the same range and
// unchanged text can be numbered without another full pass.
QString frmAdvancedFind::countOf(const Searcher &s, Match m)
{
    Range range{0, text().size()};
    if (chkInSelection->isChecked() && m_state.hasScope())
        range = m_state.scope();
    const QString key = searchKey(range);
    // The hits are counted once per text and search, not once per Find Next.
    if (!m_state.hasHits(key, m_version))
        m_state.setHits(key, m_version, s.findAll(text(), range.start, range.end));
    const qsizetype n = m_state.hitNumber(m.start);
    const qsizetype total = qsizetype(m_state.hits().size());
    // The third of twelve hits gives "3 of 12". A match that gets no number above 0 is reported
    // with the total alone.
    if (n > 0)
        return tr("%1 of %2").arg(n).arg(total);
    return total == 1 ? tr("1 match") : tr("%1 matches").arg(total);
}

// Does one search step from the current selection and shows the result; when nothing is found the
// selection stays as it was. m_notFound is cleared first and set only for a real miss, since
// Replace reads it right after the call. An invalid pattern leaves it false, so its error message
// stays on show.
void frmAdvancedFind::find(bool backwards)
{
    m_notFound = false;
    if (!m_field)
        return;
    const std::unique_ptr<Searcher> s = searcher();
    if (!s)
        return;
    const FindState::Step step = m_state.find(*s, text(), selection(), chkInSelection->isChecked(),
                                              chkWrapAround->isChecked(), backwards);
    switch (step.outcome) {
    case FindState::Outcome::NoScope:
        setStatus(tr("Select the text to search in first"));
        return;
    case FindState::Outcome::NotFound:
        m_notFound = true;
        setStatus(tr("not found"));
        return;
    case FindState::Outcome::Found:
    case FindState::Outcome::Wrapped:
        break;
    }
    select(step.match.start, step.match.length);
    const QString count = countOf(*s, step.match);
    // Going forward past the end may read "1 of 12; passed the end; went on from the top".
    if (step.outcome == FindState::Outcome::Wrapped)
        setStatus(count + QStringLiteral("; ")
                  + (backwards ? tr("passed the top; went on from the end")
                               : tr("passed the end; went on from the top")));
    else
        setStatus(count);
}

void frmAdvancedFind::FindNext()
{
    find(optUp->isChecked());
}

void frmAdvancedFind::FindPrevious()
{
    find(!optUp->isChecked());
}

// Replaces the selection if it is a match and then searches on; otherwise it only searches. The
// first click thus finds a match and the second one replaces it.
void frmAdvancedFind::Replace()
{
    if (!m_field)
        return;
    const std::unique_ptr<Searcher> s = searcher();
    if (!s)
        return;
    const FindState::Selection sel = selection();
    // Only a selection that is a match is replaced; an empty one only if we found it.
    const bool ours = m_state.isOurs(sel);
    QString replacement;
    if (sel.length > 0 || ours)
        replacement = s->replacementAt(text(), sel.start, sel.length, txtReplaceWith->text());
    // Tests for null, not for empty: null means there is nothing to replace, while an empty
    // replacement that is not null goes on and deletes the match.
    if (replacement.isNull()) {
        find(optUp->isChecked());
        return;
    }
    // Worked out before the write, which changes both the selection and the text that this depends
    // on.
    const bool inScope = chkInSelection->isChecked() && m_state.hasScope() && ours;
    m_field->SetSelText(replacement);
    // Keeps the scope's end on the same text. Replacing "cat" with "horse" moves it by 5 - 3 = 2;
    // deleting "cat" moves it by -3.
    if (inScope)
        m_state.moveScopeEnd(replacement.size() - sel.length);
    // The caret stands after the replacement: searching on finds the next match.
    m_state.noteSelected({m_field->SelStart(), 0});
    // Going up, the caret is put before the replacement, so the search continues above it and does
    // not find a match inside the new text.
    if (optUp->isChecked())
        select(sel.start, 0);
    find(optUp->isChecked());
    // The plain "not found" from find would hide that a replacement was made. If another match
    // follows, its count stays in the status line instead.
    if (m_notFound)
        setStatus(tr("1 replaced; no further match"));
}

// Takes one of two routes: the field's UTF-8 as a whole, or a QString with a range, for a
// selection or a search that can't work on UTF-8. Both compute the complete result first and write
// it once, and with no hit they write nothing.
void frmAdvancedFind::ReplaceAll()
{
    if (!m_field)
        return;
    const std::unique_ptr<Searcher> s = searcher();
    if (!s)
        return;
    TextField *field = m_field;
    // The field may be destroyed while the windows repaint. The raw pointer then serves only for
    // comparison, and this one tells whether the field may still be used.
    const QPointer<TextField> alive = field;
    const QString with = txtReplaceWith->text();
    qsizetype count = 0;
    // A long run keeps the windows painted and shows its progress; keys and clicks wait
    // until it is over, and the field takes none meanwhile.
    BusyWork busy(&m_window, tr("Replacing..."), busyTiming);
    // The earlier state is remembered and put back on the way out, so a field that was read-only
    // before stays read-only.
    const bool wasReadOnly = field->isReadOnly();
    field->setReadOnly(true);
    // This call takes no progress callback, so no repaint requested by it comes between reading
    // the view and writing the result.
    if (!chkInSelection->isChecked() && s->worksOnUtf8()) {
        // Over the field's own UTF-8 (read in place, before the write).
        const QByteArray replaced = s->replaceAllUtf8(field->textUtf8View(), with, &count);
        if (count > 0)
            field->SetTextUtf8(replaced);
    } else {
        Range range;
        if (!m_state.searchRange(chkInSelection->isChecked(), text().size(), selection(), &range)) {
            field->setReadOnly(wasReadOnly);
            setStatus(tr("Select the text to search in first"));
            return;
        }
        // A timer answered while the windows repaint may still write the text: the run
        // then writes nothing.
        bool touched = false;
        const quint64 version = m_version;
        // A copy that shares the text: a change while the windows repaint cannot pull it away.
        const QString current = text();
        const advancedsearch::ReplaceResult r = s->replaceAll(current, with, range.start, range.end,
                                                              [&](qint64 done, qint64 total) {
                                                                  busy.progress(done, total);
                                                                  // Stays true once set. The version test notices an
                                                                  // edit, and the field test notices a switch to
                                                                  // another document or a destroyed field, for which
                                                                  // m_field turns null. Returning false asks the run
                                                                  // to stop.
                                                                  touched = touched
                                                                         || m_version != version
                                                                         || m_field != field;
                                                                  return !touched;
                                                              });
        // A result made from outdated text counts as no hits, which skips the write below.
        count = touched || !alive ? 0 : r.count;
        if (count > 0) {
            field->SetText(r.text);
            // The replaced stretch becomes the new scope and stays selected. With a scope of 10 to
            // 30 and two hits that each grow by 2, the end moves to 34.
            if (chkInSelection->isChecked()) {
                m_state.setScope({range.start, r.rangeEnd});
                select(range.start, r.rangeEnd - range.start);
            }
        }
    }
    if (alive)
        field->setReadOnly(wasReadOnly);
    setStatus(count > 0 ? tr("%1 replaced").arg(count) : tr("not found"));
}

void frmAdvancedFind::clearFoundMarks()
{
    if (!m_field)
        return;
    // Scintilla clears whichever indicator is current, so ours has to be chosen first or other
    // marks would be removed.
    m_field->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kFindIndicator);
    m_field->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L,
                           m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

// Returns 0 without emitting foundAll when there is no field, no valid search or no scope, or when
// the text changed during the run; earlier marks then stay. A completed search without hits does
// clear them and does emit, with an empty list.
qsizetype frmAdvancedFind::FindAll()
{
    if (!m_field)
        return 0;
    const std::unique_ptr<Searcher> s = searcher();
    if (!s)
        return 0;
    Range range;
    if (!m_state.searchRange(chkInSelection->isChecked(), text().size(), selection(), &range)) {
        setStatus(tr("Select the text to search in first"));
        return 0;
    }
    TextField *field = m_field;
    // A copy that shares the text: a change while the windows repaint cannot pull it away.
    const QString current = text();
    const quint64 version = m_version;
    bool touched = false;
    std::vector<Match> hits;
    {
        // The inner block ends the busy state before the marks are drawn and foundAll is sent.
        BusyWork busy(&m_window, tr("Finding..."), busyTiming);
        hits = s->findAll(current, range.start, range.end, [&](qint64 done, qint64 total) {
            busy.progress(done, total);
            touched = m_version != version || m_field != field;
            return !touched;
        });
    }
    // The hits are offsets into the text that was searched; in a changed text they would mark the
    // wrong places.
    if (touched || !m_field) {
        setStatus(tr("The text changed; Find All stopped"));
        return 0;
    }
    m_state.setHits(searchKey(range), m_version, hits);
    clearFoundMarks();
    using Sci = QsciScintillaBase;
    // Set on every run, because the field may be a different one from last time. The box is drawn
    // under the text and partly transparent, so the characters stay readable.
    field->SendScintilla(Sci::SCI_INDICSETSTYLE, kFindIndicator, long(Sci::INDIC_ROUNDBOX));
    field->SendScintilla(Sci::SCI_INDICSETFORE, kFindIndicator, 0x00A0FFL); // orange, as BGR
    field->SendScintilla(Sci::SCI_INDICSETALPHA, kFindIndicator, 90L);
    field->SendScintilla(Sci::SCI_INDICSETUNDER, kFindIndicator, 1L);
    field->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kFindIndicator);
    QList<FoundHit> listed;
    listed.reserve(qMin<qsizetype>(qsizetype(hits.size()), kMaxListedHits));
    for (const Match &m : hits) {
        // Matches count QString units, but Scintilla counts bytes. In "né cat" the word "cat"
        // starts at offset 3 and, in UTF-8, at byte position 4.
        const long pos = long(field->positionFromOffset(m.start));
        const long end = long(field->positionFromOffset(m.end()));
        field->SendScintilla(Sci::SCI_INDICATORFILLRANGE, pos, end - pos);
        // Continues instead of leaving the loop, so hits beyond the list's limit are still marked.
        if (listed.size() >= kMaxListedHits)
            continue;
        FoundHit hit;
        hit.start = m.start;
        hit.length = m.length;
        const long line = field->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos);
        const long lineStart = field->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const long lineEnd = field->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
        // Scintilla counts lines from 0 and the list from 1. The column counts characters, not
        // bytes: two characters before the hit give column 3.
        hit.line = int(line + 1);
        hit.column = int(field->SendScintilla(Sci::SCI_COUNTCHARACTERS, lineStart, pos) + 1);
        // Takes at most 1000 bytes from the line's start, so a file with one huge line is not
        // copied in full for each hit. Trimming removes the indent, while the column still counts
        // it.
        hit.lineText = field->text(int(lineStart), int(qMin(lineEnd, lineStart + 1000L))).trimmed();
        listed.append(hit);
    }
    const qsizetype total = qsizetype(hits.size());
    setStatus(total == 0   ? tr("not found")
              : total == 1 ? tr("1 found")
                           : tr("%1 found").arg(total));
    // Sent last, so receivers find the marks and the status already in place.
    emit foundAll(total, listed);
    return total;
}
