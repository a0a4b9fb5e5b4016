// The menu items, menus and tag buttons that the editor wires by control name: every name
// it asks for is there, every command item is wired, and a wrong name is never skipped
// silently.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "faults/faultsupport.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

QStringList g_critical;
QtMessageHandler g_previous = nullptr;

void recordCritical(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg)
        g_critical << message;
    g_previous(type, context, message);
}

// QObject::receivers is protected; a member pointer named through a subclass reaches it
// for any object.
struct SignalPeek : QObject {
    using QObject::receivers;
};

/** True when something besides the menus that show the item listens to its triggered():
 *  every menu listens to its own items. */
bool isWired(const QAction *action)
{
    // A switch may be wired to its toggling instead of its trigger.
    const int receivers = (action->*(&SignalPeek::receivers))(SIGNAL(triggered(bool)))
                        + (action->*(&SignalPeek::receivers))(SIGNAL(toggled(bool)));
    int menus = 0;
    for (QObject *o : action->associatedObjects())
        menus += qobject_cast<QMenu *>(o) ? 1 : 0;
    return receivers > menus;
}

} // namespace

class TestControlNames : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editorStartsWithEveryNamedControl();
    void everyCommandItemIsWired();
    void missingNameIsReported_data();
    void missingNameIsReported();
    void missingNameEndsAStrictRun();

private:
    frmMain *main() const { return m_editor->main(); }

    QTemporaryDir m_config;
    QByteArray m_strict;
};

void TestControlNames::initTestCase()
{
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
    m_strict = qgetenv("TAGLOOM_STRICT_NAMES");
}

void TestControlNames::init()
{
    // Reported rather than fatal here, so a missing name shows in the failure message.
    qunsetenv("TAGLOOM_STRICT_NAMES");
    g_critical.clear();
    g_previous = qInstallMessageHandler(recordCritical);
    QVERIFY(openFreshEditor());
}

void TestControlNames::cleanup()
{
    closeEditor();
    qInstallMessageHandler(g_previous);
    if (!m_strict.isNull())
        qputenv("TAGLOOM_STRICT_NAMES", m_strict);
}

void TestControlNames::editorStartsWithEveryNamedControl()
{
    m_editor->setScreenGeometry(QRect(0, 0, 1024, 768));
    m_editor->LoadApplication(QString());
    QVERIFY(main()->isVisible());
    QCOMPARE(g_critical, QStringList());
}

void TestControlNames::everyCommandItemIsWired()
{
    // Every item that runs a command, in the menu bar, the context menu and the tag
    // menus: a name left out of the wiring would leave it dead. Separators, submenus and
    // the disabled lines (the Help box, the tips) run nothing; Undo and Redo start disabled.
    QStringList dead;
    QStringList checked;
    for (QAction *a : main()->findChildren<QAction *>()) {
        if (a->isSeparator() || a->menu() || a->objectName().isEmpty())
            continue;
        const bool startsDisabled = a->objectName() == QLatin1String("mnuEditUndo")
                                 || a->objectName() == QLatin1String("mnuEditRedo");
        // (A hidden item reads as disabled: the empty recent item 0 is checked too.)
        if (!a->isEnabled() && a->isVisible() && !startsDisabled)
            continue;
        checked << a->objectName();
        if (!isWired(a))
            dead << a->objectName();
    }
    QCOMPARE(dead, QStringList());
    // Each kind of menu was looked at.
    for (const char *name : {"mnuFileNew", "mnuEditUndo", "mnuInsertQuot", "mnuToolsSnipforge",
                             "mnuFunctionsCaseRandom", "mnuPreviewQuick", "mnuHelpAbout",
                             "mnuPopUpTXTMAINSave", "mnuFileRecent0", "mnuPopUpFontTool"})
        QVERIFY2(checked.contains(QLatin1String(name)), name);
    QCOMPARE(g_critical, QStringList());
}

void TestControlNames::missingNameIsReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("menu-item") << "menu item"
                               << "mnuFileOpenn";
    QTest::newRow("menu") << "menu"
                          << "mnuFiles";
    QTest::newRow("tag-button") << "tag button"
                                << "cmdBB";
    // A control of another kind under the name does not count.
    QTest::newRow("button-as-menu-item") << "menu item"
                                         << "cmdB";
    QTest::newRow("menu-as-tag-button") << "tag button"
                                        << "mnuFile";
}

void TestControlNames::missingNameIsReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    const QString expected = QStringLiteral("frmMain has no %1 named \"%2\"").arg(kind, name);
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(expected));
    QObject *found = kind == QLatin1String("menu item")
                       ? static_cast<QObject *>(main()->requireMenuItem(name))
                   : kind == QLatin1String("menu")
                       ? static_cast<QObject *>(main()->requireMenu(name))
                       : static_cast<QObject *>(main()->requireTagButton(name));
    QVERIFY(!found);
    QCOMPARE(g_critical.size(), 1);
    // The plain queries, which may answer "none", stay quiet.
    main()->menuItem(name);
    main()->menu(name);
    main()->tagButton(name);
    QCOMPARE(g_critical.size(), 1);
}

void TestControlNames::missingNameEndsAStrictRun()
{
    // The child makes its own editor: this one's threads must not run while it forks.
    m_editor.reset();
    const faults::ChildResult r = faults::runInChild([this] {
        // The plain handlers: the test library's would report the end as its own failure.
        qInstallMessageHandler(nullptr);
        std::signal(SIGABRT, SIG_DFL);
        qputenv("TAGLOOM_STRICT_NAMES", "1");
        restart();
        frmMain *w = main();
        // Found names go on as before.
        if (!w->requireMenuItem(QStringLiteral("mnuFileOpen")))
            return QStringLiteral("mnuFileOpen not found");
        w->requireMenuItem(QStringLiteral("mnuFileOpenn"));
        return QStringLiteral("a missing name did not end the run");
    });
    QVERIFY(!r.ok);
    QCOMPARE(r.report, QStringLiteral("crashed with signal %1").arg(SIGABRT));
}

QTEST_MAIN(TestControlNames)
#include "test_controlnames.moc"
