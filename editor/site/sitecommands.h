#pragma once

#include "replaceinfiles.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Dialogs;
class FolderPane;
class QAction;
class QMainWindow;
class QMenu;
class SiteResultsPane;
class SettingsStore;
class TextField;
class frmFindInFiles;

/**
 * The site commands of the main window: View > "Folder Pane", File > "Open Folder...",
 * Edit > "Find in Files..." (Ctrl+Shift+H), Tools > "Check Links", and F8 / Shift+F8 for
 * the next and previous result. The panes are dock widgets of window made on first show.
 * What it needs of the documents it asks through the callbacks the window sets.
 * The folder of the pane is kept in the settings store, section "FolderPane".
 */
class SiteCommands : public QObject
{
    Q_OBJECT

public:
    /** window, dialogs and settings are borrowed and outlive this object. */
    SiteCommands(QMainWindow *window, Dialogs &dialogs, SettingsStore &settings,
                 QObject *parent = nullptr);
    ~SiteCommands() override;

    /** Adds the items at the end of each menu given (nullptr: left out); the F8 pair goes
     *  to the window itself, without a menu item. */
    void addMenuItems(QMenu *fileMenu, QMenu *editMenu, QMenu *viewMenu, QMenu *toolsMenu);

    /** The active document's full path (empty for a new document). */
    void setActivePath(std::function<QString()> activePath)
    {
        m_activePath = std::move(activePath);
    }
    /** Opens path in a tab (or switches to it) with the caret at line and column (from 1). */
    void setOpenAt(std::function<void(const QString &path, int line, int column)> openAt)
    {
        m_openAt = std::move(openAt);
    }
    /** The text field of a file open in a tab, or nullptr. */
    void setOpenField(replaceinfiles::OpenField openField);
    /** Opens a page in the browser; unset: the desktop's default. */
    void setOpenInBrowser(std::function<void(const QString &path)> open)
    {
        m_openInBrowser = std::move(open);
    }
    /** Replaces the folder chooser of Open Folder and of the Find in Files window (tests). */
    void setChooseFolder(std::function<QString(QWidget *, const QString &)> choose);

    /** The active text field, for Ctrl+click on a local href or src; nullptr allowed, callable
     *  again whenever the active document changes. */
    void setField(TextField *field);

    /** The folder of the pane (the remembered one until the pane is made). */
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);

    FolderPane *folderPane() const { return m_folderPane; }
    SiteResultsPane *findResults() const { return m_findResults; }
    SiteResultsPane *linkResults() const { return m_linkResults; }
    frmFindInFiles *findWindow() const { return m_findWindow; }

    void ShowFolderPane(bool show);
    void OpenFolder();
    void FindInFiles();
    void CheckLinks();
    void NextResult();
    void PreviousResult();
    /** Ctrl+click: opens the local file of the link at offset of the page text. */
    bool OpenLinkAt(const QString &text, qsizetype offset);

    QAction *folderPaneItem() const { return mnuViewFolderPane; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FolderPane *ensureFolderPane();
    SiteResultsPane *ensureFindResults();
    SiteResultsPane *ensureLinkResults();
    SiteResultsPane *lastResults() const;
    QString defaultFolder() const;
    void jump(const QString &path, int line, int column);
    void openInBrowser(const QString &path);

    QMainWindow *m_window;
    Dialogs &m_dialogs;
    SettingsStore &m_settings;
    QString m_folder;
    std::function<QString()> m_activePath;
    std::function<void(const QString &, int, int)> m_openAt;
    replaceinfiles::OpenField m_openField;
    std::function<void(const QString &)> m_openInBrowser;
    std::function<QString(QWidget *, const QString &)> m_chooseFolder;
    QPointer<TextField> m_field;

    FolderPane *m_folderPane = nullptr;
    SiteResultsPane *m_findResults = nullptr;
    SiteResultsPane *m_linkResults = nullptr;
    SiteResultsPane *m_lastResults = nullptr;
    frmFindInFiles *m_findWindow = nullptr;

    QAction *mnuViewFolderPane;
    QAction *mnuFileOpenFolder;
    QAction *mnuEditFindInFiles;
    QAction *mnuToolsCheckLinks;
    QAction *mnuEditNextResult;
    QAction *mnuEditPreviousResult;
};
