/*
 * Shows one folder as a filterable tree in a dock and turns the tree's current row into work on
 * disk: new files and folders, renaming, moving to the trash, copying a path. setFolder() gives
 * the model its root. The commands then take their target from currentPath(), which falls back to
 * that root when no row is selected, so renaming and deleting refuse the root itself. No command
 * touches the tree's rows: the model watches the disk and shows the change. Whoever has to open,
 * browse or follow a file learns of it through the signals.
 */
#include "folderpane.h"

#include "common/dialogs.h"
#include "common/textfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

/** Icons by kind only: the default provider asks the MIME database for each file, which
 *  opens and reads it on the interface thread (seconds for a folder of 100,000 files). */
class KindIconProvider : public QFileIconProvider
{
public:
    // Overridden along with the other overload, which would otherwise hide it from callers that
    // hold a KindIconProvider.
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo &info) const override { return info.isDir() ? m_folder : m_file; }
    // The suffix is the part after the last dot: "Index.HTML" gives "html", "a.tar.gz" gives "gz",
    // a name without a dot an empty text.
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QCoreApplication::translate("FolderPane", "Folder")
                            : info.suffix().toLower();
    }

private:
    // Both icons are fetched once here, so a row costs one isDir() and a copy of a shared QIcon.
    QIcon m_folder = QFileIconProvider::icon(QAbstractFileIconProvider::Folder);
    QIcon m_file = QFileIconProvider::icon(QAbstractFileIconProvider::File);
};

/** Sorts a folder's rows as QFileSystemModel does (folders first, by natural order of the
 *  names), except in a folder of more than kSortLimit entries: that sort compares names
 *  through the collator on the interface thread, a second and more for 100,000 names, each
 *  time a batch of them comes in. Such a folder keeps the order the system lists it in. */
class FolderModel : public QFileSystemModel
{
public:
    // Exactly 10000 entries are still sorted; 10001 are not.
    static constexpr int kSortLimit = 10000;
    using QFileSystemModel::QFileSystemModel;
    // Only the rows directly under the root are counted, and only those read so far. A large
    // folder can therefore be sorted for its first batches and left alone once the count passes
    // the limit.
    void sort(int column, Qt::SortOrder order) override
    {
        // The validity test matters: rowCount() of an invalid index counts the top level of the
        // model, not the folder.
        const QModelIndex root = index(rootPath());
        if (root.isValid() && rowCount(root) > kSortLimit)
            return;
        QFileSystemModel::sort(column, order);
    }
};

} // namespace

// The model is a child of the pane, but children are deleted by the QObject base class, after the
// members. Left to that, it would outlive m_iconProvider and hold a dangling pointer. Deleting it
// here also takes it off the pane's list of children, so it is not deleted twice.
FolderPane::~FolderPane()
{
    // The model asks the provider while it lives: it goes first.
    delete m_model;
}

FolderPane::FolderPane(Dialogs &dialogs, QWidget *parent)
    : QDockWidget(tr("Folder Pane"), parent), m_dialogs(dialogs)
{
    // QMainWindow finds a dock in a saved layout by its object name; under another name its stored
    // place no longer applies.
    setObjectName(QStringLiteral("dockFolderPane"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    txtFolderFilter = new QLineEdit(body);
    txtFolderFilter->setObjectName(QStringLiteral("txtFolderFilter"));
    txtFolderFilter->setPlaceholderText(tr("Filter: *.html *.css"));
    txtFolderFilter->setClearButtonEnabled(true);
    treeFolder = new QTreeView(body);
    treeFolder->setObjectName(QStringLiteral("treeFolder"));
    m_model = new FolderModel(this);
    m_model->setObjectName(QStringLiteral("modelFolder"));
    // Switches off renaming in place and other edits through the model, so a rename goes through
    // RenameItem() with its checks and its signal.
    m_model->setReadOnly(true);
    // The model keeps a bare pointer and does not own the provider; the pane does.
    m_iconProvider = std::make_unique<KindIconProvider>();
    m_model->setIconProvider(m_iconProvider.get());
    // AllDirs exempts folders from the name filters: with "*.css" typed, sub-folders stay in the
    // tree and can still be opened. Hidden is left out until setShowHidden() adds it.
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::System);
    // Files that fail the filter vanish; by default the model would show them greyed out.
    m_model->setNameFilterDisables(false);
    treeFolder->setModel(m_model);
    treeFolder->setUniformRowHeights(true); // rows of one height: no measuring 100,000 of them
    treeFolder->setHeaderHidden(true);
    // Leaves the name column alone; size, type and date are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        treeFolder->hideColumn(c);
    treeFolder->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(txtFolderFilter);
    layout->addWidget(treeFolder, 1);
    setWidget(body);

    const auto make = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuFolderNewFile = make("mnuFolderNewFile", tr("New File..."));
    mnuFolderNewFolder = make("mnuFolderNewFolder", tr("New Folder..."));
    mnuFolderRename = make("mnuFolderRename", tr("Rename..."));
    mnuFolderDelete = make("mnuFolderDelete", tr("Delete"));
    mnuFolderOpenInBrowser = make("mnuFolderOpenInBrowser", tr("Open in Browser"));
    mnuFolderCopyPath = make("mnuFolderCopyPath", tr("Copy Path"));
    mnuFolderShowHidden = make("mnuFolderShowHidden", tr("Show Hidden Files"));
    mnuFolderShowHidden->setCheckable(true);
    connect(mnuFolderNewFile, &QAction::triggered, this, &FolderPane::NewFile);
    connect(mnuFolderNewFolder, &QAction::triggered, this, &FolderPane::NewFolder);
    connect(mnuFolderRename, &QAction::triggered, this, &FolderPane::RenameItem);
    connect(mnuFolderDelete, &QAction::triggered, this, &FolderPane::DeleteItem);
    connect(mnuFolderCopyPath, &QAction::triggered, this, &FolderPane::CopyPath);
    // The path is read when the action fires, not when it is made. It may be a folder.
    connect(mnuFolderOpenInBrowser, &QAction::triggered, this,
            [this] { emit openInBrowser(currentPath()); });
    connect(mnuFolderShowHidden, &QAction::toggled, this, &FolderPane::setShowHidden);

    // Activating a folder emits nothing; opening and closing it is the tree's own work.
    connect(treeFolder, &QTreeView::activated, this, [this](const QModelIndex &index) {
        if (!m_model->isDir(index))
            emit openFile(m_model->filePath(index));
    });
    connect(treeFolder, &QTreeView::customContextMenuRequested, this, &FolderPane::showContextMenu);
    connect(txtFolderFilter, &QLineEdit::textChanged, this, &FolderPane::applyFilter);
    // Keys go to the widget with the focus, so the pane watches both children to see Escape before
    // they handle it.
    treeFolder->installEventFilter(this);
    txtFolderFilter->installEventFilter(this);
}

// The path is made absolute and clean before it is compared, so "/www/site/" after "/www/./site"
// is the same folder and returns without a signal. The comparison is by text: links are not
// resolved.
void FolderPane::setFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (clean == m_folder)
        return;
    m_folder = clean;
    // setRootPath() returns the folder's index. The view needs it too, or it would show the file
    // system from its top.
    treeFolder->setRootIndex(m_model->setRootPath(m_folder));
    // Relies on the cleaned path: fileName() of "/www/site" is "site", but with a slash at the end
    // it would be empty.
    setWindowTitle(tr("Folder Pane - %1").arg(QFileInfo(m_folder).fileName()));
    emit folderChanged(m_folder);
}

// The model's filter is the one place this setting is kept; showHidden() reads it back from there.
void FolderPane::setShowHidden(bool on)
{
    QDir::Filters f = m_model->filter();
    f.setFlag(QDir::Hidden, on);
    m_model->setFilter(f);
    // setChecked() emits toggled, which calls this method again; the comparison ends that second
    // round.
    if (mnuFolderShowHidden->isChecked() != on)
        mnuFolderShowHidden->setChecked(on);
}

bool FolderPane::showHidden() const
{
    return m_model->filter().testFlag(QDir::Hidden);
}

// Only spaces separate patterns, and a file shows when it matches one of them. A word without a
// wildcard matches anywhere in a name: "css *.html" becomes "*css*" and "*.html". An empty box
// gives an empty list, which shows every file again.
void FolderPane::applyFilter(const QString &text)
{
    QStringList patterns;
    for (const QString &p : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        patterns << (p.contains(QLatin1Char('*')) || p.contains(QLatin1Char('?'))
                         ? p
                         : QStringLiteral("*%1*").arg(p));
    m_model->setNameFilters(patterns);
}

QString FolderPane::currentPath() const
{
    // A current row counts only while it is selected. clearSelection() in showContextMenu() leaves
    // the current index where it was, so without the second test a menu opened on empty space
    // would act on the old row.
    const QModelIndex index = treeFolder->currentIndex();
    if (index.isValid() && treeFolder->selectionModel()->isSelected(index))
        return m_model->filePath(index);
    // Empty until setFolder() has run, hence the tests for an empty path in the commands.
    return m_folder;
}

void FolderPane::selectPath(const QString &path)
{
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return;
    // This selects the row as well, which currentPath() depends on.
    treeFolder->setCurrentIndex(index);
    treeFolder->scrollTo(index);
}

// A new entry goes into a selected folder or beside a selected file: "/www/site/css" gives itself,
// "/www/site/index.html" gives "/www/site".
QString FolderPane::targetFolder() const
{
    const QString path = currentPath();
    return QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
}

// Cancel and an empty entry both come back as an empty text, which the callers take as "do
// nothing".
QString FolderPane::askName(const QString &title, const QString &label, const QString &proposed)
{
    if (m_askName)
        return m_askName(this, title, label, proposed);
    bool ok = false;
    const QString name = QInputDialog::getText(this, title, label, QLineEdit::Normal, proposed,
                                               &ok);
    return ok ? name : QString();
}

namespace {

// A name the user typed, as one entry of a folder: no separators, not "." or "..".
bool isPlainName(const QString &name)
{
    // A separator would let the name lead elsewhere: "../x" added to "/www/site" means "/www/x".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

} // namespace

void FolderPane::NewFile()
{
    if (m_folder.isEmpty())
        return;
    const QString name =
        askName(tr("New File"), tr("File name:"), QStringLiteral("new.html")).trimmed();
    if (name.isEmpty())
        return;
    const QString path = targetFolder() + QLatin1Char('/') + name;
    // An existing entry is refused before writeBytes() is reached, so its content is not replaced
    // by an empty file.
    if (!isPlainName(name) || QFileInfo::exists(path)) {
        // The arg() with two texts fills both places in one pass, so a name that contains "%2"
        // stays as typed.
        m_dialogs.message(this,
                          tr("%1 cannot be created: %2.")
                              .arg(name, isPlainName(name) ? tr("it exists already")
                                                           : tr("not a file name")),
                          QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return;
    }
    const textfile::WriteResult w = textfile::writeBytes(path, QByteArray());
    if (!w.ok) {
        m_dialogs.message(this, w.message, QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return;
    }
    // Sent only after the write succeeded, so the receiver is given a file that was just created.
    emit openFile(path);
}

void FolderPane::NewFolder()
{
    if (m_folder.isEmpty())
        return;
    const QString name =
        askName(tr("New Folder"), tr("Folder name:"), QStringLiteral("new folder")).trimmed();
    if (name.isEmpty())
        return;
    const QString parent = targetFolder();
    // The order counts: mkdir() runs only for a plain name that is still free. All three failures
    // share one message.
    if (!isPlainName(name) || QFileInfo::exists(parent + QLatin1Char('/') + name)
        || !QDir(parent).mkdir(name))
        m_dialogs.message(this, tr("The folder %1 cannot be created.").arg(name), QString(),
                          Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

void FolderPane::RenameItem()
{
    const QString path = currentPath();
    // Renaming the root would leave m_folder and the model pointing at a path that is gone.
    if (path.isEmpty() || path == m_folder)
        return;
    const QFileInfo info(path);
    const QString name = askName(tr("Rename"), tr("New name:"), info.fileName()).trimmed();
    if (name.isEmpty() || name == info.fileName())
        return;
    const QString to = info.absolutePath() + QLatin1Char('/') + name;
    // QFile::rename would not replace an existing file either; the check gives the reason.
    if (!isPlainName(name) || QFileInfo::exists(to) || !QFile::rename(path, to)) {
        m_dialogs.message(this, tr("%1 cannot be renamed to %2.").arg(info.fileName(), name),
                          QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return;
    }
    // For a folder these are its own old and new path; the files inside are not reported one by
    // one.
    emit renamed(path, to);
}

void FolderPane::DeleteItem()
{
    const QString path = currentPath();
    if (path.isEmpty() || path == m_folder)
        return;
    // For display only; the move below uses the path as the model gave it.
    const QString shown = QDir::toNativeSeparators(path);
    // Any answer but Yes leaves the file where it is.
    if (m_dialogs.message(this, tr("Move %1 to the trash?").arg(shown), QString(),
                          Dialogs::Buttons::YesNo, Dialogs::Icon::Question)
        != Dialogs::Answer::Yes)
        return;
    // Only ever to the trash: a plain delete could not be taken back.
    if (!QFile::moveToTrash(path))
        m_dialogs.message(this, tr("%1 could not be moved to the trash.").arg(shown), QString(),
                          Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

// With no row selected this copies the path of the folder itself.
void FolderPane::CopyPath()
{
    const QString path = currentPath();
    if (!path.isEmpty())
        QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(path));
}

void FolderPane::showContextMenu(const QPoint &pos)
{
    // A click on a row makes it current, one on empty space clears the selection, so that
    // currentPath() gives the root. Rename and Delete are then disabled, while the other commands
    // still apply to the root.
    const QModelIndex index = treeFolder->indexAt(pos);
    if (index.isValid())
        treeFolder->setCurrentIndex(index);
    else
        treeFolder->clearSelection();
    const bool onItem = index.isValid();
    mnuFolderRename->setEnabled(onItem);
    mnuFolderDelete->setEnabled(onItem);
    // The menu lives for this call only; the actions belong to the pane and outlast it.
    QMenu menu(this);
    menu.addAction(mnuFolderNewFile);
    menu.addAction(mnuFolderNewFolder);
    menu.addAction(mnuFolderRename);
    menu.addAction(mnuFolderDelete);
    menu.addSeparator();
    menu.addAction(mnuFolderOpenInBrowser);
    menu.addAction(mnuFolderCopyPath);
    menu.addSeparator();
    menu.addAction(mnuFolderShowHidden);
    // The position is in viewport coordinates, as indexAt() also expects.
    menu.exec(treeFolder->viewport()->mapToGlobal(pos));
}

// In the filter box the first Escape clears the text, which resets the name filters through
// textChanged, and the next hides the pane. In the tree, Escape hides the pane at once, even with
// a filter set.
bool FolderPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (watched == txtFolderFilter && !txtFolderFilter->text().isEmpty())
            txtFolderFilter->clear();
        else
            hide();
        // Ends the event here, so the child does not handle Escape as well.
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}
