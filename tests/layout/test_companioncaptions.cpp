// Every caption of the companion programs' windows fits its box with the faces the windows
// were drawn for (fonts-wine's metric-compatible MS Sans Serif, Tahoma and Fixedsys), in
// English and under the Russian catalogue.
#include "captionfit.h"

#include "glyphbox/form1.h"
#include "leanpage/form1.h"
#include "snipforge/form1.h"
#include "stylewright/form1.h"
#include "swatchly/form1.h" // the picker and the wizard: the only windows outside a namespace
#include "swatchly/form2.h"
#include "common/classicfont.h"
#include "common/translation.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QPixmap>
#include <QtTest>

#include <memory>

class TestCompanionCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();

private:
    std::unique_ptr<QWidget> make(const QString &window);

    QTemporaryDir m_config;
    ScriptedDialogs m_dialogs;
};

void TestCompanionCaptions::initTestCase()
{
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
    classicfont::loadClassicFaces();
    if (!classicfont::classicFacesLoaded())
        QSKIP(qPrintable(QStringLiteral("the faces the windows were drawn for are missing from %1 "
                                        "(install fonts-wine); found: %2")
                             .arg(classicfont::wineFontFolder(), captionfit::resolvedFaces())));
}

void TestCompanionCaptions::cleanup()
{
    translation::uninstall();
}

std::unique_ptr<QWidget> TestCompanionCaptions::make(const QString &window)
{
    if (window == QLatin1String("swatchly picker"))
        return std::make_unique<Form1>(m_dialogs);
    if (window == QLatin1String("swatchly wizard"))
        return std::make_unique<Form2>(m_dialogs);
    if (window == QLatin1String("glyphbox"))
        return std::make_unique<glyphbox::Form1>();
    if (window == QLatin1String("stylewright"))
        return std::make_unique<stylewright::Form1>(m_dialogs, stylewright::screenFontFamilies());
    if (window == QLatin1String("snipforge")) {
        // The shipped snippets, so that the labels show what they show at a real start.
        const QString codes =
            QDir(qEnvironmentVariable("TAGLOOM_SOURCE_DIR")).filePath(QStringLiteral("data/codes"));
        return std::make_unique<snipforge::Form1>(codes);
    }
    if (window == QLatin1String("leanpage"))
        return std::make_unique<leanpage::Form1>(m_dialogs);
    return nullptr;
}

void TestCompanionCaptions::captionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("language"); // "en", or "ru" with the Russian catalogue
    QTest::addColumn<QString>("program");  // the catalogue's context
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("passedOver");
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        auto row = [&](const char *window, const char *program, const QStringList &passedOver) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(window), language)))
                << language << QString::fromLatin1(program) << QString::fromLatin1(window)
                << passedOver;
        };
        row("swatchly picker", "swatchly", {});
        row("swatchly wizard", "swatchly", {});
        row("glyphbox", "glyphbox", {});
        row("stylewright", "stylewright", {});
        // Label3 is the three-dot grip in the corner, drawn in a 9-pixel face whose line
        // (11 pixels) is taller than its 9-pixel box; its dots lie well inside the box.
        row("snipforge", "snipforge", {QStringLiteral("Label3")});
        row("leanpage", "leanpage", {});
    }
}

void TestCompanionCaptions::captionsFitTheirBoxes()
{
    QFETCH(QString, language);
    QFETCH(QString, program);
    QFETCH(QString, window);
    QFETCH(QStringList, passedOver);
    if (language == QLatin1String("ru")) {
        // Loaded before the window exists, as the programs do.
        QVERIFY(translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                        testenv::binDir() + QStringLiteral("/translations")));
    }
    m_dialogs.clear();
    std::unique_ptr<QWidget> w = make(window);
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(translation::isActive(), language == QLatin1String("ru"));
    QVERIFY2(captionfit::measuredCount(w.get()) > 0, "no captioned control found");
    const QStringList cut = captionfit::misfits(w.get(), passedOver);
    // Every control that does not fit, one a line, in the log and in the failure.
    for (const QString &c : cut)
        qWarning("does not fit: %s", qPrintable(c));
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 of %2 captions do not fit:\n  %3")
                                           .arg(cut.size())
                                           .arg(captionfit::measuredCount(w.get()))
                                           .arg(cut.join(QStringLiteral("\n  ")))));

    // Drawn at the screen's scale (QT_SCALE_FACTOR, which CTest sets to 1, 1.5 and 2) and
    // at 1.5 and 2 in any case, every caption's letters grow with the ratio.
    const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                          ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                          : 1.0;
    QCOMPARE(w.get()->devicePixelRatioF(), ratio);
    const QPixmap shot = w.get()->grab();
    QCOMPARE(shot.devicePixelRatio(), ratio);
    QCOMPARE(shot.width(), qRound(w.get()->width() * ratio));
    const QStringList small = captionfit::unscaledCaptions(w.get(), passedOver);
    for (const QString &c : small)
        qWarning("does not scale: %s", qPrintable(c));
    QVERIFY2(small.isEmpty(), qPrintable(QStringLiteral("%1 captions do not scale:\n  %2")
                                             .arg(small.size())
                                             .arg(small.join(QStringLiteral("\n  ")))));
}

QTEST_MAIN(TestCompanionCaptions)
#include "test_companioncaptions.moc"
