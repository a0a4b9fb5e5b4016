#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Document;
class Editor;
class QAction;

/** The switches of several documents, each "1" or "0" in a section of its own; all off at
 *  first, so that the designed single document stays what a first start shows. */
namespace documentswitches {
constexpr const char *kSection = "Documents";
constexpr const char *kOpenInTabs = "OpenInNewTabs";
constexpr const char *kFileNameInTitle = "FileNameInTitle";
constexpr const char *kRestoreSession = "RestoreOpenDocuments";
constexpr const char *kOneWindow = "UseOneWindow";
/** Where the session's documents are remembered. */
constexpr const char *kSessionSection = "Session";
} // namespace documentswitches

/** One remembered document of a session. */
struct SessionEntry {
    QString path;
    QString encoding;
    qsizetype caret = 0;
    int firstLine = 0;
};

/** The session as stored: one document a row. */
QList<SessionEntry> sessionFromSettings(const QString &stored, int *active);
QString sessionToSettings(const QList<SessionEntry> &entries, int active);

/**
 * Several documents in tabs of the one main window: the tab bar (shown from the second
 * document on), the File menu's tab commands, the switches of the View menu, opening files
 * in tabs (the menu, the recent list, the command line, a second start), the close of
 * every unsaved document, and the session. The documents themselves are the editor's
 * DocumentList; this object only keeps the tab bar in step with it.
 */
class TabCommands : public QObject
{
    Q_OBJECT

public:
    TabCommands(Editor &editor, QObject *parent);

    /** Reads the switches, puts them in force and stores every toggle. */
    void wireSwitches();
    bool openInTabs() const;
    bool oneWindow() const;

    /** File > Open: the designed Open into the document, or with "Open Files in New Tabs"
     *  on, Open in New Tab. */
    void Open();
    /** A file of the recent list, likewise. */
    void OpenRecent(const QString &path);
    /** A new, empty document in a tab of its own, made the active one. */
    Document *NewTab();
    /** The same, left in the back when show is false (many files opened at once). */
    Document *NewTab(bool show);
    /** Asks for a file and opens it in a tab of its own (or shows its tab). */
    void OpenInNewTab();
    /** Opens path in a tab (its own, or the one that already holds that file, or the
     *  first document while that is new and untouched); false when it could not be read. */
    bool OpenInTab(const QString &path);
    /** Closes a document (the active one when none is given), asking to save it first;
     *  the last document is emptied rather than closed. False when the close was cancelled. */
    bool CloseTab(Document *document = nullptr);
    void CloseOthers(Document *keep);
    /** Saves every changed document; false when one was not saved. */
    bool SaveAll();
    void NextTab();
    void PreviousTab();

    /** The command-line file into the first document (a missing one opens empty under its
     *  name), and the further files each in a tab. */
    void OpenCommandLineFile(const QString &path);
    void OpenFurtherFiles(const QStringList &paths);
    /** Files dropped on the text: with "Open Files in New Tabs" each in a tab, else the
     *  first replaces the document as a file of the recent list does. */
    void OpenDropped(const QStringList &paths);
    /** The close prompt's No for the active document: with several documents its journal
     *  goes only once the whole close has gone through. */
    void discardOnClose();
    /** Files handed over by a second start: opened in tabs, the window raised. */
    void OpenHandedFiles(const QStringList &paths);
    /** At start: journals of unnamed documents, each in a tab, and those of named
     *  documents that a crash left, each file in a tab (its journal is offered then). */
    void offerUnnamedJournals();
    void offerNamedJournals();

    /** The close prompt for every unsaved document in turn (see frmMain::CloseSteps). */
    bool confirmEach(const std::function<bool()> &confirm);

    /** Stores the open documents when "Restore Open Documents" is on. */
    void StoreSession();
    /** Brings the stored documents back when the switch is on. */
    void RestoreSession(bool nothingOpened);

    /** The window title for the active document. */
    QString windowTitle() const;

signals:
    /** "Use One Window" was switched (the running editor starts or stops listening). */
    void oneWindowChanged(bool on);

private:
    void onAdded(Document *document, int index);
    void onRemoved(Document *document);
    void onActive(Document *now);
    void updateTab(Document *document);
    void updateTabBar();
    void updateTitle();
    void showTabMenu(const QPoint &pos);
    void wireTabBar();
    /** The first document while it is new, unnamed and unchanged: a file can go there. */
    Document *untouchedFirst() const;
    bool switchOn(const char *key) const;
    void closeDocument(Document *document);
    /** OpenInTab's work; show: the document is made the active one (else it opens in the
     *  back). The document that holds path, or nullptr. */
    Document *openTab(const QString &path, bool show);
    /** Many tabs at once: while one lives, the tab bar is left as it is and made anew once
     *  at the end, since each change of a shown bar lays every tab out again. */
    class Batch;
    void rebuildTabBar();

    Editor &m_editor;
    QList<Document *> m_discards; // answered No in a close still under way
    bool m_confirming = false;
    bool m_tabBarWired = false;
    bool m_restoring = false;
    int m_batch = 0;
    bool m_barStale = false;
};
