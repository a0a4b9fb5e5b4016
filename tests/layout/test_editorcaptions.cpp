// Every caption of the editor's windows fits its box with the faces the windows were drawn
// for (fonts-wine's metric-compatible MS Sans Serif, Tahoma and Fixedsys).
#include "captionfit.h"

#include "builders/builders.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/classicfont.h"
#include "common/settingsstore.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestEditorCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();

private:
    QWidget *window(const QString &name) const;

    QTemporaryDir m_config;
    QTemporaryDir m_appDir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Editor> m_editor;
};

void TestEditorCaptions::initTestCase()
{
    QVERIFY(m_config.isValid() && m_appDir.isValid());
    testenv::isolateSettings(m_config);
    classicfont::loadClassicFaces();
    if (!classicfont::classicFacesLoaded())
        QSKIP(qPrintable(QStringLiteral("the faces the windows were drawn for are missing from %1 "
                                        "(install fonts-wine); found: %2")
                             .arg(classicfont::wineFontFolder(), captionfit::resolvedFaces())));
}

void TestEditorCaptions::init()
{
    m_dialogs.clear();
    m_settings = std::make_unique<SettingsStore>();
    m_editor = std::make_unique<Editor>(m_dialogs, *m_settings, m_appDir.path());
    m_editor->main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor->main()));
}

void TestEditorCaptions::cleanup()
{
    m_editor.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget *TestEditorCaptions::window(const QString &name) const
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->isWindow() && w->objectName() == name)
            return w;
    return nullptr;
}

void TestEditorCaptions::captionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("opener"); // the menu item that shows the window, if any
    QTest::addColumn<QString>("name");
    QTest::newRow("main window") << QString() << "frmMain";
    QTest::newRow("splash and About") << "mnuHelpAbout" << "frmSplashScreen";
    QTest::newRow("Find") << "mnuEditFind" << "frmFind";
    QTest::newRow("Find and Replace") << "mnuEditFindReplace" << "frmFindReplace";
    QTest::newRow("Preferences") << "mnuEditPreferences" << "frmPreferences";
    QTest::newRow("Font tool") << "mnuToolsFont" << "frmFontTool";
    QTest::newRow("Font tool's prompt") << "mnuToolsFont" << "frmFontToolEnterObject";
    QTest::newRow("DurAviri tool") << "mnuToolsDurAviri" << "frmDurAviriTool";
    QTest::newRow("DidaVevavu tool") << "mnuToolsDidaVevavu" << "frmDidaVevavuTool";
    QTest::newRow("RuzedAzerar tool") << "mnuToolsRuzedAzerar" << "frmRuzedAzerar";
}

void TestEditorCaptions::captionsFitTheirBoxes()
{
    QFETCH(QString, opener);
    QFETCH(QString, name);
    if (!opener.isEmpty()) {
        QAction *a = m_editor->main()->menuItem(opener);
        QVERIFY2(a, qPrintable(opener));
        a->trigger();
    }
    // The prompt is made by the Font tool when its CSS button asks for an object.
    if (name == QLatin1String("frmFontToolEnterObject"))
        m_editor->builders()->fontToolEnterObject();
    QWidget *w = window(name);
    QVERIFY2(w, qPrintable(name));
    QVERIFY2(captionfit::measuredCount(w) > 0, "no captioned control found");
    const QStringList cut = captionfit::misfits(w);
    // Every control that does not fit, one a line, in the log and in the failure.
    for (const QString &c : cut)
        qWarning("does not fit: %s", qPrintable(c));
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 of %2 captions do not fit:\n  %3")
                                           .arg(cut.size())
                                           .arg(captionfit::measuredCount(w))
                                           .arg(cut.join(QStringLiteral("\n  ")))));
}

QTEST_MAIN(TestEditorCaptions)
#include "test_editorcaptions.moc"
