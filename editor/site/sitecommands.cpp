/*
 * Carries out the folder, search and link commands of the main window and ties their panes to the
 * editor through functions given from outside. The folder pane, the two results panes and the
 * search window are made on first use and then kept. Whatever leads to a place in a file, be it a
 * result, a file picked in the folder pane or a Ctrl+click on a link, ends in jump. The commands
 * share m_folder, the site folder kept in the settings, and m_lastResults, the results pane shown
 * last, which Next Result and Previous Result step through.
 */
#include "sitecommands.h"

#include "folderpane.h"
#include "frmfindinfiles.h"
#include "linkcheck.h"
#include "siteresultspane.h"
#include "documents/documents.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace {
const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("FolderPane");
const QString kFolderKey = QStringLiteral("Folder");
} // namespace

SiteCommands::SiteCommands(QMainWindow *window, Dialogs &dialogs, SettingsStore &settings,
                           QObject *parent)
    : QObject(parent), m_window(window), m_dialogs(dialogs), m_settings(settings)
{
    // The saved folder is taken unchecked and may be gone by now; defaultFolder and CheckLinks
    // test that it exists before they use it.
    m_folder = m_settings.ReadSetting(kApp, kSection, kFolderKey, QString());
    const auto make = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuViewFolderPane = make("mnuViewFolderPane", tr("Folder Pane"));
    mnuViewFolderPane->setCheckable(true);
    mnuFileOpenFolder = make("mnuFileOpenFolder", tr("Open Folder..."));
    mnuEditFindInFiles = make("mnuEditFindInFiles", tr("Find in Files..."));
    mnuEditFindInFiles->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    mnuToolsCheckLinks = make("mnuToolsCheckLinks", tr("Check Links"));
    mnuEditNextResult = make("mnuEditNextResult", tr("Next Result"));
    mnuEditNextResult->setShortcut(QKeySequence(Qt::Key_F8));
    mnuEditPreviousResult = make("mnuEditPreviousResult", tr("Previous Result"));
    mnuEditPreviousResult->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    // This is toggled and not triggered, so setting the check mark from code shows or hides the
    // pane just as a click does.
    connect(mnuViewFolderPane, &QAction::toggled, this, &SiteCommands::ShowFolderPane);
    connect(mnuFileOpenFolder, &QAction::triggered, this, &SiteCommands::OpenFolder);
    connect(mnuEditFindInFiles, &QAction::triggered, this, &SiteCommands::FindInFiles);
    connect(mnuToolsCheckLinks, &QAction::triggered, this, &SiteCommands::CheckLinks);
    connect(mnuEditNextResult, &QAction::triggered, this, &SiteCommands::NextResult);
    connect(mnuEditPreviousResult, &QAction::triggered, this, &SiteCommands::PreviousResult);
}

SiteCommands::~SiteCommands()
{
    // Takes back the filter that setField installed.
    if (m_field)
        m_field->viewport()->removeEventFilter(this);
}

// A null menu is skipped. The two result actions go to the window instead of a menu, because the
// shortcut of an action works only once the action belongs to a widget.
void SiteCommands::addMenuItems(QMenu *fileMenu, QMenu *editMenu, QMenu *viewMenu, QMenu *toolsMenu)
{
    if (fileMenu)
        fileMenu->addAction(mnuFileOpenFolder);
    if (editMenu)
        editMenu->addAction(mnuEditFindInFiles);
    if (viewMenu)
        viewMenu->addAction(mnuViewFolderPane);
    if (toolsMenu)
        toolsMenu->addAction(mnuToolsCheckLinks);
    if (m_window) {
        m_window->addAction(mnuEditNextResult);
        m_window->addAction(mnuEditPreviousResult);
    }
}

// Kept here for a search window made later, and passed on at once to one that already exists.
void SiteCommands::setOpenField(replaceinfiles::OpenField openField)
{
    m_openField = std::move(openField);
    if (m_findWindow)
        m_findWindow->setOpenField(m_openField);
}

void SiteCommands::setChooseFolder(std::function<QString(QWidget *, const QString &)> choose)
{
    m_chooseFolder = std::move(choose);
    if (m_findWindow)
        m_findWindow->setChooseFolder(m_chooseFolder);
}

// Moves the Ctrl+click filter to the given field, so one field at a time is watched; null ends the
// watching. Mouse events of a scrolling text area arrive at its viewport, which is why the filter
// sits there.
void SiteCommands::setField(TextField *field)
{
    if (m_field)
        m_field->viewport()->removeEventFilter(this);
    m_field = field;
    if (field)
        field->viewport()->installEventFilter(this);
}

// The click is not swallowed: the filter sees the release before the field does, and passing it on
// lets the field handle it as usual.
bool SiteCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (m_field && watched == m_field->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            // Once the field has placed the caret where the click was.
            QTimer::singleShot(0, this, [this] {
                // Tested again because the field may have been taken away between the click and
                // this call.
                if (m_field)
                    OpenLinkAt(m_field->Text(), m_field->SelStart());
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

// Makes the folder absolute and clean, so that the prefix tests in CheckLinks and OpenLinkAt can
// compare it with page folders. An empty folder changes nothing. m_folder is set before the pane
// is told, so a folderChanged that comes back with the same folder stops at the comparison in
// ensureFolderPane.
void SiteCommands::setFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_settings.WriteSetting(kApp, kSection, kFolderKey, m_folder);
    if (m_folderPane)
        m_folderPane->setFolder(m_folder);
}

// Picks the first that applies: the site folder if it still exists, the folder of the active
// document, the current folder of the process.
QString SiteCommands::defaultFolder() const
{
    if (!m_folder.isEmpty() && QFileInfo(m_folder).isDir())
        return m_folder;
    const QString active = m_activePath ? m_activePath() : QString();
    if (!active.isEmpty())
        return QFileInfo(active).absolutePath();
    return QDir::currentPath();
}

FolderPane *SiteCommands::ensureFolderPane()
{
    if (m_folderPane)
        return m_folderPane;
    m_folderPane = new FolderPane(m_dialogs, m_window);
    if (m_window)
        m_window->addDockWidget(Qt::LeftDockWidgetArea, m_folderPane);
    // Filled before folderChanged is connected, so a fallback from defaultFolder is shown without
    // being saved as the site folder.
    m_folderPane->setFolder(defaultFolder());
    connect(m_folderPane, &FolderPane::openFile, this,
            [this](const QString &path) { jump(path, 1, 1); });
    connect(m_folderPane, &FolderPane::openInBrowser, this, &SiteCommands::openInBrowser);
    connect(m_folderPane, &FolderPane::folderChanged, this, [this](const QString &folder) {
        if (folder != m_folder)
            setFolder(folder);
    });
    // Escape or the pane's own close button: the check item follows.
    connect(m_folderPane, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // visibilityChanged also reports false when the pane is merely covered by another tabbed
        // dock or the window is minimised. isHidden is true only when the pane itself was hidden,
        // so the check mark stays in the other cases.
        if (!visible && m_folderPane->isHidden() && mnuViewFolderPane->isChecked())
            mnuViewFolderPane->setChecked(false);
    });
    return m_folderPane;
}

// The pane is made and connected once, but shown and made the last results on each call, so F8
// steps through the list that was asked for most recently.
SiteResultsPane *SiteCommands::ensureFindResults()
{
    if (!m_findResults) {
        m_findResults = new SiteResultsPane(QStringLiteral("dockFindResults"), tr("Find Results"),
                                            m_window);
        if (m_window)
            m_window->addDockWidget(Qt::BottomDockWidgetArea, m_findResults);
        connect(m_findResults, &SiteResultsPane::jump, this, &SiteCommands::jump);
        connect(m_findResults, &SiteResultsPane::replaceRequested, this, [this] {
            // The pane only asks for the replacing; the search window does it.
            if (m_findWindow)
                m_findWindow->ReplaceTicked();
        });
    }
    m_findResults->show();
    m_lastResults = m_findResults;
    return m_findResults;
}

// Works like ensureFindResults, without a replace request, as links are only listed.
SiteResultsPane *SiteCommands::ensureLinkResults()
{
    if (!m_linkResults) {
        m_linkResults = new SiteResultsPane(QStringLiteral("dockBrokenLinks"), tr("Broken Links"),
                                            m_window);
        if (m_window)
            m_window->addDockWidget(Qt::BottomDockWidgetArea, m_linkResults);
        connect(m_linkResults, &SiteResultsPane::jump, this, &SiteCommands::jump);
    }
    m_linkResults->show();
    m_lastResults = m_linkResults;
    return m_linkResults;
}

SiteResultsPane *SiteCommands::lastResults() const
{
    return m_lastResults;
}

// Can be called from code or by the menu item. If the check mark differs, setting it runs this
// method once more from inside; that inner call finds the mark already right, and the outer one
// then repeats the show or hide, which does no harm. Hiding never creates the pane.
void SiteCommands::ShowFolderPane(bool show)
{
    if (mnuViewFolderPane->isChecked() != show)
        mnuViewFolderPane->setChecked(show); // comes back here through toggled
    if (show) {
        ensureFolderPane()->show();
        m_folderPane->tree()->setFocus();
    } else if (m_folderPane) {
        m_folderPane->hide();
    }
}

void SiteCommands::OpenFolder()
{
    const QString start = defaultFolder();
    const QString chosen = m_chooseFolder
                             ? m_chooseFolder(m_window, start)
                             : QFileDialog::getExistingDirectory(m_window, tr("Open Folder"),
                                                                 start);
    // An empty choice means the chooser was cancelled, and the old folder stays.
    if (chosen.isEmpty())
        return;
    // The folder is set first, so that a pane made by the next call already starts in it.
    setFolder(chosen);
    ShowFolderPane(true);
}

// The search window is made once and reused; later calls only work out a start folder and open it
// again. The results pane is passed as a function, so it does not appear until the window asks for
// it.
void SiteCommands::FindInFiles()
{
    if (!m_findWindow) {
        m_findWindow = new frmFindInFiles(
            m_dialogs, [this] { return ensureFindResults(); }, m_window);
        m_findWindow->setOpenField(m_openField);
        // F8 and Shift+F8 work from the window too, right after Enter ran the search.
        m_findWindow->addAction(mnuEditNextResult);
        m_findWindow->addAction(mnuEditPreviousResult);
        if (m_chooseFolder)
            m_findWindow->setChooseFolder(m_chooseFolder);
    }
    // The pane's folder when it is shown, else the active document's.
    QString folder;
    if (m_folderPane && m_folderPane->isVisible())
        folder = m_folderPane->folder();
    else if (m_activePath && !m_activePath().isEmpty())
        folder = QFileInfo(m_activePath()).absolutePath();
    else
        folder = defaultFolder();
    m_findWindow->openWindow(folder);
}

// With an active page only that page is checked, otherwise the whole site folder. When there is
// neither, or the folder is gone, a message says what to do first.
void SiteCommands::CheckLinks()
{
    const QString page = m_activePath ? m_activePath() : QString();
    if (page.isEmpty()) {
        // No page of its own: every page of the folder.
        if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir()) {
            m_dialogs.message(m_window, tr("Save the page or open a folder first."), QString(),
                              Dialogs::Buttons::Ok, Dialogs::Icon::Information);
            return;
        }
        ensureLinkResults()->showLinks(linkcheck::checkFolder(m_folder), m_folder);
        return;
    }
    // The page's text as the tab holds it, unsaved edits included.
    QString text;
    if (TextField *field = m_openField ? m_openField(page) : nullptr) {
        text = field->Text();
    } else {
        QByteArray utf8;
        DocumentFormat format;
        // The page is not open in a field, so its file is read; a failure ends the command before
        // the results pane is touched.
        if (readDocumentFile(page, &utf8, &format, encoding::defaultEncoding())
            != DocumentRead::Ok) {
            m_dialogs.message(m_window,
                              tr("%1 cannot be read.").arg(QDir::toNativeSeparators(page)),
                              QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
            return;
        }
        text = QString::fromUtf8(utf8);
    }
    const QString pageFolder = QFileInfo(page).absolutePath();
    // The added slash keeps a neighbour out: with the folder /site, a page in /site/blog belongs
    // to it but one in /site2 does not. A page outside uses its own folder as the root for links
    // that start with a slash.
    const bool inSite = !m_folder.isEmpty()
                     && (pageFolder == m_folder
                         || pageFolder.startsWith(m_folder + QLatin1Char('/')));
    const QString site = inSite ? m_folder : pageFolder;
    ensureLinkResults()->showLinks(linkcheck::checkPage(text, page, site), site);
}

void SiteCommands::NextResult()
{
    // Null until a search or link check has first shown a pane; the command then does nothing.
    if (SiteResultsPane *pane = lastResults())
        pane->next();
}

void SiteCommands::PreviousResult()
{
    if (SiteResultsPane *pane = lastResults())
        pane->previous();
}

// Returns true once the target has been handed on, which does not mean it was opened. It is false
// when there is no link at the offset, when the page has no path to resolve against, and when the
// link leads elsewhere or to something that is not an existing file. The text must be that of the
// active page, since a relative link is resolved from the path of that page.
bool SiteCommands::OpenLinkAt(const QString &text, qsizetype offset)
{
    const linkcheck::Link link = linkcheck::linkAt(text, offset);
    // An empty value such as href="" also has length 0 and so counts as no link.
    if (link.length == 0)
        return false;
    const QString page = m_activePath ? m_activePath() : QString();
    if (page.isEmpty())
        return false;
    const QString pageFolder = QFileInfo(page).absolutePath();
    const bool inSite = !m_folder.isEmpty()
                     && (pageFolder == m_folder
                         || pageFolder.startsWith(m_folder + QLatin1Char('/')));
    const QString target = linkcheck::localTarget(link.value, page, inSite ? m_folder : pageFolder);
    // isFile also turns down folders, which checkPage accepts as existing targets.
    if (target.isEmpty() || !QFileInfo(target).isFile())
        return false;
    if (linkcheck::isImagePath(target))
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    else
        jump(target, 1, 1);
    return true;
}

// Line and column count from 1, as in Link. Without m_openAt the request is dropped.
void SiteCommands::jump(const QString &path, int line, int column)
{
    if (m_openAt)
        m_openAt(path, line, column);
}

// Without a function of its own it falls back to whatever program the system opens the file with.
void SiteCommands::openInBrowser(const QString &path)
{
    if (m_openInBrowser)
        m_openInBrowser(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
