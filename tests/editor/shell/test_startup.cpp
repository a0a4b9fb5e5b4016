// Start-up: the screen test, the order of start-up, the splash window and the About box.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/frmsplashscreen.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Kind = ScriptedDialogs::Kind;

// Drives the editor's start-up through LoadApplication with a pretended screen size and scripted
// dialogs, then looks at the windows, the text field and the settings file it leaves behind. Every
// test, and every row of a table, gets an editor of its own from init and gives it up in cleanup.
// The settings are isolated once, before the first editor exists. The screen geometry has to be
// set before LoadApplication, because start-up decides by it whether to go on. Other tests take
// the splash window from the same editor and check its design and its answer to clicks, in part
// without running start-up at all.
class TestStartup : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lowScreenEndsWithMessageAndNothingStored_data();
    void lowScreenEndsWithMessageAndNothingStored();
    void highEnoughScreenStartsTheEditor_data();
    void highEnoughScreenStartsTheEditor();
    void emptyCommandLineOpensNothing();
    void commandLineWithBlanksIsOnePath();

    void splashWindowAsDesigned();
    void splashSitsAtAThirdOfTheScreen();
    void aboutShowsSplashWithoutLoadingLine();
    void clicksOnSplash_data();
    void clicksOnSplash();

private:
    QTemporaryDir m_config;
    // Worked out anew at each call, so it follows the isolation set up in initTestCase and isn't
    // fixed when the test object is built.
    QString storePath() const { return SettingsStore::filePath(QStringLiteral("Tagloom")); }
};

void TestStartup::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Must come before the first init, so that no editor is opened on settings that aren't
    // isolated.
    testenv::isolateSettings(m_config);
}

void TestStartup::init()
{
    QVERIFY(openFreshEditor());
}

void TestStartup::cleanup()
{
    closeEditor();
}

void TestStartup::lowScreenEndsWithMessageAndNothingStored_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("resolution");
    QTest::newRow("1024x576") << QSize(1024, 576) << QStringLiteral("1024*576.");
    QTest::newRow("800x480") << QSize(800, 480) << QStringLiteral("800*480.");
    // The width is twice what the message asks for, so the one missing pixel of height alone must
    // stop the start.
    QTest::newRow("one-pixel-short") << QSize(1600, 599) << QStringLiteral("1600*599.");
}

void TestStartup::lowScreenEndsWithMessageAndNothingStored()
{
    QFETCH(QSize, screen);
    QFETCH(QString, resolution);
    const QString doc = m_files->filePath(QStringLiteral("page.htm"));
    // The file really exists with text in it; the empty text field checked below therefore shows
    // that loading was never reached, not that it failed.
    QVERIFY(testenv::writeAll(doc, "<p>\r\n"));
    m_editor->setScreenGeometry(QRect(QPoint(0, 0), screen));
    m_editor->LoadApplication(doc);

    QVERIFY(m_editor->startupEnded());
    // Exactly one dialog: the message must neither be repeated nor followed by a second question.
    QCOMPARE(m_dialogs.asked.size(), 1);
    const ScriptedDialogs::Asked &a = m_dialogs.asked.first();
    QCOMPARE(a.kind, Kind::Message);
    QCOMPARE(a.text, QStringLiteral("Sorry. You need at least 800*600 monitor resolution to "
                                    "start the program.\r\nNow the resolution is ")
                         + resolution);
    QCOMPARE(a.title, QStringLiteral("Tagloom"));
    QCOMPARE(a.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(a.icon, Dialogs::Icon::None);
    // Nothing after the test ran: no settings, no document, no main window.
    QVERIFY(!m_editor->main()->isVisible());
    QVERIFY(m_editor->main()->txtMain->Text().isEmpty());
    // Holds only if no earlier case left a settings file behind, since a start that succeeds
    // writes one at this same path.
    QVERIFY(!QFile::exists(storePath()));
    QVERIFY(!m_editor->splash()->isVisible());
}

void TestStartup::highEnoughScreenStartsTheEditor_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("exactly-600-high") << QSize(800, 600);
    QTest::newRow("640-wide") << QSize(640, 600);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
}

void TestStartup::highEnoughScreenStartsTheEditor()
{
    QFETCH(QSize, screen);
    m_editor->setScreenGeometry(QRect(QPoint(0, 0), screen));
    m_editor->LoadApplication(QString());
    QVERIFY(!m_editor->startupEnded());
    QCOMPARE(m_dialogs.count(Kind::Message), 0);
    QVERIFY(m_editor->main()->isVisible());
    QVERIFY(!m_editor->splash()->isVisible());
    // isVisible would be false for any child of a hidden splash. isVisibleTo asks whether Label2
    // would show if the splash did, so this proves the loading line itself was switched off.
    QVERIFY(!m_editor->splash()->Label2->isVisibleTo(m_editor->splash()));
    // The settings were read and applied, which writes them.
    QVERIFY(QFile::exists(storePath()));
}

void TestStartup::emptyCommandLineOpensNothing()
{
    m_editor->LoadApplication(QString());
    QCOMPARE(m_editor->main()->txtMain->Text(), QString());
    // Start-up must not leave the untouched document marked as changed.
    QVERIFY(!m_editor->main()->text_is_changed);
    // The caption stands without a number, as no file was loaded.
    QCOMPARE(m_editor->main()->Label2->text(), QStringLiteral("File size:"));
    QCOMPARE(m_dialogs.asked.size(), 0);
}

void TestStartup::commandLineWithBlanksIsOnePath()
{
    // One single and one double blank: splitting the command line at blanks, or joining the parts
    // again with one blank, would miss this file.
    const QString doc = m_files->filePath(QStringLiteral("my page  two.htm"));
    QVERIFY(testenv::writeAll(doc, "<b>x</b>\r\n"));
    // The main window appears only after the document is in.
    QList<bool> mainVisibleAtLoad;
    connect(m_editor->main()->txtMain, &TextField::changed, this,
            [&] { mainVisibleAtLoad << m_editor->main()->isVisible(); });
    m_editor->LoadApplication(doc);
    // Without this check the next one would pass on an empty list, that is, if the signal had
    // never come.
    QVERIFY(!mainVisibleAtLoad.isEmpty());
    QVERIFY(!mainVisibleAtLoad.contains(true));
    QCOMPARE(m_editor->main()->txtMain->Text(), QStringLiteral("<b>x</b>\r\n"));
    QVERIFY(!m_editor->main()->text_is_changed);
    QVERIFY(m_editor->main()->isVisible());
}

void TestStartup::splashWindowAsDesigned()
{
    frmSplashScreen *s = m_editor->splash();
    QCOMPARE(s->objectName(), QStringLiteral("frmSplashScreen"));
    // The design is given in twips: 4680 / 15 = 312 pixels wide and 2355 / 15 = 157 high.
    QCOMPARE(s->size(), QSize(4680 / 15, 2355 / 15));
    const Qt::WindowFlags flags = s->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::FramelessWindowHint);
    QCOMPARE(s->windowType(), Qt::SplashScreen); // no task-bar entry
    QCOMPARE(s->palette().color(QPalette::Window), QColor(Qt::black));

    // One row of the design table: a label with the geometry, text colour, largest font size and
    // text expected of it.
    struct Want {
        QLabel *label;
        QRect rect;
        QColor color;
        qreal points;
        QString text;
    };
    const Want wants[] = {
        {s->Label1, QRect(8, 16, 297, 49), QColor(255, 255, 128), 27.75, QStringLiteral("TAGLOOM")},
        {s->Label2, QRect(16, 80, 281, 25), QColor(128, 255, 128), 12,
         QStringLiteral("is being loaded. Please wait...")},
        {s->Label3, QRect(136, 120, 153, 33), QColor(192, 255, 255), 9.75,
         QStringLiteral("Version: 1.2 build 111")},
        {s->Label4, QRect(136, 136, 169, 17), QColor(192, 255, 255), 9.75,
         QStringLiteral("Release date: 20.02.2003")},
    };
    for (const Want &w : wants) {
        QCOMPARE(w.label->geometry(), w.rect);
        QCOMPARE(w.label->text(), w.text);
        QCOMPARE(w.label->palette().color(QPalette::WindowText), w.color);
        QVERIFY(w.label->font().bold());
        // A wider stand-in face may be shrunk to fit, never enlarged.
        QVERIFY(w.label->font().pointSizeF() <= w.points);
        QVERIFY(w.label->font().pointSizeF() >= 7.0);
    }
    // families() gives the fonts asked for, not the ones found, so these checks hold on a machine
    // without them. value(0) yields an empty string for an empty list, which fails the comparison
    // instead of crashing.
    QCOMPARE(s->Label1->font().families().value(0), QStringLiteral("Courier New"));
    QCOMPARE(s->Label2->font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(s->Label3->font().families().value(0), QStringLiteral("Comic Sans MS"));
    QVERIFY(s->Label1->alignment() & Qt::AlignHCenter);
    QVERIFY(s->Label2->alignment() & Qt::AlignHCenter);
    // Label4 is opaque black over Label3's second line; the others are transparent.
    QVERIFY(s->Label4->autoFillBackground());
    QCOMPARE(s->Label4->palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(!s->Label1->autoFillBackground());
    QVERIFY(!s->Label3->autoFillBackground());
    // The captions fit their labels on one line.
    for (QLabel *l : {s->Label3, s->Label4})
        QVERIFY(QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->width());
}

void TestStartup::splashSitsAtAThirdOfTheScreen()
{
    m_editor->setScreenGeometry(QRect(0, 0, 900, 600));
    m_editor->LoadApplication(QString());
    // The top left corner lies at a third of each side, 900 / 3 and 600 / 3; the window isn't
    // centred. The height of 600 is just enough for start-up to go on.
    QCOMPARE(m_editor->splash()->pos(), QPoint(300, 200));
}

void TestStartup::aboutShowsSplashWithoutLoadingLine()
{
    m_editor->LoadApplication(QString());
    frmSplashScreen *s = m_editor->splash();
    QAction *about = m_editor->main()->menuItem(QStringLiteral("mnuHelpAbout"));
    QVERIFY(about);
    QCOMPARE(about->shortcut(), QKeySequence(Qt::Key_F1));
    // The second round shows that a splash hidden by a click can be brought back by the same menu
    // item, still without its loading line.
    for (int round = 0; round < 2; ++round) {
        about->trigger();
        QVERIFY(s->isVisible());
        QVERIFY(!s->Label2->isVisible());
        QVERIFY(s->Label1->isVisible());
        QVERIFY(s->Label3->isVisible());
        QVERIFY(s->Label4->isVisible());
        // Modeless: the main window stays usable.
        QVERIFY(!s->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        // (3, 3) lies left of and above every label, the nearest beginning at (8, 16), so the
        // click lands on the window itself.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(!s->isVisible());
    }
    // About did not run start-up again.
    QCOMPARE(m_dialogs.asked.size(), 0);
}

void TestStartup::clicksOnSplash_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("hides");
    QTest::newRow("background") << QString() << true;
    QTest::newRow("Label1") << QStringLiteral("Label1") << true;
    QTest::newRow("Label2") << QStringLiteral("Label2") << true;
    QTest::newRow("Label3") << QStringLiteral("Label3") << false;
    QTest::newRow("Label4") << QStringLiteral("Label4") << false;
}

// Shows the splash without LoadApplication, so Label2 is still visible and can be clicked. The
// label is looked up by object name, which therefore has to equal the name in the table.
void TestStartup::clicksOnSplash()
{
    QFETCH(QString, target);
    QFETCH(bool, hides);
    frmSplashScreen *s = m_editor->splash();
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QWidget *w = s;
    // Label1 ends at y 64, Label2 at x 296, and Label3 and Label4 begin below y 119, so no label
    // covers this point.
    QPoint at(300, 100); // background: right of Label2's line, below Label1
    if (!target.isEmpty()) {
        w = s->findChild<QLabel *>(target);
        QVERIFY(w);
        // A point of the label that no later label covers.
        at = QPoint(4, target == QLatin1String("Label3") ? 4 : w->height() / 2);
    }
    // Makes sure the point is what the row claims: bare background for the empty target, some
    // label otherwise. The middle of Label3 would be y 120 + 16 = 136, where Label4 already
    // begins; 4 pixels down gives 124, which is free.
    QCOMPARE(s->childAt(w->mapTo(s, at)) == nullptr, target.isEmpty());
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QCOMPARE(s->isVisible(), !hides);
    // Needed for the rows where the click leaves the splash open.
    s->hide();
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
