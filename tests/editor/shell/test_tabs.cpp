// Several documents in tabs of one window: the single document stays the designed window,
// each document keeps its own text, history, encoding and journal, and nothing unsaved is
// lost by closing, a crash or a session.
#include "documents/document.h"
#include "documents/documents.h"
#include "documents/documentsafety.h"
#include "documents/recentfiles.h"
#include "preview/preferences.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/tabcommands.h"
#include "shell/undoredo.h"
#include "common/recoveryjournal.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <unistd.h>

// Drives a complete editor over temporary files and compares four views of the same state: the
// document list, the tab bar with the shown field, the journals, and the bytes on disk. Each test
// starts with an editor of its own, opens files through LoadApplication or a menu item, and acts
// on whichever document is in front, so switching tabs changes what the helpers reach. Order
// matters in two places: settings are written to the store before restart(), so that the next
// editor reads them, and answers to dialogs are queued before the action that asks.
class TestTabs : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneDocumentIsTheDesignedWindow();
    void twoFilesShowTwoTabsAndSwitch();
    void undoIsPerDocument();
    void eachTabKeepsItsEncodingAndLineEndsThroughSave();
    void unsavedMarkFollowsEditsUndoAndSave();
    void closeWithTwoUnsavedAndCancelOnTheSecondLosesNothing();
    void closingATabAsksAndTheLastOneEmpties();
    void crashWithThreeUnsavedTabsOffersAllThree();
    void sessionComesBackWithoutTheDeletedFile();
    void openingAFileAlreadyOpenShowsItsTab();
    void manyFilesOpenInTheBackInTheirOrder_data();
    void manyFilesOpenInTheBackInTheirOrder();
    void aJournalOfAFileOpenedInTheBackShowsItsTab();
    void missingFileOnTheCommandLineSavesThere();
    void everyOpenRouteEndsInTheSameState_data();
    void everyOpenRouteEndsInTheSameState();
    void subsystemsFollowTheActiveDocument();
    void lineEndsConvertAsOneUndoStep();
    void saveAsksBeforeChangingUneditedBytes();

private:
    Editor &editor() { return *m_editor; }
    frmMain *main() { return m_editor->main(); }
    // Looked up at each call because txtMain is the field of the document in front. A pointer kept
    // across a tab switch would still refer to the earlier document.
    TextField *field() { return main()->txtMain; }
    DocumentList *list() { return m_editor->documentList(); }
    QString path(const QString &name) const { return m_files->path() + QLatin1Char('/') + name; }
    // Returns the path it wrote, or an empty string when the write fails. The bytes are handed on
    // as given, so a test chooses encoding and line ends through its literal.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString p = path(name);
        return testenv::writeAll(p, bytes) ? p : QString();
    }
    // A file that cannot be opened gives a marker text instead of an empty array, so a missing
    // file never compares equal to an empty one.
    static QByteArray bytesOf(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // Changes the store only. The tests that use it call restart() afterwards, so the editor they
    // look at is one started with the switch in place.
    void setSwitch(const char *key, bool on)
    {
        m_store->WriteSetting(QStringLiteral("Tagloom"),
                              QString::fromLatin1(documentswitches::kSection),
                              QString::fromLatin1(key),
                              on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Replaces the selection, or inserts at the cursor when nothing is selected. Right after a
    // file is opened the cursor is at the start, so typing "1" into "aaa" gives "1aaa"; tests that
    // want the end set SelStart to 3 first.
    void type(const QString &text) { field()->SetSelText(text); }
    QAction *item(const char *name) { return main()->requireMenuItem(QString::fromLatin1(name)); }
    // Belongs to the test object so that the folder lasts through all the tests; QTemporaryDir
    // deletes it when it is destroyed.
    QTemporaryDir m_config;
};

void TestTabs::initTestCase()
{
    // Removed before any editor exists, so a value set in the shell that starts the tests cannot
    // influence them.
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestTabs::init()
{
    // Runs before each test and before each data row. When it fails, QtTest skips that test
    // instead of running it without an editor.
    QVERIFY(openFreshEditor());
}

void TestTabs::cleanup()
{
    // Closing happens here and not at the end of each test, because a failed QVERIFY or QCOMPARE
    // returns from the test at once.
    closeEditor();
}

void TestTabs::oneDocumentIsTheDesignedWindow()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "<p>a</p>\r\n");
    editor().LoadApplication(a);
    QCOMPARE(list()->count(), 1);
    // No tab bar, not even a hidden one: the window holds exactly its designed controls.
    QVERIFY(!main()->existingTabBar());
    QCOMPARE(field()->geometry().topLeft(), QPoint(0, 32));
    // The search covers all descendants, so a second field would be found even if it were hidden.
    QCOMPARE(main()->findChildren<TextField *>().size(), 1);
    QCOMPARE(main()->windowTitle(), QStringLiteral("Tagloom"));
}

void TestTabs::twoFilesShowTwoTabsAndSwitch()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "<p>a</p>\r\n");
    const QString b = makeFile(QStringLiteral("b.htm"), "<p>b</p>\n");
    const QSize outer = main()->outerSizeTwips();
    // Lays the window out explicitly before the field's rectangle is taken, since that rectangle
    // is compared exactly at the end, when one document is left.
    main()->layoutForOuterSize(outer.width(), outer.height());
    const QRect designed = field()->geometry();
    editor().LoadApplication(QStringList{a, b});
    QCOMPARE(list()->count(), 2);
    QCOMPARE(field()->Text(), QStringLiteral("<p>a</p>\r\n"));
    QTabBar *bar = main()->existingTabBar();
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->count(), 2);
    QCOMPARE(bar->tabText(0), QStringLiteral("a.htm"));
    QCOMPARE(bar->tabText(1), QStringLiteral("b.htm"));
    QVERIFY(bar->tabToolTip(1).contains(b));
    // The bar lies between the tag buttons and the field, which gives up its height.
    QCOMPARE(bar->y(), designed.y());
    QCOMPARE(field()->y(), designed.y() + bar->height());
    // Together with the line above, this shows that the field shrinks rather than moves. With a
    // designed top of 32 and a bar 24 high, the field starts at 56 while its bottom edge stays
    // put, give or take one pixel.
    QVERIFY(qAbs(field()->geometry().bottom() - designed.bottom()) <= 1);
    // Only the field shown answers to the designed control name, and it has the keys.
    QCOMPARE(main()->findChild<TextField *>(QStringLiteral("txtMain")), field());
    QCOMPARE(main()->focusWidget(), field());

    item("mnuViewNextTab")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("<p>b</p>\n"));
    QCOMPARE(bar->currentIndex(), 1);
    QCOMPARE(main()->lblEncoding->text(), editor().documents()->formatLabel());
    QVERIFY(editor().documents()->formatLabel().endsWith(QStringLiteral("LF")));
    // Switching goes round in both directions: Next on the last of two tabs leads to the first,
    // and Previous on the first leads to the last.
    item("mnuViewNextTab")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("<p>a</p>\r\n"));
    item("mnuViewPreviousTab")->trigger();
    QCOMPARE(bar->currentIndex(), 1);

    // Back to one document: the designed window again.
    item("mnuFileCloseTab")->trigger();
    QCOMPARE(list()->count(), 1);
    // The bar is read through the pointer taken earlier, so going back to one document has to hide
    // it, not delete it.
    QVERIFY(!bar->isVisible());
    QCOMPARE(field()->geometry(), designed);
}

void TestTabs::undoIsPerDocument()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    editor().LoadApplication(QStringList{a, b});
    field()->SetSelStart(3);
    type(QStringLiteral("1"));
    item("mnuViewNextTab")->trigger();
    field()->SetSelStart(3);
    type(QStringLiteral("2"));
    QVERIFY(item("mnuEditUndo")->isEnabled());
    // From the second tab this wraps to the first. Its text is "aaa1" and its last edit is older
    // than the one in b.htm, so a history shared by both documents would undo the wrong one here.
    item("mnuViewNextTab")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("aaa1"));
    item("mnuEditUndo")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("aaa"));
    // The menu shows what the shown document's history allows.
    QVERIFY(!item("mnuEditUndo")->isEnabled());
    QVERIFY(item("mnuEditRedo")->isEnabled());
    item("mnuViewNextTab")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("bbb2"));
    // Undoing in a.htm left something to redo there, yet b.htm still has its own edit to undo and
    // nothing to redo. The two menu items must therefore be refreshed on each switch.
    QVERIFY(item("mnuEditUndo")->isEnabled());
    QVERIFY(!item("mnuEditRedo")->isEnabled());
}

void TestTabs::eachTabKeepsItsEncodingAndLineEndsThroughSave()
{
    // KOI8-R with LF, Windows-1251 with CR LF, UTF-8 with a lone CR: each saved as it came.
    const QString koi = makeFile(QStringLiteral("koi.htm"),
                                 "<meta charset=\"koi8-r\">\n\xf0\xd2\xc9\xd7\xc5\xd4\n");
    // Nothing in this file names its encoding, and CF followed by F0 is not valid UTF-8, so the
    // editor has to arrive at Windows-1251 from the bytes themselves.
    const QString win = makeFile(QStringLiteral("win.htm"), "\xcf\xf0\xe8\xe2\xe5\xf2\r\n");
    const QString utf = makeFile(QStringLiteral("utf.htm"), "\xd0\x9f\xd1\x80\r");
    editor().LoadApplication(QStringList{koi, win, utf});
    QCOMPARE(list()->count(), 3);
    for (Document *d : list()->all()) {
        list()->activate(d);
        field()->SetSelStart(0);
        // One letter that each encoding writes differently: F6 in KOI8-R, C6 in Windows-1251 and
        // D0 96 in UTF-8. The first bytes of each saved file thus show which encoding the save
        // used.
        type(QStringLiteral("\u0416"));
    }
    QVERIFY(editor().tabs()->SaveAll());
    QCOMPARE(bytesOf(koi), QByteArray("\xf6<meta charset=\"koi8-r\">\n\xf0\xd2\xc9\xd7\xc5\xd4\n"));
    QCOMPARE(bytesOf(win), QByteArray("\xc6\xcf\xf0\xe8\xe2\xe5\xf2\r\n"));
    // The lone CR at the end counts as a line end, so the save neither turns it into CR LF nor
    // adds another.
    QCOMPARE(bytesOf(utf), QByteArray("\xd0\x96\xd0\x9f\xd1\x80\r"));
    for (Document *d : list()->all())
        QVERIFY(!d->text_is_changed);
}

void TestTabs::unsavedMarkFollowsEditsUndoAndSave()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    editor().LoadApplication(QStringList{a, b});
    // The title is plain "Tagloom" until this item is switched on; the title checks below depend
    // on it.
    item("mnuViewFileNameInTitle")->trigger();
    QTabBar *bar = main()->existingTabBar();
    QCOMPARE(bar->tabText(0), QStringLiteral("a.htm"));
    QCOMPARE(main()->windowTitle(), QStringLiteral("a.htm - Tagloom"));
    type(QStringLiteral("x"));
    // The tab puts a space before the star and the title does not: "a.htm *" against "a.htm* -
    // Tagloom".
    QCOMPARE(bar->tabText(0), QStringLiteral("a.htm *"));
    QCOMPARE(main()->windowTitle(), QStringLiteral("a.htm* - Tagloom"));
    QCOMPARE(bar->tabText(1), QStringLiteral("b.htm"));
    // Undo back to the text on disk: unchanged again.
    item("mnuEditUndo")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("aaa"));
    // The flag tells whether the text differs from the file, not whether an edit ever took place,
    // so undoing back to the loaded text clears it and the redo below sets it again.
    QVERIFY(!main()->text_is_changed);
    QCOMPARE(bar->tabText(0), QStringLiteral("a.htm"));
    item("mnuEditRedo")->trigger();
    QCOMPARE(bar->tabText(0), QStringLiteral("a.htm *"));
    item("mnuFileSave")->trigger();
    QCOMPARE(bar->tabText(0), QStringLiteral("a.htm"));
    QCOMPARE(main()->windowTitle(), QStringLiteral("a.htm - Tagloom"));
    // The file held "aaa" without a line end. A save adds CR LF to a last line that has none,
    // which is why the bytes are more than the typed text.
    QCOMPARE(bytesOf(a), QByteArray("xaaa\r\n"));
}

void TestTabs::closeWithTwoUnsavedAndCancelOnTheSecondLosesNothing()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    editor().LoadApplication(QStringList{a, b});
    main()->show();
    type(QStringLiteral("1"));
    item("mnuViewNextTab")->trigger();
    type(QStringLiteral("2"));
    Document *da = list()->at(0);
    Document *db = list()->at(1);
    da->safety()->keepOnClose(); // both texts journalled, as after a pause in typing
    db->safety()->keepOnClose();
    // Kept as a string so that the same file can be looked for again after the cancelled close.
    const QString journalB = db->safety()->journal().journalFile();
    QVERIFY(QFile::exists(journalB));
    // No for the first, Cancel for the second: the window stays and both texts stay.
    m_dialogs.answers << Dialogs::Answer::No << Dialogs::Answer::Cancel;
    // close() returns false when the window refuses to close. The No given for the first document
    // must not take effect until the last question is answered, or the later Cancel would come too
    // late to keep its text.
    QVERIFY(!main()->close());
    QVERIFY(main()->isVisible());
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(da->field()->Text(), QStringLiteral("1aaa"));
    QCOMPARE(db->field()->Text(), QStringLiteral("2bbb"));
    QVERIFY(da->text_is_changed && db->text_is_changed);
    // The first document's journal has to survive its No as well, since the cancelled close leaves
    // that text open and still unsaved.
    QVERIFY(QFile::exists(da->safety()->journal().journalFile()));
    QVERIFY(QFile::exists(journalB));
    QCOMPARE(bytesOf(a), QByteArray("aaa"));

    // Yes and Yes: both saved, then the window closes.
    m_dialogs.answers << Dialogs::Answer::Yes << Dialogs::Answer::Yes;
    QVERIFY(main()->close());
    QCOMPARE(bytesOf(a), QByteArray("1aaa\r\n"));
    QCOMPARE(bytesOf(b), QByteArray("2bbb\r\n"));
}

void TestTabs::closingATabAsksAndTheLastOneEmpties()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    editor().LoadApplication(QStringList{a, b});
    type(QStringLiteral("1"));
    m_dialogs.answers << Dialogs::Answer::Cancel;
    // The result says whether the tab was closed. Cancel gives false and leaves both documents in
    // the list.
    QVERIFY(!editor().tabs()->CloseTab());
    QCOMPARE(list()->count(), 2);
    m_dialogs.answers << Dialogs::Answer::No;
    QVERIFY(editor().tabs()->CloseTab());
    QCOMPARE(list()->count(), 1);
    QCOMPARE(field()->Text(), QStringLiteral("bbb"));
    QCOMPARE(bytesOf(a), QByteArray("aaa"));
    // The last document becomes a new, empty one rather than leaving no document.
    QVERIFY(editor().tabs()->CloseTab());
    QCOMPARE(list()->count(), 1);
    QCOMPARE(field()->Text(), QString());
    QVERIFY(editor().documents()->fileName().isEmpty());
}

void TestTabs::crashWithThreeUnsavedTabsOffersAllThree()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    // Journals as an editor that died leaves them: two named pages and one new page.
    const recovery::JournalStore store;
    // Copies this process's stamp and changes only the pid. The number set below is above the
    // highest pid Linux hands out, 4194304, so no running process can be taken for the owner.
    recovery::ProcessStamp dead = recovery::ProcessStamp::current();
    dead.pid = 999999999;
    const struct {
        QString path;
        QByteArray text;
    } left[] = {{a, "aaa typed"}, {b, "bbb typed"}, {QString(), "new page"}};
    for (const auto &l : left) {
        recovery::Journal j;
        j.documentPath = l.path;
        j.written = QDateTime::currentDateTimeUtc();
        j.owner = dead;
        j.text = l.text;
        // The journal's file is derived from both the document path and the owner, so the dead
        // owner has to be passed here too. The new page goes the same way with an empty path.
        QVERIFY(store.write(store.fileFor(l.path, dead), j).ok);
    }
    m_dialogs.answers << Dialogs::Answer::Yes << Dialogs::Answer::Yes << Dialogs::Answer::Yes;
    editor().LoadApplication(QString());
    QCOMPARE(m_dialogs.messages().size(), 3);
    QStringList texts;
    for (Document *d : list()->all()) {
        texts << d->field()->Text();
        QVERIFY(d->text_is_changed);
    }
    // Sorted because the order in which journals are offered is not part of what this test
    // settles.
    texts.sort();
    QCOMPARE(texts, (QStringList{"aaa typed", "bbb typed", "new page"}));
    // Exactly three: the empty document the editor starts with must not stay behind as a fourth
    // tab.
    QCOMPARE(list()->count(), 3);
}

void TestTabs::sessionComesBackWithoutTheDeletedFile()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa\nline2\nline3");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    const QString c = makeFile(QStringLiteral("c.htm"), "\xcf\xf0\xe8");
    setSwitch(documentswitches::kRestoreSession, true);
    restart();
    editor().LoadApplication(QStringList{a, b, c});
    main()->show();
    list()->activate(list()->at(2));
    // Reopened in another encoding than detection finds: the session keeps the choice.
    editor().documents()->setEncodingChooser([](QWidget *, const QString &, Encoding, bool) {
        EncodingChoice choice;
        choice.ok = true;
        choice.encoding = *Encoding::byName(QStringLiteral("koi8-r"));
        return choice;
    });
    editor().documents()->ReopenWithEncoding();
    QCOMPARE(editor().documents()->encoding().name(), QStringLiteral("koi8-r"));
    list()->activate(list()->at(0));
    // "aaa" and its line end take positions 0 to 3, so 5 lies inside the second line. A position
    // that is neither 0 nor the end shows that it was really stored.
    field()->SetSelStart(5);
    list()->activate(list()->at(2));
    QVERIFY(main()->close());
    // Deleted between the two runs, so the stored session names a file that no longer exists when
    // it is read.
    QVERIFY(QFile::remove(b));

    restart();
    editor().LoadApplication(QString());
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(list()->count(), 2);
    QCOMPARE(list()->at(0)->fileName(), a);
    QCOMPARE(list()->at(1)->fileName(), c);
    // The document in front at closing was third. With b.htm gone it is second, so the session has
    // to find it again by something other than its old number.
    QCOMPARE(list()->active(), list()->at(1));
    QCOMPARE(list()->at(0)->field()->SelStart(), 5);
    QCOMPARE(list()->at(1)->files()->encoding().name(), QStringLiteral("koi8-r"));
    // The missing file is reported in the window's label; the check above makes sure that no
    // dialog appears for it.
    QVERIFY(main()->Label1->text().contains(QStringLiteral("b.htm")));
}

void TestTabs::openingAFileAlreadyOpenShowsItsTab()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    setSwitch(documentswitches::kOpenInTabs, true);
    restart();
    editor().LoadApplication(a);
    QVERIFY(item("mnuFileOpenInTabs")->isChecked());
    m_dialogs.files << b;
    item("mnuFileOpen")->trigger();
    QCOMPARE(list()->count(), 2);
    QCOMPARE(field()->Text(), QStringLiteral("bbb"));
    // Through another spelling of the same file.
    m_dialogs.files << m_files->path() + QStringLiteral("/./a.htm");
    item("mnuFileOpen")->trigger();
    QCOMPARE(list()->count(), 2);
    QCOMPARE(field()->Text(), QStringLiteral("aaa"));
    // A dropped file opens in a tab too, and the recent list takes it.
    const QString c = makeFile(QStringLiteral("c.htm"), "ccc");
    // Emits the field's signal directly, which tests the handling of the dropped paths without
    // building a drag event.
    emit field()->filesDropped({c});
    QCOMPARE(list()->count(), 3);
    QCOMPARE(field()->Text(), QStringLiteral("ccc"));
}

void TestTabs::manyFilesOpenInTheBackInTheirOrder_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("shownBefore"); // tab shown when the files are handed over
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("shown");
    // The command line: every file in its order, the first in front.
    QTest::newRow("command line") << "command" << -1 << QStringList{"f0", "f1", "f2", "f3", "f4"}
                                  << "f0";
    // A second start hands files over: they follow the tab shown, the last in front.
    QTest::newRow("handed, first tab shown")
        << "handed" << 0 << QStringList{"a", "f0", "f1", "f2", "f3", "f4", "b"} << "f4";
    // With the last tab shown, the place after it is the end of the list, so the handed files
    // simply follow b.
    QTest::newRow("handed, last tab shown")
        << "handed" << 1 << QStringList{"a", "b", "f0", "f1", "f2", "f3", "f4"} << "f4";
}

void TestTabs::manyFilesOpenInTheBackInTheirOrder()
{
    QFETCH(QString, route);
    // It is -1 in the command line row, where nothing is open beforehand and the value is not
    // read.
    QFETCH(int, shownBefore);
    QFETCH(QStringList, order);
    QFETCH(QString, shown);
    // With many undo levels an opened file starts a history of its own.
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("Editing"),
                          QStringLiteral("ManyUndoLevels"), QStringLiteral("1"));
    restart();
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << makeFile(QStringLiteral("f%1.htm").arg(i),
                          QStringLiteral("<p>%1</p>\r\n").arg(i).toLatin1());
    if (route == QLatin1String("command")) {
        editor().LoadApplication(files);
    } else {
        editor().LoadApplication(QStringList{makeFile(QStringLiteral("a.htm"), "a"),
                                             makeFile(QStringLiteral("b.htm"), "b")});
        list()->activate(list()->at(shownBefore));
        editor().tabs()->OpenHandedFiles(files);
    }
    main()->show();
    // Lets the events queued by opening run first, so the wrap check further down sees documents
    // that have already been through the event loop.
    QCoreApplication::processEvents();
    QTabBar *bar = main()->existingTabBar();
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(list()->count(), order.size());
    QCOMPARE(bar->count(), order.size());
    for (int i = 0; i < order.size(); ++i) {
        Document *d = list()->at(i);
        QCOMPARE(QFileInfo(d->fileName()).completeBaseName(), order.at(i));
        QCOMPARE(bar->tabText(i), order.at(i) + QStringLiteral(".htm"));
        // Each document opened in a tab is whole: its text, clean, with no history.
        QVERIFY(!d->text_is_changed);
        // Filling a field with a file's text must not count as an edit, or Undo would empty the
        // document.
        QVERIFY2(!d->undoState()->isEnabled(), qPrintable(order.at(i)));
        // The digit after "f" is also the file's content, so "f3" must hold "<p>3</p>" and a
        // mixed-up order would show in the text as well. Documents a and b are left out because
        // their text is different.
        if (order.at(i).startsWith(QLatin1Char('f')))
            QCOMPARE(d->field()->Text(), QStringLiteral("<p>%1</p>\r\n").arg(order.at(i).mid(1)));
    }
    Document *front = list()->active();
    QCOMPARE(QFileInfo(front->fileName()).completeBaseName(), shown);
    QCOMPARE(bar->currentIndex(), list()->indexOf(front));
    QCOMPARE(field(), front->field());
    QCOMPARE(main()->lblEncoding->text(), front->files()->formatLabel());
    // Names measured once per name: each tab as wide as a plain bar makes it, the shown one
    // included, also after a name changes.
    bar->setTabText(1, QStringLiteral("a-much-longer-name.htm"));
    // The plain bar shares the parent, and so its font and style, and gets the same settings
    // below. A setting changed on the editor's bar has to be changed here too, or the widths stop
    // being comparable.
    QTabBar plain(bar->parentWidget());
    plain.setDocumentMode(true);
    plain.setTabsClosable(true);
    plain.setExpanding(false);
    plain.setUsesScrollButtons(true);
    plain.setElideMode(Qt::ElideNone);
    for (int i = 0; i < bar->count(); ++i)
        plain.addTab(bar->tabText(i));
    // The current tab is matched as well, because a style may give the selected tab a different
    // width.
    plain.setCurrentIndex(bar->currentIndex());
    for (int i = 0; i < bar->count(); ++i)
        QCOMPARE(bar->tabRect(i).width(), plain.tabRect(i).width());
    bar->setTabText(1, order.at(1) + QStringLiteral(".htm"));
    // A document never shown does not wrap in the idle time; it wraps once it is shown.
    Document *back = list()->at(order.indexOf(shown) == 0 ? 1 : 0);
    // Only the command line row gets into this branch: f0 is in front, so the document looked at
    // is f1, which was never shown. In the handed rows it is a, which has been in front before and
    // may already be wrapped.
    if (!back->isActive() && order.at(list()->indexOf(back)).startsWith(QLatin1Char('f'))) {
        QCOMPARE(back->field()->wrapMode(), QsciScintilla::WrapNone);
        QCOMPARE(back->field()->wishedWrapMode(), QsciScintilla::WrapWord);
    }
    list()->activate(back);
    QCOMPARE(field()->wrapMode(), QsciScintilla::WrapWord);
    list()->activate(front);
    // Wrapping stays on after the document goes to the back again; only the first showing is put
    // off.
    QCOMPARE(back->field()->wrapMode(), QsciScintilla::WrapWord);
    // A tab made afterwards goes right after the one shown.
    editor().tabs()->NewTab();
    // The new tab's index follows from the row: 1 when f0 is in front, 6 when f4 stands before b,
    // and 7 when f4 is last.
    QCOMPARE(list()->indexOf(list()->active()), order.indexOf(shown) + 1);
}

void TestTabs::aJournalOfAFileOpenedInTheBackShowsItsTab()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    const QString c = makeFile(QStringLiteral("c.htm"), "ccc");
    const recovery::JournalStore store;
    recovery::ProcessStamp dead = recovery::ProcessStamp::current();
    dead.pid = 999999999;
    recovery::Journal j;
    j.documentPath = b;
    j.written = QDateTime::currentDateTimeUtc();
    j.owner = dead;
    j.text = "bbb typed";
    QVERIFY(store.write(store.fileFor(b, dead), j).ok);
    // The question is asked with the document it is about in front.
    QString shownWhenAsked;
    // The hook holds a reference to a local variable, so it is cleared right after loading, before
    // that variable goes out of scope.
    m_dialogs.onMessage = [this, &shownWhenAsked](const QString &) {
        shownWhenAsked = QFileInfo(editor().activeDocument()->fileName()).fileName();
    };
    m_dialogs.answers << Dialogs::Answer::Yes;
    editor().LoadApplication(QStringList{a, b, c});
    m_dialogs.onMessage = nullptr;
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(shownWhenAsked, QStringLiteral("b.htm"));
    QCOMPARE(list()->count(), 3);
    // Only the middle file gets the journal's text. The third one still opens with its own, so the
    // question does not stop the rest of the list.
    QCOMPARE(list()->at(1)->field()->Text(), QStringLiteral("bbb typed"));
    QVERIFY(list()->at(1)->text_is_changed);
    QCOMPARE(list()->at(2)->field()->Text(), QStringLiteral("ccc"));
    // The command line's first file is in front again.
    QCOMPARE(list()->active(), list()->at(0));
}

void TestTabs::missingFileOnTheCommandLineSavesThere()
{
    const QString p = path(QStringLiteral("new.htm"));
    editor().LoadApplication(p);
    QVERIFY(m_dialogs.messages().isEmpty());
    // A path with no file behind it is kept as the document's name. That is why the save below can
    // write there without asking for a name.
    QCOMPARE(editor().documents()->fileName(), p);
    type(QStringLiteral("<p>new</p>"));
    item("mnuFileSave")->trigger();
    QVERIFY(m_dialogs.asked.isEmpty());
    QCOMPARE(bytesOf(p), QByteArray("<p>new</p>\r\n"));
}

void TestTabs::everyOpenRouteEndsInTheSameState_data()
{
    QTest::addColumn<QString>("route");
    // What the routes differ in by design: the recent list keeps its order for its own
    // items, and Reopen with Encoding reads the same file again.
    QTest::addColumn<bool>("addsToRecent");
    QTest::addColumn<bool>("historyStartsAnew");
    QTest::newRow("menu") << "menu" << true << true;
    QTest::newRow("menu-in-tab") << "menu-in-tab" << true << true;
    QTest::newRow("recent") << "recent" << false << true;
    // In a tab the file is opened as any other, and goes to the top of the list.
    QTest::newRow("recent-in-tab") << "recent-in-tab" << true << true;
    QTest::newRow("command-line") << "command-line" << true << true;
    QTest::newRow("drop") << "drop" << true << true;
    QTest::newRow("drop-in-tab") << "drop-in-tab" << true << true;
    QTest::newRow("reopen") << "reopen" << true << true; // opened from the command line first
    QTest::newRow("session") << "session" << false << true;
    // A journal a crash left: the file opened at the start with its text given back, which
    // is the one designed difference: that text is unsaved.
    QTest::newRow("recovery") << "recovery" << true << true;
}

void TestTabs::everyOpenRouteEndsInTheSameState()
{
    QFETCH(QString, route);
    QFETCH(bool, addsToRecent);
    QFETCH(bool, historyStartsAnew);
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("Editing"),
                          QStringLiteral("ManyUndoLevels"), QStringLiteral("1"));
    const QString p = makeFile(QStringLiteral("page.htm"), "<p>\xcf\xf0\xe8</p>\r\n");
    const QString other = makeFile(QStringLiteral("other.htm"), "other");
    // The route names steer the test: the ending "-in-tab" turns the switch on, and the beginnings
    // "menu" and "recent" choose the action further down. A new row has to follow the same
    // pattern.
    const bool inTab = route.endsWith(QLatin1String("-in-tab"));
    setSwitch(documentswitches::kOpenInTabs, inTab);
    setSwitch(documentswitches::kRestoreSession, route == QLatin1String("session"));
    // The session route needs a run beforehand that opens the page with the switch on and closes
    // normally, so that there is a session to restore.
    if (route == QLatin1String("session")) {
        restart();
        editor().LoadApplication(p);
        QVERIFY(main()->close());
    }
    // Colours that the open must put on the text.
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("Settings"),
                          QStringLiteral("TextColor"), QString::number(0x0000FF));
    restart();
    if (route == QLatin1String("command-line") || route == QLatin1String("reopen")) {
        editor().LoadApplication(p);
    } else if (route == QLatin1String("session")) {
        editor().LoadApplication(QString());
    } else if (route == QLatin1String("recovery")) {
        const recovery::JournalStore store;
        recovery::ProcessStamp dead = recovery::ProcessStamp::current();
        dead.pid = 999999999;
        recovery::Journal j;
        j.documentPath = p;
        j.written = QDateTime::currentDateTimeUtc();
        j.owner = dead;
        // Longer than the file's own text, so the comparison below tells which of the two reached
        // the field. The journal holds UTF-8, while the document is still expected to report
        // windows-1251, the encoding of the file.
        j.text = QStringLiteral("<p>\u041f\u0440\u0438\u0432\u0435\u0442</p>\r\n").toUtf8();
        QVERIFY(store.write(store.fileFor(p, dead), j).ok);
        m_dialogs.answers << Dialogs::Answer::Yes;
        editor().LoadApplication(QString());
        QCOMPARE(m_dialogs.messages().size(), 1);
    } else {
        // The tab routes start with another file open, which makes two documents in the end. The
        // others start empty, and the page takes the place of that document.
        editor().LoadApplication(inTab ? other : QString());
        field()->SetSelText(QStringLiteral("typed")); // something to undo, which the open clears
        QVERIFY(item("mnuEditUndo")->isEnabled());
        // Cleared by hand so that replacing the document raises no question about unsaved text; no
        // answer is queued for one.
        editor().activeDocument()->text_is_changed = false;
        if (route.startsWith(QLatin1String("menu"))) {
            m_dialogs.files << p;
            item("mnuFileOpen")->trigger();
        } else if (route.startsWith(QLatin1String("recent"))) {
            editor().tabs()->OpenRecent(p);
        } else {
            emit field()->filesDropped({p});
        }
    }
    if (route == QLatin1String("reopen")) {
        // Chooses the encoding the file was already opened in, so reopening should end in the same
        // state as the other routes.
        editor().documents()->setEncodingChooser([](QWidget *, const QString &, Encoding, bool) {
            EncodingChoice c;
            c.ok = true;
            c.encoding = *Encoding::byName(QStringLiteral("windows-1251"));
            return c;
        });
        editor().documents()->ReopenWithEncoding();
    }
    QCOMPARE(editor().documents()->fileName(), p);
    const bool restored = route == QLatin1String("recovery");
    QCOMPARE(field()->Text(),
             restored ? QStringLiteral("<p>\u041f\u0440\u0438\u0432\u0435\u0442</p>\r\n")
                      : QStringLiteral("<p>\u041f\u0440\u0438</p>\r\n"));
    QCOMPARE(main()->text_is_changed, restored);
    QCOMPARE(editor().documents()->encoding().name(), QStringLiteral("windows-1251"));
    QCOMPARE(main()->lblEncoding->text(), editor().documents()->formatLabel());
    QCOMPARE(item("mnuEditUndo")->isEnabled(), !historyStartsAnew);
    // The colour was stored as the decimal text "255" before the restart, so this shows that the
    // newly opened text takes its colour from the settings.
    QCOMPARE(field()->TextColor(), quint32(0x0000FF));
    QVERIFY(editor().safety()->identity().valid);
    // In the session row the page is listed because the first run opened it by path. In the plain
    // recent row it was never listed, and opening it by that route is expected not to add it.
    QCOMPARE(editor().recent()->entries().contains(p), addsToRecent || route == "session");
    QCOMPARE(list()->count(), inTab ? 2 : 1);
    QCOMPARE(main()->existingTabBar() != nullptr && main()->existingTabBar()->isVisible(), inTab);
}

void TestTabs::subsystemsFollowTheActiveDocument()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "aaa");
    const QString b = makeFile(QStringLiteral("b.htm"), "bbb");
    editor().LoadApplication(QStringList{a, b});
    item("mnuViewNextTab")->trigger();
    // A tag, a case command and Select All act on the shown document only.
    field()->SetSelStart(0);
    item("mnuEditSelectAll")->trigger();
    item("mnuFunctionsCaseTransformUpperCase")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("BBB"));
    QCOMPARE(list()->at(0)->field()->Text(), QStringLiteral("aaa"));
    QCOMPARE(main()->Label2->text(), QStringLiteral("File size: 3 bytes."));
    // Line numbers switched on reach the document shown later too.
    item("mnuViewLineNumbers")->trigger();
    item("mnuViewNextTab")->trigger();
    // Line numbers were switched on while b.htm was in front, and the field here is that of a.htm.
    // The setting therefore has to reach documents in the back, at the latest when they are shown.
    QVERIFY(field()->marginWidth(0) > 0);
}

void TestTabs::lineEndsConvertAsOneUndoStep()
{
    // Each line ends differently: CR LF, a lone CR and LF. The conversion has to recognise all
    // three and must not count CR LF as two line ends.
    const QString a = makeFile(QStringLiteral("a.htm"), "one\r\ntwo\rthree\n");
    editor().LoadApplication(a);
    item("mnuFileLineEndsLf")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("one\ntwo\nthree\n"));
    QVERIFY(main()->lblEncoding->text().endsWith(QStringLiteral("LF")));
    item("mnuFileSave")->trigger();
    QCOMPARE(bytesOf(a), QByteArray("one\ntwo\nthree\n"));
    item("mnuFileLineEndsCrLf")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    // One Undo takes back all three replaced line ends and stops there, at the text as saved with
    // LF, without also undoing the earlier conversion.
    item("mnuEditUndo")->trigger();
    QCOMPARE(field()->Text(), QStringLiteral("one\ntwo\nthree\n"));
}

void TestTabs::saveAsksBeforeChangingUneditedBytes()
{
    // ED 40 and FA 5C are the same character in Windows-31J; a save writes FA 5C.
    const QByteArray bytes("<p>\xed\x40</p>\r\n", 11);
    const QString p = makeFile(QStringLiteral("sjis.htm"), bytes);
    editor().LoadApplication(p);
    editor().documents()->setEncodingChooser([](QWidget *, const QString &, Encoding, bool) {
        EncodingChoice c;
        c.ok = true;
        c.encoding = *Encoding::byName(QStringLiteral("windows-31j"));
        return c;
    });
    editor().documents()->ReopenWithEncoding();
    field()->SetSelStart(0);
    // The only edit is a space at the front. The character stored as ED 40 is untouched, but
    // writing the text out again would still change its bytes, and that is what the question is
    // about.
    type(QStringLiteral(" "));
    m_dialogs.answers << Dialogs::Answer::No;
    item("mnuFileSave")->trigger();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.messages().constFirst().contains(QStringLiteral("did not edit")));
    // No leaves the file exactly as it was and the document still marked unsaved, so the same save
    // can be tried again.
    QCOMPARE(bytesOf(p), bytes);
    QVERIFY(main()->text_is_changed);
    m_dialogs.answers << Dialogs::Answer::Yes;
    item("mnuFileSave")->trigger();
    // The length covers the added space, three bytes of opening tag, two of the character, four of
    // closing tag and CR LF: 12 in all, one more than the original.
    QCOMPARE(bytesOf(p), QByteArray(" <p>\xfa\x5c</p>\r\n", 12));
}

// Supplies main() and runs the private slots as tests. The generated .moc has to be included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTabs)
#include "test_tabs.moc"
