/*
 * Runs the page check, the spelling check and printing for the current text field, and fills the
 * results pane. CheckPage or the m_recheck timer calls startCheck, which hands a copy of the text
 * to m_runner; its finished signal brings the problems to onChecked, which lists them, marks them
 * in the text and, after a command, moves to the first one. m_fromCommand tells the two kinds of
 * check apart, and m_checkedField lets a result for another field be dropped. setField comes
 * before any of this: without a field the checking and printing commands return at once.
 */
#include "checkcommands.h"

#include "fieldprinter.h"
#include "speller.h"
#include "spellmarker.h"
#include "tidymessages.h"
#include "search/frmadvancedfind.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/translation.h"

#include <QAction>
#include <QCoreApplication>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QTimer>

namespace {

using Sci = QsciScintillaBase;

// The stored switches are found by these names; with a changed name the saved value is no longer
// read and the switch falls back to off.
const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("Check");
const QString kCheckAsYouTypeKey = QStringLiteral("CheckAsIType");
const QString kSpellAsYouTypeKey = QStringLiteral("SpellAsIType");

QString problemsTitle(int n)
{
    if (n == 0)
        return QCoreApplication::translate("CheckCommands", "Check Page: no problems found");
    if (n == 1)
        return QCoreApplication::translate("CheckCommands", "Check Page: 1 problem");
    return QCoreApplication::translate("CheckCommands", "Check Page: %1 problems").arg(n);
}

} // namespace

// An empty dictionaryDirs stands for the speller's default folders. The speller is made in the
// initialiser list because the marker created below is built on it.
CheckCommands::CheckCommands(QMainWindow &window, SettingsStore &settings, QObject *parent,
                             const QStringList &dictionaryDirs)
    : QObject(parent), m_window(window), m_settings(settings),
      m_speller(std::make_unique<Speller>(
          dictionaryDirs.isEmpty() ? Speller::defaultDictionaryDirs() : dictionaryDirs))
{
    m_marker = new SpellMarker(*m_speller, this);
    m_recheck = new QTimer(this);
    m_recheck->setSingleShot(true);
    m_recheck->setInterval(kRecheckDelayMs);
    connect(m_recheck, &QTimer::timeout, this, [this] { startCheck(false); });
    connect(&m_runner, &CheckRunner::finished, this, &CheckCommands::onChecked);
    connect(&m_runner, &CheckRunner::progressed, this, [this](int percent) {
        if (m_progress)
            m_progress->setValue(percent);
    });

    // F8 and Shift+F8 step through whatever the pane lists.
    auto *next = new QAction(tr("Next Result"), &window);
    next->setObjectName(QStringLiteral("mnuNextResult"));
    next->setShortcut(QKeySequence(Qt::Key_F8));
    auto *previous = new QAction(tr("Previous Result"), &window);
    previous->setObjectName(QStringLiteral("mnuPreviousResult"));
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    window.addAction(next);
    window.addAction(previous);
    connect(next, &QAction::triggered, this, &CheckCommands::NextResult);
    connect(previous, &QAction::triggered, this, &CheckCommands::PreviousResult);
    m_actions << next << previous;

    m_askPrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, &m_window);
        return dialog.exec() == QDialog::Accepted;
    };
    m_showPreview = [this](QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
        QPrintPreviewDialog dialog(&printer, &m_window);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                [&paint](QPrinter *p) { paint(p); });
        dialog.exec();
    };

    // Off unless the stored text is exactly 1. Both switches are read here so that addToolsItems
    // can tick its items from them.
    m_checkAsYouType = m_settings.ReadSetting(kApp, kSection, kCheckAsYouTypeKey,
                                              QStringLiteral("0"))
                    == QLatin1String("1");
    m_marker->setAsYouType(
        m_settings.ReadSetting(kApp, kSection, kSpellAsYouTypeKey, QStringLiteral("0"))
        == QLatin1String("1"));
}

// A running check is cancelled before the members that onChecked uses are destroyed.
CheckCommands::~CheckCommands()
{
    m_runner.cancel();
}

// Searches m_actions only, so a menu item is found once addToolsItems or addPrintItems has run; an
// unknown name gives null.
QAction *CheckCommands::action(const QString &objectName) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

// The old connection goes first, or edits in the former field would go on starting the timer. A
// check already running is not cancelled here; onChecked drops its result. A null field is allowed
// and leaves the commands idle.
void CheckCommands::setField(TextField *field)
{
    if (m_changedConnection)
        disconnect(m_changedConnection);
    m_recheck->stop();
    m_field = field;
    m_marker->setField(field);
    if (field) {
        // Indicator styles belong to each editor widget, so every new field needs them set.
        field->SendScintilla(Sci::SCI_INDICSETSTYLE, kProblemIndicator,
                             long(Sci::INDIC_SQUIGGLEPIXMAP));
        field->SendScintilla(Sci::SCI_INDICSETFORE, kProblemIndicator, 0xC06000L); // blue, as BGR
        field->SendScintilla(Sci::SCI_INDICSETUNDER, kProblemIndicator, 1L);
        m_changedConnection = connect(field, &TextField::changed, this,
                                      &CheckCommands::onFieldChanged);
    }
}

void CheckCommands::setFileName(const QString &fileName)
{
    m_fileName = fileName;
}

void CheckCommands::addToolsItems(QMenu *tools)
{
    tools->addSeparator();
    QAction *check = tools->addAction(tr("Check &Page"));
    check->setObjectName(QStringLiteral("mnuToolsCheckPage"));
    check->setShortcut(QKeySequence(Qt::Key_F7));
    connect(check, &QAction::triggered, this, &CheckCommands::CheckPage);
    QAction *asYouType = tools->addAction(tr("Check as I &Type"));
    asYouType->setObjectName(QStringLiteral("mnuToolsCheckAsIType"));
    asYouType->setCheckable(true);
    // Ticked before toggled is connected, so restoring the state does not write the setting again.
    asYouType->setChecked(m_checkAsYouType);
    connect(asYouType, &QAction::toggled, this, &CheckCommands::setCheckAsYouType);

    QMenu *spelling = tools->addMenu(tr("&Spelling"));
    spelling->setObjectName(QStringLiteral("mnuToolsSpelling"));
    spelling->menuAction()->setObjectName(QStringLiteral("mnuToolsSpellingAction"));
    QAction *spellAsYouType = spelling->addAction(tr("Check Spelling as I Type"));
    spellAsYouType->setObjectName(QStringLiteral("mnuToolsSpellingAsIType"));
    spellAsYouType->setCheckable(true);
    spellAsYouType->setChecked(m_marker->asYouType());
    connect(spellAsYouType, &QAction::toggled, this, &CheckCommands::setSpellAsYouType);
    QAction *spellOnce = spelling->addAction(tr("Check Spelling"));
    spellOnce->setObjectName(QStringLiteral("mnuToolsSpellingCheck"));
    connect(spellOnce, &QAction::triggered, this, &CheckCommands::CheckSpelling);
    m_actions << check << asYouType << spellAsYouType << spellOnce;
    if (!m_speller->hasDictionaries()) {
        // Nothing to check with: the menu says so and the items do nothing.
        spellAsYouType->setEnabled(false);
        spellOnce->setEnabled(false);
        spelling->addSeparator();
        QAction *none = spelling->addAction(
            tr("No dictionary installed (hunspell-ru, hunspell-en-us)"));
        none->setObjectName(QStringLiteral("mnuToolsSpellingNone"));
        none->setEnabled(false);
        m_actions << none;
    }
}

void CheckCommands::addPrintItems(QMenu *file, QAction *before)
{
    auto *print = new QAction(tr("&Print..."), file);
    print->setObjectName(QStringLiteral("mnuFilePrint"));
    // Ctrl+P is Preferences.
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    auto *preview = new QAction(tr("Print Pre&view"), file);
    preview->setObjectName(QStringLiteral("mnuFilePrintPreview"));
    // Each insert goes directly above before, giving Print, Print Preview, separator, before. With
    // a null before they are appended.
    file->insertAction(before, print);
    file->insertAction(before, preview);
    QAction *sep = file->insertSeparator(before);
    sep->setObjectName(QStringLiteral("mnuFilePrintSeparator"));
    connect(print, &QAction::triggered, this, &CheckCommands::Print);
    connect(preview, &QAction::triggered, this, &CheckCommands::PrintPreview);
    m_actions << print << preview;
}

// The pane is made on first use and starts hidden, so callers that want it seen must show it.
// Until then m_pane is null, which onChecked and the result stepping test for.
ResultsPane *CheckCommands::pane()
{
    if (!m_pane) {
        m_pane = new ResultsPane(&m_window);
        m_window.addDockWidget(Qt::BottomDockWidgetArea, m_pane);
        m_pane->hide();
        connect(m_pane, &ResultsPane::jump, this, &CheckCommands::onJump);
    }
    return m_pane;
}

void CheckCommands::showResults(const QString &title, const QList<ResultEntry> &entries)
{
    ResultsPane *p = pane();
    p->setResults(title, entries);
    p->show();
}

void CheckCommands::connectAdvancedFind(frmAdvancedFind *window)
{
    connect(window, &frmAdvancedFind::foundAll, this,
            [this](qsizetype total, const QList<frmAdvancedFind::FoundHit> &hits) {
                QList<ResultEntry> entries;
                entries.reserve(hits.size());
                for (const frmAdvancedFind::FoundHit &h : hits)
                    entries.append({QString(), QString(), h.line, h.column, h.lineText});
                QString title = total == 1 ? tr("Find All: 1 hit")
                                           : tr("Find All: %1 hits").arg(total);
                if (total > hits.size())
                    title += tr(" (the first %1 listed)").arg(hits.size());
                showResults(title, entries);
            });
}

void CheckCommands::CheckPage()
{
    startCheck(true);
}

void CheckCommands::startCheck(bool fromCommand)
{
    if (!m_field)
        return;
    m_recheck->stop();
    m_fromCommand = fromCommand;
    m_checkedField = m_field;
    // A copy of the text as it is now: the check never touches the field.
    m_runner.start(m_field->TextUtf8());
    if (!fromCommand)
        return;
    // A check that takes longer than the delay shows its progress and a Cancel.
    QTimer::singleShot(m_progressDelayMs, this, [this] {
        if (!m_runner.isRunning() || m_progress || !m_fromCommand)
            return;
        m_progress = new QProgressDialog(tr("Checking the page..."), tr("Cancel"), 0, 100,
                                         &m_window, Qt::Tool);
        m_progress->setObjectName(QStringLiteral("dlgCheckProgress"));
        m_progress->setWindowTitle(tr("Check Page"));
        m_progress->setAttribute(Qt::WA_ShowWithoutActivating);
        // At 100 percent the dialog would otherwise reset and hide itself; onChecked or
        // CancelCheck takes it down instead.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(0);
        connect(m_progress, &QProgressDialog::canceled, this, &CheckCommands::CancelCheck);
        // The progress is shown beside the text, which keeps the focus.
        QWidget *focus = QApplication::focusWidget();
        m_progress->show();
        if (focus && focus->window() == &m_window) {
            m_window.activateWindow();
            focus->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Called from the dialog's own canceled signal, so the dialog is released with deleteLater()
// instead of deleted on the spot. Clearing m_progress makes later progress reports do nothing and
// lets the next check open a new dialog.
void CheckCommands::CancelCheck()
{
    m_runner.cancel();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

// A negative m_russianMessages follows the interface, 1 forces Russian, and other values give the
// checker's own text.
bool CheckCommands::russianMessages() const
{
    // The suite's only catalogue is Russian: one in force means the Russian interface.
    return m_russianMessages < 0 ? translation::isActive() : m_russianMessages == 1;
}

void CheckCommands::onChecked(const pagecheck::Result &result)
{
    // Taken down before the field test below, or a dropped result would leave the dialog standing.
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    if (m_checkedField != m_field)
        return; // the document changed meanwhile
    m_problems = result.problems;
    QList<ResultEntry> entries;
    entries.reserve(m_problems.size());
    const bool russian = russianMessages();
    for (const pagecheck::Problem &p : std::as_const(m_problems)) {
        const QString severity = pagecheck::severityName(p.severity);
        if (russian)
            entries.append({tidymessages::russianSeverity(severity), QString(), p.line, p.column,
                            tidymessages::russian(p)});
        else
            entries.append({severity, QString(), p.line, p.column, p.message});
    }
    // A check from typing refreshes a pane that exists, even a hidden one, but neither creates nor
    // shows it.
    if (m_fromCommand || m_pane) {
        ResultsPane *p = pane();
        p->setResults(problemsTitle(int(entries.size())), entries);
        if (m_fromCommand)
            p->show();
    }
    markProblems();
    if (m_fromCommand && !m_problems.isEmpty()) {
        // The caret goes to the first problem; the text keeps the focus.
        m_pane->activate(0);
        m_field->setFocus(Qt::OtherFocusReason);
    }
    emit checked(int(m_problems.size()));
}

// Clears the old marks over the whole text first, so solved problems lose theirs. A problem's
// column counts characters from 1, while Scintilla positions count bytes from 0: in UTF-8, column
// 5 after four Cyrillic letters on a line starting at 100 is position 108, not 104.
void CheckCommands::markProblems()
{
    TextField *f = m_field;
    if (!f)
        return;
    const long length = f->SendScintilla(Sci::SCI_GETLENGTH);
    f->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kProblemIndicator);
    f->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0L, length);
    for (const pagecheck::Problem &p : std::as_const(m_problems)) {
        const long lineStart = f->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(p.line - 1));
        if (lineStart < 0)
            continue;
        const long lineEnd = f->SendScintilla(Sci::SCI_GETLINEENDPOSITION, long(p.line - 1));
        long pos = f->SendScintilla(Sci::SCI_POSITIONRELATIVE, lineStart, long(p.column - 1));
        if (pos <= 0 && p.column > 1)
            pos = lineEnd;
        // The tag the problem is about, up to its '>' on the same line, else one character.
        long end = pos + 1;
        // A tag of 11 bytes at position 100 has its closing bracket at 110, so end becomes 111.
        // Beyond 200 bytes the search gives up and one byte is marked.
        for (long i = pos; i < lineEnd && i < pos + 200; ++i)
            if (f->SendScintilla(Sci::SCI_GETCHARAT, i) == '>') {
                end = i + 1;
                break;
            }
        end = qMin(end, qMax(lineEnd, pos + 1));
        f->SendScintilla(Sci::SCI_INDICATORFILLRANGE, pos, end - pos);
    }
}

void CheckCommands::goTo(int line, int column)
{
    TextField *f = m_field;
    if (!f)
        return;
    const long lines = f->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long l = qBound(0L, long(line - 1), lines - 1);
    const long lineStart = f->SendScintilla(Sci::SCI_POSITIONFROMLINE, l);
    const long lineEnd = f->SendScintilla(Sci::SCI_GETLINEENDPOSITION, l);
    long pos = lineStart;
    if (column > 1) {
        pos = f->SendScintilla(Sci::SCI_POSITIONRELATIVE, lineStart, long(column - 1));
        if (pos <= 0 || pos > lineEnd)
            pos = lineEnd;
    }
    f->SetSelStart(f->offsetFromPosition(pos));
    f->ensureCursorVisible();
}

// An empty file name means the current document. For another file the signal is all that happens
// here; the caret is not moved.
void CheckCommands::onJump(const QString &file, int line, int column)
{
    if (!file.isEmpty() && file != m_fileName) {
        emit openRequested(file, line, column);
        return;
    }
    goTo(line, column);
    if (m_field)
        m_field->setFocus(Qt::OtherFocusReason);
}

// While this class's pane is missing or hidden, m_otherResults gets the first turn, with true for
// forwards. If it returns false the stepping falls back to the pane, hidden or not.
void CheckCommands::NextResult()
{
    if ((!m_pane || !m_pane->isVisible()) && m_otherResults && m_otherResults(true))
        return;
    if (m_pane)
        m_pane->next();
}

void CheckCommands::PreviousResult()
{
    if ((!m_pane || !m_pane->isVisible()) && m_otherResults && m_otherResults(false))
        return;
    if (m_pane)
        m_pane->previous();
}

void CheckCommands::setCheckAsYouType(bool on)
{
    m_checkAsYouType = on;
    m_settings.WriteSetting(kApp, kSection, kCheckAsYouTypeKey,
                            on ? QStringLiteral("1") : QStringLiteral("0"));
    // A recheck already waiting would otherwise still run after the switch is off.
    if (!on)
        m_recheck->stop();
}

void CheckCommands::setSpellAsYouType(bool on)
{
    m_settings.WriteSetting(kApp, kSection, kSpellAsYouTypeKey,
                            on ? QStringLiteral("1") : QStringLiteral("0"));
    m_marker->setAsYouType(on);
}

void CheckCommands::onFieldChanged()
{
    if (!m_checkAsYouType || !m_field)
        return;
    if (m_field->SendScintilla(Sci::SCI_GETLENGTH) >= kAsYouTypeLimitBytes)
        return;
    // start() restarts a running timer, so the check comes only after kRecheckDelayMs without a
    // change.
    m_recheck->start();
}

// markWholeText() both marks the words and returns them. Each word's offset becomes a byte
// position, then a line, then a column counted in characters from the line start; Scintilla counts
// both from 0, the entries from 1.
void CheckCommands::CheckSpelling()
{
    if (!m_field)
        return;
    const QList<spellwords::Word> wrong = m_marker->markWholeText();
    QList<ResultEntry> entries;
    entries.reserve(wrong.size());
    for (const spellwords::Word &w : wrong) {
        const long pos = long(m_field->positionFromOffset(w.start));
        const long line = m_field->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos);
        const long lineStart = m_field->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const long column = m_field->SendScintilla(Sci::SCI_COUNTCHARACTERS, lineStart, pos);
        entries.append({QString::fromUtf8(QT_TRANSLATE_NOOP("ResultsPane", "Spelling")), QString(),
                        int(line + 1), int(column + 1), w.word});
    }
    showResults(wrong.isEmpty() ? tr("Check Spelling: no misspelt words")
                                : tr("Check Spelling: %1 misspelt").arg(wrong.size()),
                entries);
}

// Returns false when no spelling menu was shown: no field, no text near the point, or no menu from
// the marker. popup() returns at once, so true means opened, not answered.
bool CheckCommands::popupSpellingMenu(const QPoint &viewportPos)
{
    if (!m_field)
        return false;
    const long pos = m_field->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE, long(viewportPos.x()),
                                            long(viewportPos.y()));
    if (pos < 0)
        return false;
    QMenu *menu = m_marker->menuAt(m_field->offsetFromPosition(pos), &m_window);
    if (!menu)
        return false;
    menu->popup(m_field->viewport()->mapToGlobal(viewportPos));
    return true;
}

void CheckCommands::printOn(FieldPrinter &printer)
{
    printer.setDocumentName(m_fileName);
    if (m_field)
        printer.print(*m_field);
}

void CheckCommands::Print()
{
    if (!m_field)
        return;
    FieldPrinter printer;
    printer.setDocName(m_fileName.isEmpty() ? tr("Untitled") : m_fileName);
    if (!m_askPrinter(printer))
        return;
    printOn(printer);
}

// The preview may ask for its pages several times, and each request prints the field again. The
// pointer is unused because the dialog was given this same printer; the captured references hold
// while the preview's exec() blocks.
void CheckCommands::PrintPreview()
{
    if (!m_field)
        return;
    FieldPrinter printer;
    m_showPreview(printer, [this, &printer](QPrinter *) { printOn(printer); });
}
