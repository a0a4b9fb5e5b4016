// Every caption of the editor's windows fits its box with the faces the windows were drawn
// for (fonts-wine's metric-compatible MS Sans Serif, Tahoma and Fixedsys), in English and
// under the Russian catalogue.
#include "captionfit.h"

#include "builders/builders.h"
#include "documents/documents.h"
#include "documents/frmencoding.h"
#include "search/frmentityoptions.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/classicfont.h"
#include "common/settingsstore.h"
#include "common/translation.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QPixmap>
#include <QtTest>

#include <memory>

class TestEditorCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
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

void TestEditorCaptions::cleanup()
{
    m_editor.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    translation::uninstall();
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
    QTest::addColumn<QString>("language"); // "en", or "ru" with the Russian catalogue
    QTest::addColumn<QString>("opener");   // the menu item that shows the window, if any
    QTest::addColumn<QString>("name");
    const struct {
        const char *row;
        const char *opener;
        const char *name;
    } windows[] = {
        {"main window", "", "frmMain"},
        {"splash and About", "mnuHelpAbout", "frmSplashScreen"},
        {"Find", "mnuEditFind", "frmFind"},
        {"Find and Replace", "mnuEditFindReplace", "frmFindReplace"},
        {"Preferences", "mnuEditPreferences", "frmPreferences"},
        {"Font tool", "mnuToolsFont", "frmFontTool"},
        {"Font tool's prompt", "mnuToolsFont", "frmFontToolEnterObject"},
        {"DurAviri tool", "mnuToolsDurAviri", "frmDurAviriTool"},
        {"DidaVevavu tool", "mnuToolsDidaVevavu", "frmDidaVevavuTool"},
        {"RuzedAzerar tool", "mnuToolsRuzedAzerar", "frmRuzedAzerar"},
        {"Advanced Find", "mnuEditAdvancedFind", "frmAdvancedFind"},
        // The modal windows, made here as their commands make them and shown without
        // being run.
        {"entity options", "", "frmEntityOptions"},
        {"encoding chooser (Reopen)", "", "frmEncoding"},
        {"encoding chooser (Save)", "", "frmEncoding+UseForNew"},
    };
    for (const char *language : {"en", "ru"}) {
        for (const auto &w : windows) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(w.row),
                                                                  QString::fromLatin1(language))))
                << QString::fromLatin1(language) << QString::fromLatin1(w.opener)
                << QString::fromLatin1(w.name);
        }
    }
}

void TestEditorCaptions::captionsFitTheirBoxes()
{
    QFETCH(QString, language);
    QFETCH(QString, opener);
    QFETCH(QString, name);
    if (language == QLatin1String("ru")) {
        // Loaded before the windows exist, as the programs do.
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")),
                                        testenv::binDir() + QStringLiteral("/translations")));
    }
    m_dialogs.clear();
    m_settings = std::make_unique<SettingsStore>();
    m_editor = std::make_unique<Editor>(m_dialogs, *m_settings, m_appDir.path());
    m_editor->main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor->main()));
    QStringList passedOver;
    if (name == QLatin1String("frmEntityOptions")) {
        (new frmEntityOptions(m_editor->main(), htmlentities::EntityOptions()))->show();
    } else if (name.startsWith(QLatin1String("frmEncoding"))) {
        const bool save = name.endsWith(QLatin1String("+UseForNew"));
        name = QStringLiteral("frmEncoding");
        // Reopen never shows "Use for new documents": hidden, the layout gives it no box.
        if (!save)
            passedOver << QStringLiteral("chkUseForNew");
        (new frmEncoding(m_editor->main(),
                         save ? Documents::saveWithEncodingTitle() : Documents::reopenTitle(),
                         Encoding(), save))
            ->show();
    }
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
    // A window grown to its translated captions has taken its size once its layout ran.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(translation::isActive(), language == QLatin1String("ru"));
    QVERIFY2(captionfit::measuredCount(w) > 0, "no captioned control found");
    const QStringList cut = captionfit::misfits(w, passedOver);
    // Every control that does not fit, one a line, in the log and in the failure.
    for (const QString &c : cut)
        qWarning("does not fit: %s", qPrintable(c));
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 of %2 captions do not fit:\n  %3")
                                           .arg(cut.size())
                                           .arg(captionfit::measuredCount(w))
                                           .arg(cut.join(QStringLiteral("\n  ")))));

    // Drawn at the screen's scale (QT_SCALE_FACTOR, which CTest sets to 1, 1.5 and 2) and
    // at 1.5 and 2 in any case, every caption's letters grow with the ratio.
    const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                          ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                          : 1.0;
    QCOMPARE(w->devicePixelRatioF(), ratio);
    const QPixmap shot = w->grab();
    QCOMPARE(shot.devicePixelRatio(), ratio);
    QCOMPARE(shot.width(), qRound(w->width() * ratio));
    const QStringList small = captionfit::unscaledCaptions(w, passedOver);
    for (const QString &c : small)
        qWarning("does not scale: %s", qPrintable(c));
    QVERIFY2(small.isEmpty(), qPrintable(QStringLiteral("%1 captions do not scale:\n  %2")
                                             .arg(small.size())
                                             .arg(small.join(QStringLiteral("\n  ")))));
}

QTEST_MAIN(TestEditorCaptions)
#include "test_editorcaptions.moc"
