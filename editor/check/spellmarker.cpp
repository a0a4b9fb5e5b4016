/*
 * Finds misspelt words in a Scintilla field and draws an indicator under them. Edits and scrolling
 * go through schedule() and a timer to markScreen(), which works out the visible range and what
 * kind of text it starts in; markWholeText() takes everything from the start. Both set the
 * speller's page language and then share markRange(), which does the checking and drawing.
 * Scintilla counts in byte positions while words are given as text offsets, so values are
 * converted wherever the two meet. menuAt() reads the indicator back to find the word to act on.
 */
#include "spellmarker.h"

#include "speller.h"
#include "common/textfield.h"

#include <QMenu>
#include <QScrollBar>
#include <QTimer>

namespace {

using Sci = QsciScintillaBase;
// Text read before the screen to know whether it starts inside a tag or a comment.
constexpr qsizetype kContextBytes = 16 * 1024;
// How far back an open <script> or <style> is looked for.
constexpr qsizetype kBlockSearchBytes = 256 * 1024;

} // namespace

SpellMarker::SpellMarker(Speller &speller, QObject *parent) : QObject(parent), m_speller(speller)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kDelayMs);
    connect(m_timer, &QTimer::timeout, this, &SpellMarker::onTimer);
}

// May be called with a null field, which just detaches. The old connections are cut and the timer
// stopped first, so that a change in the former field cannot set off a check of the new one.
void SpellMarker::setField(TextField *field)
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_timer->stop();
    m_field = field;
    if (!field)
        return;
    setupIndicator();
    m_connections << connect(field, &TextField::changed, this, &SpellMarker::schedule);
    m_connections << connect(field->verticalScrollBar(), &QScrollBar::valueChanged, this,
                             &SpellMarker::schedule);
    if (m_asYouType)
        schedule();
}

// Indicator styles belong to the Scintilla widget, so each new field needs them set.
void SpellMarker::setupIndicator()
{
    m_field->SendScintilla(Sci::SCI_INDICSETSTYLE, kIndicator, long(Sci::INDIC_SQUIGGLE));
    m_field->SendScintilla(Sci::SCI_INDICSETFORE, kIndicator, 0x0000E0L); // red, as BGR
    m_field->SendScintilla(Sci::SCI_INDICSETUNDER, kIndicator, 1L);
}

void SpellMarker::setAsYouType(bool on)
{
    m_asYouType = on;
    if (!m_field)
        return;
    if (on)
        markScreen();
    else {
        // onTimer() does not ask whether checking is on, so a timer left running would bring the
        // squiggles back.
        m_timer->stop();
        clearAll();
    }
}

void SpellMarker::schedule()
{
    if (!m_asYouType || !m_field)
        return;
    // A keystroke only notes the time: the timer, once running, is not started anew per key.
    m_sinceChange.start();
    // With a key at 0 ms and another at 200 ms, the timer fires at 250, finds only 50 ms of quiet,
    // and onTimer() starts it for the remaining 200. The check then runs at 450 ms, 250 after the
    // last key.
    if (!m_timer->isActive())
        m_timer->start(kDelayMs);
}

void SpellMarker::onTimer()
{
    const qint64 quiet = m_sinceChange.isValid() ? m_sinceChange.elapsed() : kDelayMs;
    if (quiet < kDelayMs) {
        m_timer->start(int(kDelayMs - quiet));
        return;
    }
    markScreen();
}

void SpellMarker::clearAll()
{
    if (!m_field)
        return;
    // The clear call works on the current indicator, so this has to come first; other indicators
    // in the field are left alone.
    m_field->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kIndicator);
    m_field->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0L,
                           m_field->SendScintilla(Sci::SCI_GETLENGTH));
}

// Tells whether pos lies inside an open script or style block by comparing the last opening tag
// before it with the last closing one. With "<script" at 100 and "</script" at 300 the block is
// closed; with no closing tag the search gives -1, which is below 100, so the block is open. A
// block opened more than kBlockSearchBytes back is taken for plain text.
spellwords::Context SpellMarker::contextBefore(qsizetype pos) const
{
    const long lower = long(qMax<qsizetype>(0, pos - kBlockSearchBytes));
    auto lastBefore = [&](const char *what) -> long {
        // No flags means case is ignored, so "<SCRIPT" is found too.
        m_field->SendScintilla(Sci::SCI_SETSEARCHFLAGS, 0L);
        m_field->SendScintilla(Sci::SCI_SETTARGETSTART, long(pos));
        // A target whose end lies before its start makes Scintilla search backwards, which finds
        // the nearest match first.
        m_field->SendScintilla(Sci::SCI_SETTARGETEND, lower);
        return m_field->SendScintilla(Sci::SCI_SEARCHINTARGET, qstrlen(what), what);
    };
    const long script = lastBefore("<script");
    if (script >= 0 && lastBefore("</script") < script)
        return spellwords::Context::Script;
    const long style = lastBefore("<style");
    if (style >= 0 && lastBefore("</style") < style)
        return spellwords::Context::Style;
    return spellwords::Context::Text;
}

// The text is read from contextPos, but only [from, to) is cleared and marked; the part before
// from just lets the word finder know where it stands. contextPos must not be after from.
QList<spellwords::Word> SpellMarker::markRange(qsizetype contextPos, qsizetype from, qsizetype to,
                                               spellwords::Context context)
{
    TextField *f = m_field;
    const QString segment = f->text(int(contextPos), int(to));
    const qsizetype base = f->offsetFromPosition(contextPos);
    // The word finder counts from the start of the segment. If contextPos is at offset 900 and
    // from at 950, this is 50, and a word found at 60 becomes 960 once base is added.
    const qsizetype fromOffset = f->offsetFromPosition(from) - base;
    QList<spellwords::Word> words = spellwords::extractWords(segment, fromOffset, -1, context);
    f->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kIndicator);
    // Clearing first takes away squiggles of words that have since been corrected or accepted.
    f->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, long(from), long(to - from));
    QList<spellwords::Word> wrong;
    for (spellwords::Word &w : words) {
        if (m_speller.isCorrect(w.word))
            continue;
        w.start += base;
        const qsizetype start = f->positionFromOffset(w.start);
        const qsizetype end = f->positionFromOffset(w.start + w.length);
        f->SendScintilla(Sci::SCI_INDICATORFILLRANGE, long(start), long(end - start));
        wrong.append(w);
    }
    return wrong;
}

void SpellMarker::markScreen()
{
    if (!m_field)
        return;
    TextField *f = m_field;
    const long firstVisible = f->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = f->SendScintilla(Sci::SCI_LINESONSCREEN);
    // With folded or wrapped lines, display lines and document lines differ, so the visible
    // numbers must be translated.
    const long firstLine = f->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstVisible);
    const long lastLine = f->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                           firstVisible + onScreen + 1);
    const qsizetype from = f->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine);
    const qsizetype to = f->SendScintilla(Sci::SCI_GETLINEENDPOSITION, lastLine);
    const long contextLine = f->SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                              long(qMax<qsizetype>(0, from - kContextBytes)));
    // Going back to the start of the line keeps the segment from beginning in the middle of a line
    // or of a multibyte character.
    const qsizetype contextPos = f->SendScintilla(Sci::SCI_POSITIONFROMLINE, contextLine);
    // Must come before markRange(), since it may change which dictionaries judge the words. The
    // language is looked for in the first 4096 bytes at most.
    m_speller.setPageLanguage(spellwords::pageLanguage(
        f->text(0, int(qMin<long>(4096, f->SendScintilla(Sci::SCI_GETLENGTH))))));
    markRange(contextPos, from, to, contextBefore(contextPos));
}

// Works whether or not checking as you type is on. It reads from position 0, so no context has to
// be searched for.
QList<spellwords::Word> SpellMarker::markWholeText()
{
    if (!m_field)
        return {};
    const qsizetype length = m_field->SendScintilla(Sci::SCI_GETLENGTH);
    m_speller.setPageLanguage(
        spellwords::pageLanguage(m_field->text(0, int(qMin<qsizetype>(4096, length)))));
    return markRange(0, 0, length, spellwords::Context::Text);
}

bool SpellMarker::isMarked(qsizetype offset) const
{
    return m_field
        && m_field->SendScintilla(Sci::SCI_INDICATORVALUEAT, kIndicator,
                                  long(m_field->positionFromOffset(offset)))
               != 0;
}

// Takes the bounds from the indicator itself, not from the text. start and length are left
// untouched when the offset is not marked.
bool SpellMarker::markedWordAt(qsizetype offset, qsizetype *start, qsizetype *length) const
{
    if (!isMarked(offset))
        return false;
    const long pos = long(m_field->positionFromOffset(offset));
    const long s = m_field->SendScintilla(Sci::SCI_INDICATORSTART, kIndicator, pos);
    const long e = m_field->SendScintilla(Sci::SCI_INDICATOREND, kIndicator, pos);
    *start = m_field->offsetFromPosition(s);
    *length = m_field->offsetFromPosition(e) - *start;
    return *length > 0;
}

QMenu *SpellMarker::menuAt(qsizetype offset, QWidget *parent)
{
    qsizetype start = 0;
    qsizetype length = 0;
    if (!markedWordAt(offset, &start, &length))
        return nullptr;
    const int startPos = int(m_field->positionFromOffset(start));
    const int endPos = int(m_field->positionFromOffset(start + length));
    // Extracting the word again gives the speller the same kind of word that markRange() checked.
    const QList<spellwords::Word> words = spellwords::extractWords(m_field->text(startPos, endPos));
    if (words.isEmpty())
        return nullptr;
    const QString word = words[0].word;
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("mnuPopUpSpelling"));
    // The menu deletes itself when closed; parent frees it if it is never shown.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QStringList suggestions = m_speller.suggestions(word);
    // The field may be destroyed while the menu is open, so the actions hold a guarded pointer.
    // They keep the start and length from when the menu was built, so the text must not change
    // before one is chosen.
    QPointer<TextField> field = m_field;
    for (const QString &s : suggestions) {
        QAction *a = menu->addAction(s);
        a->setObjectName(QStringLiteral("mnuSpellingSuggestion"));
        connect(a, &QAction::triggered, this, [this, field, start, length, s] {
            if (!field)
                return;
            field->SetSelStart(start);
            field->SetSelLength(length);
            field->SetSelText(s);
            // The replacement goes into the field the menu was made for, but markScreen() works on
            // the current one, which may be another by then.
            if (field == m_field)
                markScreen();
        });
    }
    if (suggestions.isEmpty()) {
        QAction *none = menu->addAction(tr("(no suggestions)"));
        none->setObjectName(QStringLiteral("mnuSpellingNoSuggestions"));
        none->setEnabled(false);
    }
    menu->addSeparator();
    QAction *add = menu->addAction(tr("Add to Dictionary"));
    add->setObjectName(QStringLiteral("mnuSpellingAdd"));
    connect(add, &QAction::triggered, this, [this, word] {
        // The word counts as right for this run even if the list cannot be written, so its
        // squiggles go in either case.
        m_speller.addToPersonal(word);
        markScreen();
        emit wordsAccepted();
    });
    QAction *ignore = menu->addAction(tr("Ignore"));
    ignore->setObjectName(QStringLiteral("mnuSpellingIgnore"));
    connect(ignore, &QAction::triggered, this, [this, word] {
        m_speller.ignore(word);
        // Only the screen is marked anew, and before the signal, so listeners find it up to date.
        markScreen();
        emit wordsAccepted();
    });
    return menu;
}
