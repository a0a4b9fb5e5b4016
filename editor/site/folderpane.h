#pragma once

#include <QDockWidget>

#include <functional>
#include <memory>

class Dialogs;
class QAction;
class QFileIconProvider;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

/**
 * The folder pane: a folder as a tree through QFileSystemModel (which reads folders on its
 * own thread and watches them, so a large folder does not stop the window and changes on
 * disk show), a filter box, and a context menu for the usual file work. Escape hides it
 * (after clearing the filter, when there is one).
 */
class FolderPane : public QDockWidget
{
    Q_OBJECT

public:
    /** Asks for a name: title, label, the proposed name; empty for Cancel. */
    using AskName = std::function<QString(QWidget *parent, const QString &title,
                                          const QString &label, const QString &proposed)>;

    FolderPane(Dialogs &dialogs, QWidget *parent = nullptr);
    ~FolderPane() override;

    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    /** Hidden files and folders (names starting with '.'): off at first, as in the peers. */
    void setShowHidden(bool on);
    bool showHidden() const;
    /** Replaces the name question (tests). */
    void setAskName(AskName ask) { m_askName = std::move(ask); }

    /** The file or folder the context menu acts on: the current row, else the folder. */
    QString currentPath() const;
    /** Selects the row of path (once the model has read it). */
    void selectPath(const QString &path);

    QFileSystemModel *model() const { return m_model; }
    QTreeView *tree() const { return treeFolder; }

    // The context menu's commands, on currentPath().
    void NewFile();
    void NewFolder();
    void RenameItem();
    void DeleteItem();
    void CopyPath();

signals:
    void openFile(const QString &path);
    void openInBrowser(const QString &path);
    void renamed(const QString &from, const QString &to);
    void folderChanged(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString targetFolder() const;
    void applyFilter(const QString &text);
    void showContextMenu(const QPoint &pos);
    QString askName(const QString &title, const QString &label, const QString &proposed);

    Dialogs &m_dialogs;
    QString m_folder;
    AskName m_askName;
    QLineEdit *txtFolderFilter;
    QTreeView *treeFolder;
    std::unique_ptr<QFileIconProvider> m_iconProvider;
    QFileSystemModel *m_model;
    QAction *mnuFolderNewFile;
    QAction *mnuFolderNewFolder;
    QAction *mnuFolderRename;
    QAction *mnuFolderDelete;
    QAction *mnuFolderOpenInBrowser;
    QAction *mnuFolderCopyPath;
    QAction *mnuFolderShowHidden;
};
