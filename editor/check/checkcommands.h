#pragma once

#include "checkrunner.h"
#include "resultspane.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class FieldPrinter;
class frmAdvancedFind;
class QAction;
class QMainWindow;
class QMenu;
class QPrinter;
class QProgressDialog;
class QTimer;
class SettingsStore;
class SpellMarker;
class Speller;
#include "common/textfield.h"

/**
 * The commands of checking the page: Tools > Check Page (F7) and its "Check as I Type"
 * switch, Tools > Spelling, File > Print... and Print Preview, and the results pane with
 * F8 / Shift+F8 through its rows. Acts on the field given by setField (the active
 * document's); the pane is a dock widget of the window, made when it is first shown.
 * The two "as I Type" switches are kept in the settings section "Check".
 */
class CheckCommands : public QObject
{
    Q_OBJECT

public:
    /** Files of a page at most this big are re-checked as you type. */
    static constexpr qsizetype kAsYouTypeLimitBytes = 1 << 20;
    static constexpr int kRecheckDelayMs = 1000;
    /** The Scintilla indicator of the places of problems. */
    static constexpr int kProblemIndicator = 17;

    /** window: where the pane docks and the F8 keys live; settings: where the switches
     *  are remembered. Both outlive this object. dictionaryDirs: where Hunspell's
     *  dictionaries are looked for (Speller::defaultDictionaryDirs() when empty). */
    CheckCommands(QMainWindow &window, SettingsStore &settings, QObject *parent = nullptr,
                  const QStringList &dictionaryDirs = {});
    ~CheckCommands() override;

    /** The field to act on, nullptr for none; call again when the active document changes. */
    void setField(TextField *field);
    /** The active document's file name, shown in the pane and the print header. */
    void setFileName(const QString &fileName);

    /** Appends a separator, "Check &Page" (F7), "Check as I &Type", and the "&Spelling"
     *  submenu to Tools. */
    void addToolsItems(QMenu *tools);
    /** Inserts "&Print..." (Ctrl+Shift+P) and "Print Pre&view", then a separator, before
     *  `before` (appended when nullptr). */
    void addPrintItems(QMenu *file, QAction *before = nullptr);

    /** The pane, made (and docked, hidden) at the first call. */
    ResultsPane *pane();
    bool hasPane() const { return m_pane; }
    /** Fills the pane with other results (Find All, Find in Files) and shows it. */
    void showResults(const QString &title, const QList<ResultEntry> &entries);

    /** Lists the hits of the window's Find All in the pane (a jump selects nothing: the
     *  caret goes to the hit's start). */
    void connectAdvancedFind(frmAdvancedFind *window);

    /** Shows the spelling menu for the misspelt word under that point of the field's
     *  viewport; false (nothing shown) when no marked word is there. */
    bool popupSpellingMenu(const QPoint &viewportPos);

    /** How printing asks for a printer (the real one shows QPrintDialog); false cancels. */
    void setAskPrinter(std::function<bool(QPrinter &)> ask) { m_askPrinter = std::move(ask); }
    /** How the preview is shown (the real one runs QPrintPreviewDialog); paint prints
     *  the text onto the printer it is given. */
    void setShowPreview(
        std::function<void(QPrinter &, const std::function<void(QPrinter *)> &paint)> show)
    {
        m_showPreview = std::move(show);
    }

    /** Whether the pane shows tidy's messages and their severities in Russian. Until this
     *  is called, they are Russian whenever the suite's Russian catalogue is in force. */
    void setRussianMessages(bool on) { m_russianMessages = on ? 1 : 0; }
    bool russianMessages() const;

    /** How long a check from the menu runs before its progress shows (400 ms). */
    void setProgressDelay(int milliseconds) { m_progressDelayMs = milliseconds; }

    /** Asked first by F8 and Shift+F8 (forward or not): true when another pane that is
     *  shown took the step (the results of Find in Files). */
    void setOtherResults(std::function<bool(bool forward)> step)
    {
        m_otherResults = std::move(step);
    }

    void CheckPage();
    void CancelCheck();
    void NextResult();
    void PreviousResult();
    void CheckSpelling();
    void Print();
    void PrintPreview();
    /** Puts the caret at a line and column (1-based, the column in characters). */
    void goTo(int line, int column);

    bool isChecking() const { return m_runner.isRunning(); }
    const QList<pagecheck::Problem> &problems() const { return m_problems; }
    SpellMarker &spellMarker() { return *m_marker; }
    Speller &speller() { return *m_speller; }
    QAction *action(const QString &objectName) const;

signals:
    /** A check ended and its problems are in the pane. */
    void checked(int problems);
    /** A row of another file was asked for (Find in Files): the window opens it there. */
    void openRequested(const QString &file, int line, int column);

private:
    void startCheck(bool fromCommand);
    void onChecked(const pagecheck::Result &result);
    void markProblems();
    void onJump(const QString &file, int line, int column);
    void setCheckAsYouType(bool on);
    void setSpellAsYouType(bool on);
    void onFieldChanged();
    void printOn(FieldPrinter &printer);

    QMainWindow &m_window;
    SettingsStore &m_settings;
    QPointer<TextField> m_field;
    QMetaObject::Connection m_changedConnection;
    QString m_fileName;
    ResultsPane *m_pane = nullptr;
    CheckRunner m_runner;
    bool m_fromCommand = false;
    QPointer<TextField> m_checkedField;
    QList<pagecheck::Problem> m_problems;
    QProgressDialog *m_progress = nullptr;
    int m_progressDelayMs = 400;
    QTimer *m_recheck = nullptr;
    bool m_checkAsYouType = false;
    std::unique_ptr<Speller> m_speller;
    SpellMarker *m_marker = nullptr;
    QList<QAction *> m_actions;
    std::function<bool(QPrinter &)> m_askPrinter;
    std::function<void(QPrinter &, const std::function<void(QPrinter *)> &)> m_showPreview;
    std::function<bool(bool)> m_otherResults;
    int m_russianMessages = -1; // -1: as the interface
};
