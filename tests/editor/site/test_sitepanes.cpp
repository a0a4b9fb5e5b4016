// The site commands and panes offscreen: the menu items, the folder pane made on first show
// (tree, filter, Enter, Escape, its context commands), the Find in Files window (focus,
// Enter, results, F8), Replace in Files through the plan and the question, Check Links, and
// the folder kept in the settings store.
#include "site/folderpane.h"
#include "site/frmfindinfiles.h"
#include "site/siteresultspane.h"
#include "site/sitecommands.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "sitefixture.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// One call of the open callback. The tests check jumps by these records, with no real document
// window.
struct Opened {
    QString path;
    int line;
    int column;
};

} // namespace

// Drives SiteCommands and its panes through a plain main window. For each test init builds a new
// window with its menus and commands, and cleanup deletes them. The surroundings are replaced by
// callbacks: opened files land in m_opened, the active document is whatever m_activePath says, and
// questions are answered from m_dialogs. The fixture site under m_root is shared by all tests, so
// those that leave changed files behind use a folder of their own.
class TestSitePanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuItemsAsDesigned();
    void folderPaneIsMadeOnFirstShow();
    void folderPaneOpensFilesAndFilters();
    void folderPaneFileCommands();
    void findInFilesRunsOnEnterAndF8Jumps();
    void replaceInFilesAsksFirst();
    void checkLinksListsTheActivePage();
    void folderIsRemembered();
    void ctrlClickOpensTheLinkedPage();
    void resultsKeepTheirOrderAcrossSlices();

private:
    // Valid only once the folder pane has been shown, because folderPane() is null until then.
    QTreeView *tree() const { return m_site->folderPane()->tree(); }
    QModelIndex waitForIndex(const QString &path) const;
    frmFindInFiles *openFind(const QString &what);

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    QString m_root;
    // Outlives the single tests, which is why init removes the stored folder section.
    SettingsStore m_settings;
    ScriptedDialogs m_dialogs;
    // The window owns the menus and m_site, so these pointers are good only between init and
    // cleanup.
    QMainWindow *m_window = nullptr;
    QMenu *m_file = nullptr;
    QMenu *m_edit = nullptr;
    QMenu *m_view = nullptr;
    QMenu *m_tools = nullptr;
    SiteCommands *m_site = nullptr;
    QList<Opened> m_opened;
    QString m_activePath;
    // Set only while a test wants the active page to count as open in a tab; null at other times.
    TextField *m_openField = nullptr;
};

void TestSitePanes::initTestCase()
{
    // Comes before anything is stored, so the tests do not touch the user's own settings.
    testenv::isolateSettings(m_config);
    QVERIFY(m_dir.isValid());
    m_root = m_dir.path() + QStringLiteral("/site");
    sitefixture::build(m_root);
}

void TestSitePanes::init()
{
    // Has to happen before SiteCommands is made, since a new one starts with the stored folder. A
    // folder left by an earlier test would otherwise replace the default taken from the active
    // document.
    m_settings.DeleteSection(QStringLiteral("Tagloom"), QStringLiteral("FolderPane"));
    m_dialogs.clear();
    m_opened.clear();
    m_activePath.clear();
    m_window = new QMainWindow;
    m_window->setCentralWidget(new QWidget(m_window));
    m_file = m_window->menuBar()->addMenu(QStringLiteral("&File"));
    m_edit = m_window->menuBar()->addMenu(QStringLiteral("&Edit"));
    m_view = m_window->menuBar()->addMenu(QStringLiteral("&View"));
    m_tools = m_window->menuBar()->addMenu(QStringLiteral("&Tools"));
    m_site = new SiteCommands(m_window, m_dialogs, m_settings, m_window);
    m_site->addMenuItems(m_file, m_edit, m_view, m_tools);
    // The callbacks read the members when they are called, so a test can change m_activePath later
    // without setting them again.
    m_site->setActivePath([this] { return m_activePath; });
    m_site->setOpenAt([this](const QString &path, int line, int column) {
        m_opened.append({path, line, column});
    });
    m_site->setOpenField([this](const QString &path) {
        return m_openField && path == m_activePath ? m_openField : nullptr;
    });
    // Answers in place of the folder dialog, which would wait for a user.
    m_site->setChooseFolder([this](QWidget *, const QString &) { return m_root; });
    m_window->resize(900, 600);
    m_window->show();
    // Focus, key and mouse checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestSitePanes::cleanup()
{
    // Takes the menus, the panes and m_site with it, as they are its children. m_site is only
    // cleared afterwards, not deleted a second time.
    delete m_window;
    m_window = nullptr;
    m_site = nullptr;
}

// Returns an invalid index and prints a warning on a timeout. QVERIFY cannot be used here, since
// it leaves the function without a value; callers check the index where it matters.
QModelIndex TestSitePanes::waitForIndex(const QString &path) const
{
    QFileSystemModel *model = m_site->folderPane()->model();
    // The model reads folders on its own thread: a row shows up once it was read.
    QModelIndex index;
    // The index is fetched anew on each try, and qWaitFor handles events in between so that the
    // model can take in what its thread has read.
    if (!QTest::qWaitFor([&] { return (index = model->index(path)).isValid(); }, 10000))
        qWarning("%s was not read in time", qPrintable(path));
    return index;
}

void TestSitePanes::menuItemsAsDesigned()
{
    // Finds actions by object name, null if there is none. For the items in menus the list
    // comparison comes first, so a missing one fails there before its pointer is used.
    const auto item = [this](const char *name) {
        return m_window->findChild<QAction *>(QString::fromLatin1(name));
    };
    // The complete list is compared, so an additional item in the menu fails too.
    QCOMPARE(m_view->actions(), QList<QAction *>{item("mnuViewFolderPane")});
    QCOMPARE(item("mnuViewFolderPane")->text(), QStringLiteral("Folder Pane"));
    QVERIFY(item("mnuViewFolderPane")->isCheckable());
    QVERIFY(!item("mnuViewFolderPane")->isChecked());
    QCOMPARE(m_file->actions(), QList<QAction *>{item("mnuFileOpenFolder")});
    QCOMPARE(item("mnuFileOpenFolder")->text(), QStringLiteral("Open Folder..."));
    QCOMPARE(m_edit->actions(), QList<QAction *>{item("mnuEditFindInFiles")});
    QCOMPARE(item("mnuEditFindInFiles")->text(), QStringLiteral("Find in Files..."));
    QCOMPARE(item("mnuEditFindInFiles")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    QCOMPARE(m_tools->actions(), QList<QAction *>{item("mnuToolsCheckLinks")});
    QCOMPARE(item("mnuToolsCheckLinks")->text(), QStringLiteral("Check Links"));
    // The two jump actions are found in the window but are not in the Edit menu, whose list was
    // compared above.
    QCOMPARE(item("mnuEditNextResult")->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(item("mnuEditPreviousResult")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));
    // The designed window is unchanged until a pane is asked for.
    QVERIFY(m_window->findChildren<QDockWidget *>().isEmpty());
}

void TestSitePanes::folderPaneIsMadeOnFirstShow()
{
    m_activePath = m_root + QStringLiteral("/about.html");
    QVERIFY(!m_site->folderPane());
    m_site->folderPaneItem()->trigger();
    FolderPane *pane = m_site->folderPane();
    QVERIFY(pane);
    QVERIFY(pane->isVisible());
    QCOMPARE(m_window->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    // No folder opened yet: the active document's.
    QCOMPARE(pane->folder(), m_root);
    QCOMPARE(pane->model()->filePath(tree()->rootIndex()), m_root);
    // Escape hides it and the check item follows; the pane stays made.
    tree()->setFocus();
    QTest::keyClick(tree(), Qt::Key_Escape);
    QVERIFY(!pane->isVisible());
    QVERIFY(!m_site->folderPaneItem()->isChecked());
    m_site->folderPaneItem()->trigger();
    // The same object as before: showing the pane again must not build a second one.
    QCOMPARE(m_site->folderPane(), pane);
    QVERIFY(pane->isVisible());
    QCOMPARE(m_window->findChildren<FolderPane *>().size(), 1);
}

void TestSitePanes::folderPaneOpensFilesAndFilters()
{
    m_site->setFolder(m_root);
    m_site->ShowFolderPane(true);
    FolderPane *pane = m_site->folderPane();
    // The row must have been read before it can be made current.
    const QModelIndex about = waitForIndex(m_root + QStringLiteral("/about.html"));
    QVERIFY(about.isValid());
    tree()->setCurrentIndex(about);
    QTest::keyClick(tree(), Qt::Key_Return);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0].path, m_root + QStringLiteral("/about.html"));
    // Enter on a folder opens nothing.
    tree()->setCurrentIndex(waitForIndex(m_root + QStringLiteral("/css")));
    QTest::keyClick(tree(), Qt::Key_Return);
    QCOMPARE(m_opened.size(), 1);

    // Hidden names are not shown at first.
    QFileSystemModel *model = pane->model();
    // Reads the top-level rows afresh on each call, so it can be polled while the model is still
    // loading or filtering.
    const auto names = [&] {
        QStringList out;
        const QModelIndex root = tree()->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r)
            out << model->fileName(model->index(r, 0, root));
        out.sort();
        return out;
    };
    QVERIFY(!names().contains(QStringLiteral(".hidden")));
    // A folder of ordinary size is sorted as the model sorts: folders first, by name.
    QTRY_COMPARE(model->fileName(model->index(0, 0, tree()->rootIndex())), QStringLiteral("css"));
    // A plain sort by name would put about.html before css. Finding css in row 0 and about.html in
    // row 4 shows that folders are placed first.
    QTRY_COMPARE(model->fileName(model->index(4, 0, tree()->rootIndex())),
                 QStringLiteral("about.html"));
    // Kept current: a file made or removed by another program shows at once.
    const QString other = m_root + QStringLiteral("/made-elsewhere.html");
    QVERIFY(testenv::writeAll(other, "x"));
    // Depends on the file system reporting the change, so it gets a longer wait.
    QTRY_VERIFY_WITH_TIMEOUT(names().contains(QStringLiteral("made-elsewhere.html")), 10000);
    QVERIFY(QFile::remove(other));
    QTRY_VERIFY_WITH_TIMEOUT(!names().contains(QStringLiteral("made-elsewhere.html")), 10000);
    pane->setShowHidden(true);
    QTRY_VERIFY(names().contains(QStringLiteral(".hidden")));
    pane->setShowHidden(false);
    QTRY_VERIFY(!names().contains(QStringLiteral(".hidden")));

    auto *filter = pane->findChild<QLineEdit *>(QStringLiteral("txtFolderFilter"));
    QVERIFY(filter);
    QTest::keyClicks(filter, QStringLiteral("about"));
    // The filter may take effect a little later, so this waits. Once index.html is gone, the two
    // names that must stay can be checked directly.
    QTRY_VERIFY(!names().contains(QStringLiteral("index.html")));
    QVERIFY(names().contains(QStringLiteral("about.html")));
    QVERIFY(names().contains(QStringLiteral("css"))); // folders stay to walk into
    // Escape in the filter clears it first, then hides the pane.
    QTest::keyClick(filter, Qt::Key_Escape);
    QCOMPARE(filter->text(), QString());
    QTRY_VERIFY(names().contains(QStringLiteral("index.html")));
    QVERIFY(pane->isVisible());
    // The filter is empty by now, so this second Escape closes the pane.
    QTest::keyClick(filter, Qt::Key_Escape);
    QVERIFY(!pane->isVisible());
}

void TestSitePanes::folderPaneFileCommands()
{
    // A folder of its own, because this test creates, renames and deletes files.
    QTemporaryDir work;
    const QString root = work.path();
    QVERIFY(sitefixture::put(root, QStringLiteral("old.html"), "old"));
    m_site->setFolder(root);
    m_site->ShowFolderPane(true);
    FolderPane *pane = m_site->folderPane();
    QStringList answers;
    // Replaces the name prompt by a queue of answers, which gives an empty string once it is used
    // up.
    pane->setAskName([&answers](QWidget *, const QString &, const QString &, const QString &) {
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    // With nothing selected, new files and folders are expected directly in the opened folder.
    tree()->clearSelection();

    answers << QStringLiteral("fresh.html");
    pane->NewFile();
    QVERIFY(QFileInfo(root + QStringLiteral("/fresh.html")).isFile());
    QCOMPARE(m_opened.last().path, root + QStringLiteral("/fresh.html"));
    answers << QStringLiteral("fresh.html"); // exists: a message, nothing overwritten
    // Different content is written first, so an overwritten file could be told from one left
    // alone.
    QVERIFY(testenv::writeAll(root + QStringLiteral("/fresh.html"), "kept"));
    pane->NewFile();
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::Message), 1);
    QCOMPARE(testenv::readAll(root + QStringLiteral("/fresh.html")), QByteArray("kept"));
    // A name that leads out of the folder must not create a file there.
    answers << QStringLiteral("../escape.html");
    pane->NewFile();
    QVERIFY(!QFileInfo::exists(work.path() + QStringLiteral("/../escape.html")));

    answers << QStringLiteral("pics");
    pane->NewFolder();
    QVERIFY(QFileInfo(root + QStringLiteral("/pics")).isDir());

    tree()->setCurrentIndex(waitForIndex(root + QStringLiteral("/old.html")));
    // Listens before the rename, so that its signal is counted.
    QSignalSpy renamed(pane, &FolderPane::renamed);
    answers << QStringLiteral("new.html");
    pane->RenameItem();
    QCOMPARE(renamed.count(), 1);
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/old.html")));
    QCOMPARE(testenv::readAll(root + QStringLiteral("/new.html")), QByteArray("old"));

    // The renamed file is a new row for the model and has to be waited for again.
    tree()->setCurrentIndex(waitForIndex(root + QStringLiteral("/new.html")));
    pane->CopyPath();
    QCOMPARE(QGuiApplication::clipboard()->text(), root + QStringLiteral("/new.html"));
    // Delete asks; No keeps the file, Yes moves it to the trash.
    m_dialogs.clear();
    // Answers are queued before the command, which takes one when it asks.
    m_dialogs.answers << Dialogs::Answer::No;
    pane->DeleteItem();
    QVERIFY(QFileInfo::exists(root + QStringLiteral("/new.html")));
    QCOMPARE(m_dialogs.asked.last().buttons, Dialogs::Buttons::YesNo);
    m_dialogs.answers << Dialogs::Answer::Yes;
    pane->DeleteItem();
    // The list was cleared before the first question, so two messages are the No and Yes questions
    // and a third can only be the notice that the trash failed.
    if (m_dialogs.count(ScriptedDialogs::Kind::Message) == 3) {
        // The trash refused (no trash for this file system): the file must still be there.
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/new.html")));
        // Ends the test here, so the check that the file is gone is not reached.
        QSKIP("no trash for the temporary folder here");
    }
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/new.html")));
}

// Opens the search window and types the text as a user would. Returns null if no window was made;
// an empty text leaves the box empty.
frmFindInFiles *TestSitePanes::openFind(const QString &what)
{
    m_site->FindInFiles();
    frmFindInFiles *w = m_site->findWindow();
    if (!w)
        return nullptr;
    auto *box = w->findChild<QLineEdit *>(QStringLiteral("txtFind"));
    // The box may already hold text, and typing would only add to it.
    box->clear();
    QTest::keyClicks(box, what);
    return w;
}

void TestSitePanes::findInFilesRunsOnEnterAndF8Jumps()
{
    m_activePath = m_root + QStringLiteral("/index.html");
    frmFindInFiles *w = openFind(QString());
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // Focus arrives through the event loop, so it is waited for.
    QTRY_COMPARE(QApplication::focusWidget(), w->findChild<QLineEdit *>(QStringLiteral("txtFind")));
    // The active document's folder is the default.
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtFolder"))->text(),
             QDir::toNativeSeparators(m_root));
    QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("chkSubFolders"))->isChecked());
    QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("chkHidden"))->isChecked());
    // One pattern to include and, after the exclamation mark, one to leave out.
    QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtFilter")),
                     QStringLiteral("*.html !p1*.html"));
    auto *box = w->findChild<QLineEdit *>(QStringLiteral("txtFind"));
    QTest::keyClicks(box, QStringLiteral("again"));
    QSignalSpy done(w, &frmFindInFiles::searchFinished);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(done.wait(30000));
    SiteResultsPane *pane = m_site->findResults();
    QVERIFY(pane);
    QVERIFY(pane->isVisible());
    // The end of the search is not the end of the display: rows are still being added in slices,
    // and the counts below need all of them.
    QTRY_VERIFY(!pane->isFilling());
    // Even pages hold "again" on line 5; p100..p199 and p1x are left out by the pattern.
    int expected = 0;
    // Works out the expected count from the names. With p238 as the last even page, 0 to 98 gives
    // 50 pages and 200 to 238 gives 20, so 70. Page 10 is written p010 and stays in.
    for (int i = 0; i < sitefixture::kPages; i += 2)
        expected +=
            QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')).startsWith(QLatin1String("p1"))
                ? 0
                : 1;
    QCOMPARE(pane->hitCount(), expected);
    // One hit per page, so the same number fills both markers.
    QVERIFY(pane->findChild<QLabel *>(QStringLiteral("lblResultsCount"))
                ->text()
                .startsWith(QStringLiteral("%1 hits in %1 files").arg(expected)));

    // F8 opens the first hit, Shift+F8 from there wraps to the last.
    m_window->activateWindow();
    m_window->findChild<QAction *>(QStringLiteral("mnuEditNextResult"))->trigger();
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0].path, m_root + QStringLiteral("/pages/p000.html"));
    QCOMPARE(m_opened[0].line, 5);
    QCOMPARE(m_opened[0].column, 14);
    // From the first hit, one step back goes round to the last page with a hit.
    m_window->findChild<QAction *>(QStringLiteral("mnuEditPreviousResult"))->trigger();
    QCOMPARE(m_opened.last().path, m_root + QStringLiteral("/pages/p238.html"));
    // A click on a hit opens it.
    auto *treeResults = pane->findChild<QTreeWidget *>(QStringLiteral("treeResults"));
    // The second file in the list is p002, since p001 is odd and has no hit.
    QTreeWidgetItem *hit = treeResults->topLevelItem(1)->child(0);
    // The rectangle used for the click lies inside the viewport only if the row is scrolled into
    // view.
    treeResults->scrollToItem(hit);
    QTest::mouseClick(treeResults->viewport(), Qt::LeftButton, {},
                      treeResults->visualItemRect(hit).center());
    QCOMPARE(m_opened.last().path, m_root + QStringLiteral("/pages/p002.html"));
}

void TestSitePanes::replaceInFilesAsksFirst()
{
    QTemporaryDir work;
    const QString root = work.path();
    QVERIFY(sitefixture::put(root, QStringLiteral("a.html"), "<nav>Menu</nav>\n"));
    // Two hits and CR LF line ends, so that one hit can be unticked and the line ends checked
    // afterwards.
    QVERIFY(sitefixture::put(root, QStringLiteral("b.html"), "<nav>Menu</nav>\r\n<p>Menu</p>\r\n"));
    QVERIFY(sitefixture::put(root, QStringLiteral("c.html"), "<nav>Menu</nav>\n"));
    m_site->setFolder(root);
    frmFindInFiles *w = openFind(QStringLiteral("Menu"));
    // Sets the folder explicitly, so the search does not depend on the default in the box.
    w->findChild<QLineEdit *>(QStringLiteral("txtFolder"))->setText(root);
    w->findChild<QLineEdit *>(QStringLiteral("txtReplace"))->setText(QStringLiteral("Navigation"));
    QSignalSpy done(w, &frmFindInFiles::searchFinished);
    // The button searches first and shows the plan; writing takes a second button and a Yes.
    w->findChild<QPushButton *>(QStringLiteral("cmdReplace"))->click();
    QVERIFY(done.wait(30000));
    SiteResultsPane *pane = m_site->findResults();
    QVERIFY(pane->showsPlan());
    QCOMPARE(m_dialogs.asked.size(), 0); // nothing asked, nothing written yet
    QCOMPARE(testenv::readAll(root + QStringLiteral("/a.html")), QByteArray("<nav>Menu</nav>\n"));

    // Untick c.html as a whole and the second hit of b.html.
    auto *treeResults = pane->findChild<QTreeWidget *>(QStringLiteral("treeResults"));
    QCOMPARE(treeResults->topLevelItemCount(), 3);
    treeResults->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    // Unticking a file carries over to its hits.
    QCOMPARE(treeResults->topLevelItem(2)->child(0)->checkState(0), Qt::Unchecked);
    treeResults->topLevelItem(1)->child(1)->setCheckState(0, Qt::Unchecked);
    // Four hits in all, less the one in c.html and the second in b.html.
    QCOMPARE(pane->plan().tickedHits(), qsizetype(2));

    auto *cmdReplaceTicked = pane->findChild<QPushButton *>(QStringLiteral("cmdReplaceTicked"));
    m_dialogs.answers << Dialogs::Answer::No;
    cmdReplaceTicked->click();
    QCOMPARE(m_dialogs.asked.size(), 1);
    QCOMPARE(m_dialogs.asked[0].buttons, Dialogs::Buttons::YesNo);
    QVERIFY(m_dialogs.asked[0].text.contains(QLatin1String("2 occurrence")));
    QCOMPARE(testenv::readAll(root + QStringLiteral("/a.html")), QByteArray("<nav>Menu</nav>\n"));

    // Made after the No, so it counts only the run that was confirmed.
    QSignalSpy replaced(w, &frmFindInFiles::replaced);
    m_dialogs.answers << Dialogs::Answer::Yes;
    cmdReplaceTicked->click();
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(testenv::readAll(root + QStringLiteral("/a.html")),
             QByteArray("<nav>Navigation</nav>\n"));
    QCOMPARE(testenv::readAll(root + QStringLiteral("/b.html")),
             QByteArray("<nav>Navigation</nav>\r\n<p>Menu</p>\r\n"));
    QCOMPARE(testenv::readAll(root + QStringLiteral("/c.html")), QByteArray("<nav>Menu</nav>\n"));
    // The summary comes last.
    QCOMPARE(m_dialogs.asked.size(), 3);
    // The third message, after the question answered No and the one answered Yes. Both totals
    // leave out what was unticked.
    QVERIFY(m_dialogs.asked[2].text.startsWith(QLatin1String("2 replaced in 2 file(s)")));
}

void TestSitePanes::checkLinksListsTheActivePage()
{
    QTemporaryDir work;
    const QString root = work.path();
    QVERIFY(sitefixture::put(root, QStringLiteral("about.html"), "x"));
    QVERIFY(sitefixture::put(root, QStringLiteral("sub/page.html"),
                             "<a href=\"../about.html\">\n<a href=\"/gone.html\">\n"));
    m_site->setFolder(root);
    m_activePath = root + QStringLiteral("/sub/page.html");
    // The tab's own text counts, unsaved edits included.
    TextField field;
    // Has one broken link more than the file on disk, nope.png, so the count tells which text was
    // checked.
    field.SetText(QStringLiteral(
        "<a href=\"../about.html\">\n<a href=\"/gone.html\">\n<img src=\"nope.png\">\n"));
    m_openField = &field;
    m_window->findChild<QAction *>(QStringLiteral("mnuToolsCheckLinks"))->trigger();
    // Reset at once, because the field is local to this test and the pointer must not outlive it.
    m_openField = nullptr;
    SiteResultsPane *pane = m_site->linkResults();
    QVERIFY(pane);
    QVERIFY(pane->isVisible());
    // gone.html and nope.png. The file on disk would give only one.
    QCOMPARE(pane->hitCount(), 2);
    QCOMPARE(pane->findChild<QLabel *>(QStringLiteral("lblResultsCount"))->text(),
             QStringLiteral("2 broken links"));
    m_site->NextResult();
    QCOMPARE(m_opened.last().path, m_activePath);
    QCOMPARE(m_opened.last().line, 2);
    QCOMPARE(m_opened.last().column, 10);

    // Ctrl+click on a local link opens its page.
    m_opened.clear();
    const QString text = QStringLiteral("<a href=\"../about.html\">");
    // Offset 12 is the "a" of about.html, as the value starts at offset 9. It is resolved from
    // sub/, the folder of the active page.
    QVERIFY(m_site->OpenLinkAt(text, 12));
    QCOMPARE(m_opened.last().path, root + QStringLiteral("/about.html"));
    // A web address is no local page, so the call reports false.
    QVERIFY(!m_site->OpenLinkAt(QStringLiteral("<a href=\"http://example.org/\">"), 12));

    // No page of its own: every page of the folder.
    m_activePath.clear();
    m_site->CheckLinks();
    // The folder check reads the files on disk, where nope.png does not occur, so only gone.html
    // is left. The results go to the same pane as before.
    QCOMPARE(pane->hitCount(), 1);
}

void TestSitePanes::folderIsRemembered()
{
    // Goes through the folder callback, which answers with m_root.
    m_site->OpenFolder();
    QCOMPARE(m_site->folder(), m_root);
    QVERIFY(m_site->folderPane()->isVisible());
    QVERIFY(m_site->folderPaneItem()->isChecked());
    // A second object on the same store, without a window. It can know the folder only if the
    // first one has already saved it.
    SiteCommands again(nullptr, m_dialogs, m_settings);
    QCOMPARE(again.folder(), m_root);
}

void TestSitePanes::ctrlClickOpensTheLinkedPage()
{
    m_activePath = m_root + QStringLiteral("/index.html");
    auto *field = new TextField(m_window);
    m_window->setCentralWidget(field);
    field->SetText(QStringLiteral("<p><a href=\"about.html\">About</a></p>\n"));
    m_site->setField(field);
    QTRY_VERIFY(field->viewport()->isVisible());
    // The value starts at offset 12, after <p><a href=", so 14 is its third character.
    const qsizetype pos = field->positionFromOffset(14); // inside "about.html"
    // Scintilla gives the upper left point of the character; the few pixels added move the click
    // inside it.
    const QPoint at(
        int(field->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(pos))) + 2,
        int(field->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(pos))) + 4);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Gives a delayed opening time to happen, so that the empty list means something.
    QTest::qWait(20);
    QVERIFY(m_opened.isEmpty()); // a plain click only places the caret
    QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QTRY_COMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0].path, m_root + QStringLiteral("/about.html"));
    // Another document: the old field no longer answers.
    m_site->setField(nullptr);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QTest::qWait(20);
    QCOMPARE(m_opened.size(), 1);
}

void TestSitePanes::resultsKeepTheirOrderAcrossSlices()
{
    // Files come in any order and a big one takes several slices of rows.
    SiteResultsPane pane(QStringLiteral("dockFindResults"), QStringLiteral("Find Results"));
    pane.startSearch(QStringLiteral("/site"), QStringLiteral("x"));
    const auto file = [](const QString &path, int hits) {
        findinfiles::FileHits f;
        f.path = path;
        for (int i = 1; i <= hits; ++i)
            f.hits.append({i, 1, 0, 1, QStringLiteral("x")});
        return f;
    };
    // Delivered as c, b and then a, while the tree must end up sorted by path.
    pane.addFiles(
        {file(QStringLiteral("/site/c.html"), 3), file(QStringLiteral("/site/b.html"), 4500)});
    pane.addFiles({file(QStringLiteral("/site/a.html"), 1)});
    // Rows are not added inside addFiles but later from the event loop, so the pane is still busy
    // here.
    QVERIFY(pane.isFilling());
    QSignalSpy filled(&pane, &SiteResultsPane::filled);
    findinfiles::Summary summary;
    // 3 + 4500 + 1 hits, the total of the three files.
    summary.hits = 4504;
    pane.finishSearch(summary);
    QVERIFY(filled.wait(10000));
    QVERIFY(!pane.isFilling());
    auto *tree = pane.findChild<QTreeWidget *>(QStringLiteral("treeResults"));
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("a.html (1)"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("b.html (4500)"));
    QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("c.html (3)"));
    QTreeWidgetItem *b = tree->topLevelItem(1);
    QCOMPARE(b->childCount(), 4500);
    // Row i must show line i + 1, so a slice that is lost, doubled or out of place shows up at its
    // first row.
    for (int i = 0; i < b->childCount(); ++i)
        QVERIFY2(b->child(i)->text(0).startsWith(QStringLiteral("%1:1: ").arg(i + 1)),
                 qPrintable(b->child(i)->text(0)));
    QCOMPARE(pane.hitCount(), 4504);
}

QTEST_MAIN(TestSitePanes)
#include "test_sitepanes.moc"
