// The Russian interface: every window of every program, built as the programs build them,
// then translated as the programs do under LANG=ru_RU.UTF-8.
#include "builders/builders.h"
#include "builders/fontmodule.h"
#include "builders/frmfonttool.h"
#include "builders/mdlruzedazerar.h"
#include "documents/documents.h"
#include "documents/fileinfo.h"
#include "documents/frmencoding.h"
#include "search/advancedsearch.h"
#include "search/frmentityoptions.h"
#include "preview/launcher.h"
#include "resources/strings.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/frmsplashscreen.h"
#include "common/commandline.h"
#include "common/dialogs.h"
#include "common/fileidentity.h"
#include "common/recoveryjournal.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/textfile.h"
#include "common/translation.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include "glyphbox/form1.h"
#include "leanpage/form1.h"
#include "leanpage/linejoiner.h"
#include "quickpreview/frmquickpreview.h"
#include "snipforge/form1.h"
#include "stylewright/form1.h"
#include "swatchly/form1.h"
#include "swatchly/form2.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QTimer>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The compiled catalogues are read from here. initTestCase() looks for tagloom_ru.qm in it, so a
// build without catalogues fails once at the start with the folder's name.
QString catalogueDir()
{
    return testenv::binDir() + QStringLiteral("/translations");
}

/** Every window of one program, made as the program makes them (hidden ones included). */
class Program
{
public:
    // Makes and shows the windows in whatever language is installed at that moment. A test
    // therefore picks its case by calling installFor() before this constructor (Russian from the
    // start) or after it (English windows, translated later). The name selects one branch below,
    // and a name without a branch adds no windows of its own.
    explicit Program(const QString &name, const QString &appDir) : m_name(name)
    {
        if (name == QLatin1String("tagloom")) {
            m_editor = std::make_unique<Editor>(m_dialogs, m_settings, appDir);
            frmMain *main = m_editor->main();
            main->show();
            // These commands open the tool windows, which are not listed by hand but found by the
            // sweep over the top-level widgets further down. An item that the menu lacks is passed
            // over here, and its window is then missed by the windowTitles row that asks for it by
            // name.
            for (const char *item : {"mnuEditFind", "mnuEditFindReplace", "mnuEditPreferences",
                                     "mnuToolsFont", "mnuToolsDurAviri", "mnuToolsDidaVevavu",
                                     "mnuToolsRuzedAzerar", "mnuEditAdvancedFind"}) {
                if (QAction *a = main->menuItem(QString::fromLatin1(item)))
                    a->trigger();
            }
            m_editor->builders()->fontToolEnterObject()->show();
            // Windows listed by hand are not added again by the sweep below, which checks
            // m_windows first.
            m_windows << m_editor->splash();
            // The modal windows, made as their commands make them but not run (the main
            // window owns them): the entity options and the encoding chooser, both ways.
            m_windows << new frmEntityOptions(main, htmlentities::EntityOptions());
            // Listed ahead of the chooser for saving. window() returns the first match, so the
            // "encoding chooser" row of windowTitles reads the title for reopening.
            m_windows << new frmEncoding(main, Documents::reopenTitle(), Encoding(), false);
            m_windows << new frmEncoding(main, Documents::saveWithEncodingTitle(), Encoding(),
                                         true);
        } else if (name == QLatin1String("tagloom-quickpreview")) {
            own(new frmQuickPreviewWithFuckinIE(LoadResString(141)));
        } else if (name == QLatin1String("swatchly")) {
            auto *picker = new Form1(m_dialogs);
            own(picker);
            // Listed but not owned: the destructor deletes the picker and leaves the wizard to it.
            m_windows << picker->wizard();
        } else if (name == QLatin1String("glyphbox")) {
            own(new glyphbox::Form1);
        } else if (name == QLatin1String("stylewright")) {
            own(new stylewright::Form1(m_dialogs,
                                       {QStringLiteral("Arial"), QStringLiteral("Verdana")}));
        } else if (name == QLatin1String("snipforge")) {
            own(new snipforge::Form1(testenv::binDir() + QStringLiteral("/codes")));
        } else if (name == QLatin1String("leanpage")) {
            own(new leanpage::Form1(m_dialogs));
        }
        // Takes in the top-level widgets of the whole application, whoever made them. A window
        // left over from an earlier Program would be counted as this one's, which is why the
        // destructor clears up completely. Menus are top-level widgets too in Qt and are left out
        // here, as the tests reach them through their window.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!qobject_cast<QMenu *>(w) && !m_windows.contains(w)
                && w->objectName() != QLatin1String("qt_scrollarea_hcontainer"))
                m_windows << w;
        }
        // Drops entries that were null from the start. Those that turn null later, when their
        // window is deleted, are skipped by windows().
        m_windows.removeAll(nullptr);
    }

    // Leaves no window behind, because the next Program looks through all top-level widgets when
    // it collects its own. The editor goes first, then the companion windows made here, then
    // whatever was only marked for deletion.
    ~Program()
    {
        m_editor.reset();
        // These are plain pointers, so nothing else may delete an owned window before this point,
        // or it would be deleted twice.
        for (QWidget *w : std::as_const(m_owned))
            delete w;
        // deleteLater() normally waits for the event loop, which a test need not reach between two
        // programs. This carries out the waiting deletions at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /** The program's windows, the first one first. */
    QList<QWidget *> windows() const
    {
        // Built anew on each call, because a window can be deleted between two calls. Its QPointer
        // is null from then on and the entry is left out.
        QList<QWidget *> list;
        for (const QPointer<QWidget> &w : m_windows) {
            if (w)
                list << w;
        }
        return list;
    }

    // Returns the first window with that object name, or null. Several programs call their main
    // window "Form1", which causes no mix-up because a Program holds the windows of one program at
    // a time.
    QWidget *window(const QString &objectName) const
    {
        for (QWidget *w : windows()) {
            if (w->objectName() == objectName)
                return w;
        }
        return nullptr;
    }

    // Null for the companion programs, like editor() below: only the "tagloom" branch makes an
    // Editor.
    frmMain *main() const { return m_editor ? m_editor->main() : nullptr; }
    Editor *editor() const { return m_editor.get(); }
    QString name() const { return m_name; }

private:
    // Lists the window twice on purpose: m_windows is what the tests look at, m_owned is what the
    // destructor deletes.
    void own(QWidget *w)
    {
        m_owned << w;
        m_windows << w;
        w->show();
    }

    QString m_name;
    // The dialogs and the settings are handed to the editor, so they stand before m_editor and are
    // destroyed after it.
    ScriptedDialogs m_dialogs;
    SettingsStore m_settings;
    std::unique_ptr<Editor> m_editor;
    // QPointer, because some of these windows belong to the editor or to another window and can go
    // away while they are listed here.
    QList<QPointer<QWidget>> m_windows;
    QList<QWidget *> m_owned;
};

/** Runs act on the next modal dialog once it is up; rejects whatever is still up after
 *  it, or after a few seconds, so a failing test ends instead of blocking. */
void whenModal(const std::function<void(QWidget *)> &act)
{
    // Call this before opening the dialog: a modal dialog blocks its caller, and the timer then
    // ticks inside the dialog's own event loop. The application is the parent, so a timer that has
    // not fired yet is still freed at exit.
    auto *timer = new QTimer(qApp);
    // Shared, because the lambda goes on using the clock after this function has returned.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(20);
    // The function object is copied into the lambda, but variables it holds by reference are not.
    // They must live until the timer fires, which holds for a caller that is blocked in the dialog
    // meanwhile.
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, started, act] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool up = modal && modal->isVisible();
        // Looks again every 20 ms until a visible modal window is there. After 5000 ms it goes on
        // without one, so the timer does not run for ever.
        if (!up && started->elapsed() < 5000)
            return;
        // Stopped before act runs, since act may process events and a further tick would run it a
        // second time.
        timer->stop();
        timer->deleteLater();
        if (up)
            act(modal);
        // This also covers an act that returned early on a failed check without closing its
        // dialog: the dialog is rejected and the blocked call returns.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
    });
    timer->start();
}

// Each name serves twice: as the catalogue name for installFor() and as the branch taken in
// Program's constructor. A new program needs both.
const QStringList kPrograms = {
    QStringLiteral("tagloom"),  QStringLiteral("tagloom-quickpreview"), QStringLiteral("swatchly"),
    QStringLiteral("glyphbox"), QStringLiteral("stylewright"),          QStringLiteral("snipforge"),
    QStringLiteral("leanpage")};

/** The access key of a caption ('&' before a letter; "&&" is a plain ampersand). */
QChar accessKey(const QString &text)
{
    // The bound i + 1 < size means that an ampersand at the very end gives no key. Lower case
    // makes "&File" and "&find" count as the same key, f.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (text.at(i + 1) == QLatin1Char('&')) {
                // Steps onto the second ampersand, and the loop then moves past it. In "A && &B"
                // the pair is skipped and the result is b.
                ++i;
                continue;
            }
            return text.at(i + 1).toLower();
        }
    }
    return QChar();
}

/** Captions sharing an access key among texts; empty when all keys differ. */
QStringList clashes(const QStringList &texts)
{
    // Holds the first caption seen for each key. A later one is reported against that first
    // caption and not stored, so three captions on one key give two entries, both naming the
    // first.
    QHash<QChar, QString> seen;
    QStringList out;
    for (const QString &t : texts) {
        const QChar k = accessKey(t);
        // Captions without a key cannot clash. Without this they would all meet under the null
        // character.
        if (k.isNull())
            continue;
        if (seen.contains(k))
            out << QStringLiteral("\"%1\" and \"%2\"").arg(seen.value(k), t);
        else
            seen.insert(k, t);
    }
    return out;
}

// Leaves out separators but keeps hidden and disabled items, so a key clash with an item that is
// not showing at the moment is found as well.
QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions) {
        if (!a->isSeparator())
            texts << a->text();
    }
    return texts;
}

} // namespace

// The order of installFor() and Program in each test is part of what is tested. Windows built
// first hold their English captions, which are the keys for looking up the Russian. Windows built
// afterwards come up in the language that is installed.
class TestRussian : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to come before the first Program, which holds a SettingsStore.
        testenv::isolateSettings(m_config);
        QVERIFY2(QFileInfo::exists(catalogueDir() + QStringLiteral("/tagloom_ru.qm")),
                 qPrintable(catalogueDir()));
    }

    // Runs after each test function and data row, failed ones included, so a catalogue left by a
    // row that stopped halfway does not turn the next row Russian.
    void cleanup() { translation::uninstall(); }

    void loadsForRussianOnly_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("ru_RU") << "ru_RU" << true;
        QTest::newRow("ru") << "ru" << true;
        // The language decides and not the country: Russian in Ukraine loads the catalogue, while
        // Ukrainian in the same country (uk_UA below) does not.
        QTest::newRow("ru_UA") << "ru_UA" << true;
        QTest::newRow("en_US") << "en_US" << false;
        QTest::newRow("en_GB") << "en_GB" << false;
        QTest::newRow("C") << "C" << false;
        QTest::newRow("uk_UA") << "uk_UA" << false;
        QTest::newRow("de_DE") << "de_DE" << false;
    }

    void loadsForRussianOnly()
    {
        QFETCH(QString, locale);
        QFETCH(bool, loaded);
        // The return value, isActive() and an actual text are checked separately, as each of them
        // could be wrong while the others hold.
        QCOMPARE(translation::installFor(*qApp, QStringLiteral("tagloom"), QLocale(locale),
                                         catalogueDir()),
                 loaded);
        QCOMPARE(translation::isActive(), loaded);
        // With nothing loaded, translate() hands the text back unchanged. Other tests use this to
        // tell whether a text has a translation.
        QCOMPARE(translation::translate(QStringLiteral("&File")),
                 loaded ? QStringLiteral("&Файл") : QStringLiteral("&File"));
        // Qt's own dialogs come with it: the buttons of a message box.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 loaded ? QStringLiteral("Отмена") : QStringLiteral("Cancel"));
    }

    void windowTitles_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        // The same text in both columns means that the title must come through untouched. Such a
        // row cannot show by itself that Russian was on, so windowTitles() also checks what
        // installFor() returns.
        QTest::newRow("main") << "tagloom"
                              << "frmMain"
                              << "Tagloom"
                              << "Tagloom";
        QTest::newRow("find") << "tagloom"
                              << "frmFind"
                              << "Find"
                              << "Поиск";
        QTest::newRow("find and replace") << "tagloom"
                                          << "frmFindReplace"
                                          << "Find & Replace"
                                          << "Поиск и замена";
        QTest::newRow("preferences") << "tagloom"
                                     << "frmPreferences"
                                     << "Preferences"
                                     << "Настройки";
        QTest::newRow("font tool") << "tagloom"
                                   << "frmFontTool"
                                   << "Font Master"
                                   << "Мастер шрифта";
        QTest::newRow("font prompt") << "tagloom"
                                     << "frmFontToolEnterObject"
                                     << "Please enter a CSS object"
                                     << "Введите объект CSS";
        QTest::newRow("image tool") << "tagloom"
                                    << "frmDurAviriTool"
                                    << "Add Image Tool"
                                    << "Вставка рисунка";
        QTest::newRow("meta tool") << "tagloom"
                                   << "frmDidaVevavuTool"
                                   << "DidaVevavu Tool"
                                   << "Мастер DidaVevavu";
        QTest::newRow("table tool") << "tagloom"
                                    << "frmRuzedAzerar"
                                    << "RuzedAzerar"
                                    << "RuzedAzerar";
        QTest::newRow("advanced find") << "tagloom"
                                       << "frmAdvancedFind"
                                       << "Advanced Find & Replace"
                                       << "Расширенный поиск и замена";
        QTest::newRow("entity options") << "tagloom"
                                        << "frmEntityOptions"
                                        << "Characters to Entities"
                                        << "Символы в сущности";
        QTest::newRow("encoding chooser") << "tagloom"
                                          << "frmEncoding"
                                          << "Reopen with Encoding"
                                          << "Открыть в кодировке";
        QTest::newRow("quick preview") << "tagloom-quickpreview"
                                       << "frmQuickPreviewWithFuckinIE"
                                       << "Quick Preview"
                                       << "Быстрый просмотр";
        QTest::newRow("swatchly") << "swatchly"
                                  << "Form1"
                                  << "Swatchly"
                                  << "Swatchly";
        QTest::newRow("colour wizard") << "swatchly"
                                       << "Form2"
                                       << "Color Wizard"
                                       << "Мастер цветов";
        QTest::newRow("glyphbox") << "glyphbox"
                                  << "Form1"
                                  << "Glyphbox"
                                  << "Glyphbox";
        QTest::newRow("stylewright") << "stylewright"
                                     << "Form1"
                                     << "Stylewright"
                                     << "Stylewright";
        QTest::newRow("snipforge") << "snipforge"
                                   << "Form1"
                                   << "Snipforge"
                                   << "Snipforge";
        QTest::newRow("leanpage") << "leanpage"
                                  << "Form1"
                                  << "Leanpage"
                                  << "Leanpage";
    }

    void windowTitles()
    {
        QFETCH(QString, program);
        QFETCH(QString, window);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        {
            // English: nothing is loaded, the designed title stays.
            QVERIFY(!translation::installFor(*qApp, program, QLocale(QStringLiteral("en_US")),
                                             catalogueDir()));
            // Ends with this block, so the English windows are gone before the Russian program is
            // built and its sweep cannot pick them up.
            Program p(program, m_appDir.path());
            QWidget *w = p.window(window);
            QVERIFY2(w, qPrintable(window));
            QCOMPARE(w->windowTitle(), english);
        }
        {
            // Russian, loaded before the windows exist, as the programs do.
            QVERIFY(translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                            catalogueDir()));
            Program p(program, m_appDir.path());
            QWidget *w = p.window(window);
            QVERIFY2(w, qPrintable(window));
            // The constructor leaves some windows hidden, the encoding chooser among them. They
            // are shown first because the title is checked as it stands on the screen.
            w->show();
            QCOMPARE(w->windowTitle(), russian);
        }
    }

    void everyCaptionIsTranslated_data()
    {
        // One row for each program. The two access key tests below borrow this table.
        QTest::addColumn<QString>("program");
        for (const QString &p : kPrograms)
            QTest::newRow(qPrintable(p)) << p;
    }

    /** Keeps the catalogue complete as windows change: a caption that a window shows and
     *  the catalogue lacks fails here, named. */
    void everyCaptionIsTranslated()
    {
        QFETCH(QString, program);
        // Built before the catalogue is installed, so that captions() returns the English texts,
        // which are the lookup keys.
        Program p(program, m_appDir.path());
        QStringList english;
        for (QWidget *w : p.windows())
            english << translation::captions(w);
        // Without any captions the loops below would have nothing to check and the test would pass
        // for no reason.
        QVERIFY(!english.isEmpty());
        QVERIFY(translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                        catalogueDir()));
        QStringList missing;
        for (const QString &c : std::as_const(english)) {
            // A caption used in several windows is reported once.
            if (!translation::hasTranslation(c) && !missing.contains(c))
                missing << c;
        }
        // Stands before the check on purpose: with the variable set, the full list of captions is
        // printed even when some are missing and the test stops right after.
        if (qEnvironmentVariableIsSet("TAGLOOM_DUMP_CAPTIONS")) {
            for (const QString &c : std::as_const(english))
                qInfo().noquote() << "CAPTION" << program << c;
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("no Russian for: \"")
                            + missing.join(QStringLiteral("\", \"")) + QLatin1Char('"')));
        // Once translated, a window shows no English caption of its own.
        for (QWidget *w : p.windows()) {
            // Called by hand because these windows were built and shown while no catalogue was
            // loaded.
            translation::translateWindow(w);
            const QStringList after = translation::captions(w);
            for (const QString &c : after) {
                // A caption that still translates into something else is an English one left
                // behind. Russian text is no key of the catalogue and comes back as it is, and so
                // does a text that reads the same in both languages.
                if (translation::translate(c) != c)
                    QFAIL(qPrintable(
                        QStringLiteral("%1 still shows \"%2\"").arg(w->objectName(), c)));
            }
        }
    }

    void accessKeysDoNotClash_data() { everyCaptionIsTranslated_data(); }

    void accessKeysDoNotClash()
    {
        QFETCH(QString, program);
        // The catalogue goes in before the windows are made. translateWindow() is then called as
        // well, which also covers the windows that are still hidden.
        QVERIFY(translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                        catalogueDir()));
        Program p(program, m_appDir.path());
        QStringList problems;
        for (QWidget *w : p.windows()) {
            translation::translateWindow(w);
            // Each menu, the menu bar's titles among them.
            QList<QList<QAction *>> menus;
            // The titles in the menu bar form a group of their own, next to one group for each
            // menu. The same key in two different menus is no clash, as only one of them is open
            // for the key press.
            for (QMenuBar *bar : w->findChildren<QMenuBar *>())
                menus << bar->actions();
            // findChildren() goes down through all levels, so submenus are included. Each menu
            // gets its own translateWindow() call, being a separate top-level widget to Qt.
            for (QMenu *m : w->findChildren<QMenu *>()) {
                translation::translateWindow(m);
                menus << m->actions();
            }
            for (const QList<QAction *> &menu : std::as_const(menus))
                problems << clashes(actionTexts(menu));
            // The buttons and labels of the window itself.
            QStringList captions;
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
                // findChildren() also enters windows that have w as parent, such as the entity
                // options under the main window. Their buttons work in another window and would
                // give false clashes here.
                if (b->window() == w)
                    captions << b->text();
            }
            for (QLabel *l : w->findChildren<QLabel *>()) {
                // The key of a label moves the focus to its buddy, so a label without one has no
                // working key to compare.
                if (l->window() == w && l->buddy())
                    captions << l->text();
            }
            // Buttons and labelled fields share one group, because their keys are live at the same
            // time in the window.
            problems << clashes(captions);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    /** A caption with an access key keeps one in Russian, and one without gets none. */
    void accessKeysAreKept_data() { everyCaptionIsTranslated_data(); }

    void accessKeysAreKept()
    {
        QFETCH(QString, program);
        // English windows first, catalogue afterwards: the captions collected here are the keys
        // looked up below.
        Program p(program, m_appDir.path());
        QStringList english;
        QSet<QString> titles; // a window title has no access key: "&" is shown as it is
        for (QWidget *w : p.windows()) {
            english << translation::captions(w);
            titles.insert(w->windowTitle());
        }
        QVERIFY(translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                        catalogueDir()));
        for (const QString &c : std::as_const(english)) {
            // As a title, "Find & Replace" would give accessKey() a space for a key, while its
            // Russian form "Поиск и замена" gives none, and the comparison would fail. The match
            // is by text, so a button or menu item that reads exactly like a title is skipped too.
            if (titles.contains(c))
                continue;
            const QString ru = translation::translate(c);
            // Compares whether there is a key and not which one, since the Russian caption marks a
            // letter of its own.
            QVERIFY2(accessKey(c).isNull() == accessKey(ru).isNull(),
                     qPrintable(QStringLiteral("\"%1\" -> \"%2\"").arg(c, ru)));
        }
    }

    /** What goes into the document is the same bytes under the Russian interface. */
    void insertedTextsUnchanged_data()
    {
        // A command is one of three kinds: a tag button, a menu item that inserts straight away,
        // or the name of a builder window. The test tells them apart by trying each in turn.
        QTest::addColumn<QString>("command");
        QTest::newRow("tag button <b>") << "cmdB";
        QTest::newRow("tag button <strike>") << "cmdSTRIKE";
        QTest::newRow("HTML template") << "mnuInsertHTMLTemplate";
        QTest::newRow("&quot;") << "mnuInsertQuot";
        QTest::newRow("&ndash;") << "mnuInsertNdash";
        QTest::newRow("table builder") << "frmRuzedAzerar";
        QTest::newRow("image builder") << "frmDurAviriTool";
        QTest::newRow("meta builder") << "frmDidaVevavuTool";
    }

    void insertedTextsUnchanged()
    {
        QFETCH(QString, command);
        // Plays one command in a new program and returns the resulting text of the editor. Only
        // the language differs between the two calls, and the catalogue is removed at the end of
        // each.
        auto run = [&](bool russian) {
            if (russian)
                translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir());
            Program p(QStringLiteral("tagloom"), m_appDir.path());
            frmMain *main = p.main();
            // A selected word gives the command something to work on, and a result that still
            // reads "word" shows that the command did nothing.
            main->txtMain->SetText(QStringLiteral("word"));
            main->txtMain->SetSelStart(0);
            main->txtMain->SetSelLength(4);
            // Maps the window name used in the table to the menu item that opens that window.
            const QHash<QString, QString> tools = {
                {QStringLiteral("frmRuzedAzerar"), QStringLiteral("mnuToolsRuzedAzerar")},
                {QStringLiteral("frmDurAviriTool"), QStringLiteral("mnuToolsDurAviri")},
                {QStringLiteral("frmDidaVevavuTool"), QStringLiteral("mnuToolsDidaVevavu")}};
            if (tools.contains(command)) {
                // A builder: opened from its menu item, its fields as they come, then its
                // insert button (the one whose caption the catalogue has as "Insert...").
                main->menuItem(tools.value(command))->trigger();
                QWidget *tool = nullptr;
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (w->objectName() == command && w->isVisible())
                        tool = w;
                }
                // Returns a marker text, since the QtTest checks leave with a plain return, which
                // does not fit a lambda that returns a string. The caller looks for the marker.
                // The catalogue stays installed on this way out, and cleanup() removes it.
                if (!tool)
                    return QStringLiteral("no window %1").arg(command);
                // Only empty fields are filled, with the same "x" in both runs. Preset values
                // stay, so a preset that was translated by mistake would end up in the document
                // and make the two results differ.
                for (QLineEdit *e : tool->findChildren<QLineEdit *>()) {
                    if (e->text().isEmpty())
                        e->setText(QStringLiteral("x"));
                }
                // The button is found by its caption, which depends on the language, so the list
                // has the English and the Russian forms side by side. A reworded caption has to be
                // added here, or no button is pressed and the English run fails the check on
                // "word".
                for (QPushButton *b : tool->findChildren<QPushButton *>()) {
                    const QString caption = b->text();
                    if (caption.startsWith(QStringLiteral("&Insert tag"))
                        || caption.startsWith(QStringLiteral("&Вставить"))
                        || caption.startsWith(QStringLiteral("Insert tag"))
                        || caption == QStringLiteral("Вставить и закрыть")
                        || caption == QStringLiteral("Insert")
                        || caption == QStringLiteral("Вставить")) {
                        b->click();
                        // One press is enough, and the click may close the window whose buttons
                        // are being walked through.
                        break;
                    }
                }
            } else if (QPushButton *b = main->tagButton(command)) {
                b->click();
            } else if (QAction *a = main->menuItem(command)) {
                a->trigger();
            }
            QString text = main->txtMain->Text();
            translation::uninstall();
            return text;
        };
        const QString english = run(false);
        // Two runs that both did nothing would compare equal, so the English result has to prove
        // first that the command inserted something.
        QVERIFY2(english != QStringLiteral("word")
                     && !english.startsWith(QStringLiteral("no window")),
                 qPrintable(english));
        // Each command in the table inserts a tag or an entity, so one of these two characters
        // must be there.
        QVERIFY2(english.contains(QLatin1Char('<')) || english.contains(QLatin1Char('&')),
                 qPrintable(english));
        QCOMPARE(run(true).toUtf8(), english.toUtf8());
    }

    /** What the companions put on the clipboard or into a file is the same under Russian. */
    void companionOutputUnchanged_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("stylewright rule") << "stylewright";
        QTest::newRow("swatchly page") << "swatchly";
    }

    // The same pattern as insertedTextsUnchanged(): one run without a catalogue as the reference,
    // one in Russian, and the bytes compared.
    void companionOutputUnchanged()
    {
        QFETCH(QString, program);
        auto run = [&](bool russian) {
            if (russian)
                translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                        catalogueDir());
            Program p(program, m_appDir.path());
            QString out;
            if (program == QLatin1String("stylewright")) {
                auto *form = qobject_cast<stylewright::Form1 *>(p.window(QStringLiteral("Form1")));
                // With all boxes ticked and all fields filled, as many parts of the rule as
                // possible reach the output, so a translated word in any of them would show.
                for (QCheckBox *c : form->findChildren<QCheckBox *>())
                    c->setChecked(true);
                for (QLineEdit *e : form->findChildren<QLineEdit *>())
                    e->setText(QStringLiteral("p"));
                form->findChild<QPushButton *>(QStringLiteral("Command5"))->click();
                out = form->txtMainText();
            } else {
                // The wizard is in the window list although its picker was the window opened,
                // because Program's constructor adds it. Its page is read with the start colours
                // and an empty title.
                auto *wizard = qobject_cast<Form2 *>(p.window(QStringLiteral("Form2")));
                out = wizard->pageText();
            }
            translation::uninstall();
            return out;
        };
        const QString english = run(false);
        QVERIFY(!english.isEmpty());
        QCOMPARE(run(true).toUtf8(), english.toUtf8());
    }

    /** The About box's version and date lines, longer in Russian, still fit one line each:
     *  the build number is not pushed onto a hidden second line. */
    void aboutLinesFitOneLine()
    {
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        // Made on its own without a Program, as only the labels of this one window matter here.
        frmSplashScreen splash;
        splash.show();
        // The labels are measured once the window is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        for (QLabel *label : {splash.Label3, splash.Label4}) {
            // Makes sure that these are the right lines before measuring them: one begins with the
            // Russian word for version, the other carries the date.
            QVERIFY2(label->text().startsWith(QStringLiteral("Версия"))
                         || label->text().contains(QStringLiteral("20.02.2003")),
                     qPrintable(label->text()));
            // The width of the whole text on a single line must not exceed the label, otherwise
            // the end would wrap or be cut off.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        }
        QVERIFY(splash.Label3->text().endsWith(QStringLiteral("111")));
    }

    /** The tag captions, the entity items and the markup combo entries stay as they are. */
    void markupCaptionsUnchanged()
    {
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        Program p(QStringLiteral("tagloom"), m_appDir.path());
        frmMain *main = p.main();
        QCOMPARE(main->tagButton(QStringLiteral("cmdB"))->text(), QStringLiteral("<b>"));
        QCOMPARE(main->tagButton(QStringLiteral("cmdSTRIKE"))->text(), QStringLiteral("<strike>"));
        // In a menu a doubled ampersand stands for a plain one, so the user sees &quot; and the q
        // does not become an access key.
        QCOMPARE(main->menuItem(QStringLiteral("mnuInsertQuot"))->text(),
                 QStringLiteral("&&quot;"));
        // An ordinary item must be Russian at the same time. Without this check the test would
        // also pass with a catalogue that does nothing.
        QCOMPARE(main->menuItem(QStringLiteral("mnuFileOpen"))->text(),
                 QStringLiteral("&Открыть..."));
        for (QWidget *w : p.windows()) {
            for (QComboBox *box : w->findChildren<QComboBox *>()) {
                for (int i = 0; i < box->count(); ++i) {
                    const QString item = box->itemText(i);
                    // A single Cyrillic letter in any entry of any combo box fails, and the
                    // message names the box and the entry.
                    QVERIFY2(!item.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))),
                             qPrintable(box->objectName() + QLatin1Char(' ') + item));
                }
            }
        }
    }

    /** The designed message texts (the numbered table and the ones in the code) have a
     *  Russian text; QtDialogs shows it, the callers keep the English. */
    void messageTextsAreTranslated_data()
    {
        // Where a function or constant supplies the message, the row calls it instead of repeating
        // the words, so a reworded message is looked up in its new form and fails here until the
        // catalogue follows. Rows are filled while no catalogue is installed, so they hold the
        // English texts.
        QTest::addColumn<QString>("text");
        QTest::newRow("103") << LoadResString(103);
        QTest::newRow("133") << LoadResString(133);
        QTest::newRow("30004") << LoadResString(30004);
        QTest::newRow("save prompt") << Documents::savePromptText();
        QTest::newRow("save prompt title") << Documents::savePromptTitle();
        QTest::newRow("not a text file") << Documents::notTextFileMessage();
        QTest::newRow("save failed on close") << frmMain::saveFailedOnCloseText();
        QTest::newRow("file info error") << fileinfo::errorMessage();
        QTest::newRow("rude word") << fontmodule::rudeWordMessage();
        QTest::newRow("font tip") << fontmodule::tipMessage();
        QTest::newRow("table count") << ruzedazerar::countMessage();
        QTest::newRow("leanpage warning") << leanpage::kPreWarning;
        QTest::newRow("leanpage warning title") << leanpage::kPreWarningTitle;
        QTest::newRow("close question") << QStringLiteral("Save document?");
        QTest::newRow("close title") << QStringLiteral("Document Not Saved");
        QTest::newRow("tip title") << QStringLiteral("Tip");
        // Rows with numbers stand for message patterns: the number is only a sample, and the test
        // checks that it comes through.
        QTest::newRow("file size") << QStringLiteral("File size: 1234 bytes.");
        QTest::newRow("reload question") << QString::fromUtf8(recovery::kReloadQuestion);
        QTest::newRow("overwrite question") << QString::fromUtf8(kChangedOnDiskQuestion);
        QTest::newRow("highlighting off")
            << QStringLiteral("Syntax highlighting is off for texts over 8 MB.");
        QTest::newRow("caret tool tip") << QStringLiteral("Line 12, column 5");
        QTest::newRow("caret tool tip, selection")
            << QStringLiteral("Line 12, column 5, 30 characters selected");
        QTest::newRow("replaced") << QStringLiteral("17 replaced");
        QTest::newRow("replaced, no more") << QStringLiteral("1 replaced; no further match");
        QTest::newRow("not found") << QStringLiteral("not found");
        QTest::newRow("wrapped") << QStringLiteral("Passed the end; went on from the top");
        QTest::newRow("wrapped up") << QStringLiteral("Passed the top; went on from the end");
        QTest::newRow("nothing to find")
            << QStringLiteral("Nothing to find: the search text is empty");
        QTest::newRow("no scope") << QStringLiteral("Select the text to search in first");
    }

    void messageTextsAreTranslated()
    {
        QFETCH(QString, text);
        QVERIFY(!text.isEmpty());
        // Still without a catalogue, the text must come back unchanged. This also shows that no
        // Russian is left over from the row before.
        QCOMPARE(translation::translate(text), text);
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        QVERIFY2(translation::hasTranslation(text), qPrintable(text));
        const QString ru = translation::translate(text);
        // A catalogue entry that merely repeats the English would satisfy hasTranslation(), so the
        // result must differ and contain Cyrillic letters.
        QVERIFY(ru != text);
        QVERIFY2(ru.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(ru));
        // Numbers in the text come through as they were.
        const QRegularExpression digits(QStringLiteral("\\d+"));
        QStringList a, b;
        for (auto it = digits.globalMatch(text); it.hasNext();)
            a << it.next().captured();
        for (auto it = digits.globalMatch(ru); it.hasNext();)
            b << it.next().captured();
        QCOMPARE(b, a);
    }

    /** Messages that quote a file, a character or a reason: the pattern is translated, the
     *  quoted parts come through as they are (a known reason in Russian, a path never). */
    void quotedMessages_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        const QString dir = m_appDir.path();
        // The reason comes from the C library, in its own language.
        const QString folder = commandline::unreadableMessage(dir);
        // The reason is the part after the last ": " of the English message. Taking it from there
        // keeps the expected text right whatever wording the system uses.
        QTest::newRow("folder") << folder
                                << QStringLiteral("Не удаётся открыть файл %1: %2")
                                       .arg(dir, folder.section(QStringLiteral(": "), -1));
        // The path ends in a word that could also be a caption. It must stay as it is, while the
        // reason after the colon is a known text and becomes Russian.
        QTest::newRow("path named like a caption")
            << QStringLiteral("The file /tmp/Open cannot be opened: Not a regular file.")
            << QStringLiteral("Не удаётся открыть файл /tmp/Open: Это не обычный файл.");
        QTest::newRow("launcher") << Launcher::failureMessage(
            QStringLiteral("The program could not be started"))
                                  << QStringLiteral(
                                         "Ошибка: Не удалось запустить программу\r\n"
                                         "Нужная программа должна лежать в одной папке с Tagloom");
        // The spaces, brackets and digit in the path must not upset the matching of the pattern,
        // and the line break inside the message has to survive.
        QTest::newRow("replace question")
            << QStringLiteral("/home/u/a (1).htm already exists.\nDo you want to replace it?")
            << QStringLiteral("/home/u/a (1).htm уже существует.\nЗаменить его?");
        // Three parts are carried over here: the character, its code and the name of the code
        // page. Only the quotation marks around the character change to the Russian style.
        QTest::newRow("unencodable")
            << QStringLiteral("The document was not saved: the character \"€\" (U+20AC) cannot be "
                              "written in the KOI8-R code page. Replace it and save again.")
            << QStringLiteral("Документ не сохранён: символ «€» (U+20AC) нельзя записать в "
                              "кодировке KOI8-R. Замените его и сохраните снова.");
        // The new messages: the path, the date and the system's reason come through as they are.
        const QDateTime written(QDate(2026, 3, 4), QTime(10, 5));
        // Has to use the same format as restoreQuestion(), or the expected date would not match
        // the one in the message.
        const QString when = written.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QTest::newRow("restore, unnamed")
            << recovery::restoreQuestion(QString(), written)
            << QStringLiteral("Tagloom был закрыт %1, когда новый документ ещё не был сохранён. "
                              "Восстановить несохранённый текст?")
                   .arg(when);
        // The file name holds a word, a space and a digit of its own, none of which may be
        // translated or taken for a part of the pattern.
        QTest::newRow("restore, named")
            << recovery::restoreQuestion(QStringLiteral("/home/u/Save 2.htm"), written)
            << QStringLiteral(
                   "Tagloom был закрыт %1, когда изменения в /home/u/Save 2.htm ещё не были "
                   "сохранены. Восстановить несохранённый текст?")
                   .arg(when);
        // The folder does not exist, so writeBytes() fails for real. The message and the reason
        // come from the same result, which keeps both columns in step with the system's wording.
        const QString unwritable = dir + QStringLiteral("/no such folder/File Info.htm");
        const textfile::WriteResult failed = textfile::writeBytes(unwritable,
                                                                  QByteArrayLiteral("x"));
        QTest::newRow("failed save")
            << failed.message
            << QStringLiteral("Не удалось сохранить %1: %2").arg(unwritable, failed.error);
        QTest::newRow("encoding line")
            << QStringLiteral("Encoding: Windows-1251, line ends: CR LF")
            << QStringLiteral("Кодировка: Windows-1251, концы строк: CR LF");
        QTest::newRow("encoding line, Unicode")
            << QStringLiteral("Encoding: UTF-8 with BOM, line ends: LF")
            << QStringLiteral("Кодировка: UTF-8 with BOM, концы строк: LF");
        advancedsearch::Options regex;
        regex.regex = true;
        // The bracket in "a(b" is not closed, so the pattern is invalid. The expected position and
        // reason are taken from a QRegularExpression with the same pattern, so the row does not
        // depend on the exact words of Qt's error text.
        const advancedsearch::Searcher bad(QStringLiteral("a(b"), regex);
        const QRegularExpression check(QStringLiteral("a(b"));
        QTest::newRow("invalid regex")
            << bad.errorMessage()
            << QStringLiteral("Ошибка в регулярном выражении (позиция %1): %2")
                   .arg(check.patternErrorOffset())
                   .arg(check.errorString());
        // An empty Russian column tells quotedMessages() to check this long report piece by piece
        // instead of as a whole.
        QTest::newRow("file info") << fileinfo::report(QDateTime(QDate(2003, 2, 20), QTime(10, 0)),
                                                       1234, fileinfo::FileAttributesText(1),
                                                       QStringLiteral("one two\r\n\r\nthree"))
                                   << QString();
    }

    void quotedMessages()
    {
        QFETCH(QString, english);
        QFETCH(QString, russian);
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        const QString ru = translation::translate(english);
        if (!russian.isEmpty()) {
            QCOMPARE(ru, russian);
            // Ordinary rows end here. The checks below are for the File Info report alone.
            return;
        }
        // The report: every line in Russian, the numbers and line breaks kept.
        QCOMPARE(ru.count(QStringLiteral("\r\n")), english.count(QStringLiteral("\r\n")));
        QVERIFY2(ru.contains(QStringLiteral("Размер файла: 1234 байт.")), qPrintable(ru));
        // The report was made with FileAttributesText(1), which is shown as read-only.
        QVERIFY2(ru.contains(QStringLiteral("Атрибуты файла: Только чтение")), qPrintable(ru));
        // The two counts may be any number, but they must be the last two lines, each ended by CR
        // LF.
        QVERIFY2(ru.contains(QRegularExpression(QStringLiteral(
                     "Число абзацев: \\d+\r\nЧисло слов \\(примерно\\): \\d+\r\n$"))),
                 qPrintable(ru));
        // Catches a line that was left in English, such as one beginning with "File size".
        QVERIFY2(!ru.contains(QStringLiteral("File")), qPrintable(ru));
    }

    /** File Info ending with the document's encoding line: that line in Russian too, the
     *  encoding's and the line ends' names as they are. */
    void fileInfoEncodingLine()
    {
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        Program p(QStringLiteral("tagloom"), m_appDir.path());
        // Taken from the editor's own document, so the test does not have to know the encoding or
        // the line ends that a new document starts with.
        const QString line = p.editor()->documents()->formatDescription();
        const QString english = fileinfo::report(QDateTime(QDate(2003, 2, 20), QTime(10, 0)), 1234,
                                                 fileinfo::FileAttributesText(0),
                                                 QStringLiteral("one two"))
                              + line + QStringLiteral("\r\n");
        const QString ru = translation::translate(english);
        QCOMPARE(ru.count(QStringLiteral("\r\n")), english.count(QStringLiteral("\r\n")));
        // Cuts the line down to its two names. "Encoding: Windows-1251, line ends: CR LF" leaves
        // "Windows-1251, line ends: CR LF", and splitting that at ", line ends: " gives
        // "Windows-1251" and "CR LF", which must reappear unchanged in the Russian line.
        const QString names = line.section(QStringLiteral("Encoding: "), 1);
        QVERIFY2(ru.endsWith(QStringLiteral("Кодировка: ")
                             + names.section(QStringLiteral(", line ends: "), 0, 0)
                             + QStringLiteral(", концы строк: ")
                             + names.section(QStringLiteral(", line ends: "), 1)
                             + QStringLiteral("\r\n")),
                 qPrintable(ru));
        QVERIFY2(ru.contains(QStringLiteral("Размер файла: 1234 байт.")), qPrintable(ru));
    }

    void everyMessagePatternIsTranslated()
    {
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        // Goes through the patterns themselves with their place markers still in them, so a new
        // pattern is covered without a row of its own.
        for (const QString &p : translation::messagePatterns()) {
            const QString ru = translation::translate(p);
            QVERIFY2(ru != p, qPrintable(p));
            // A marker lost in the Russian text would make the quoted path or reason vanish from
            // the message. Only %1 and %2 are looked for.
            for (const QString &place : {QStringLiteral("%1"), QStringLiteral("%2")}) {
                if (p.contains(place))
                    QVERIFY2(ru.contains(place), qPrintable(ru));
            }
        }
    }

    /** The real message box: the designed texts in Russian, Qt's buttons from Qt's own
     *  catalogue, and the answer as in English. */
    void realMessageBox_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("ru") << "ru_RU"
                            << "Документ не сохранён"
                            << "Сохранить документ?" << QStringList{"Да", "Нет", "Отмена"};
        QTest::newRow("en") << "en_US"
                            << "Document Not Saved"
                            << "Save document?" << QStringList{"Yes", "No", "Cancel"};
    }

    void realMessageBox()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        // The result is not checked, because false is the right answer for the English row.
        translation::installFor(*qApp, QStringLiteral("tagloom"), QLocale(locale), catalogueDir());
        QString shownTitle, shownText;
        QStringList shownButtons;
        // Set up before message() is called, as that call does not return until the box is closed.
        // The lambda runs while the call waits, so its references to the local variables stay
        // valid.
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // On failure this leaves only the lambda. whenModal() then rejects the dialog, and the
            // checks after message() still run.
            QVERIFY(box);
            shownTitle = box->windowTitle();
            shownText = box->text();
            // Each button is fetched by its role, so the order in which the platform lays them out
            // does not matter. The ampersand is removed because only the words are compared.
            for (QMessageBox::StandardButton b :
                 {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                shownButtons << box->button(b)->text().remove(QLatin1Char('&'));
            // Ends the box with No, which message() must report as the same answer in both
            // languages.
            box->button(QMessageBox::No)->click();
        });
        // The real dialogs, not the scripted ones, since the translation of the box is what is
        // tested here.
        QtDialogs dialogs;
        const Dialogs::Answer a = dialogs.message(nullptr, QStringLiteral("Save document?"),
                                                  QStringLiteral("Document Not Saved"),
                                                  Dialogs::Buttons::YesNoCancel,
                                                  Dialogs::Icon::None);
        QCOMPARE(int(a), int(Dialogs::Answer::No));
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownText, text);
        QCOMPARE(shownButtons, buttons);
    }

    /** A label the program writes again after the first show is translated when drawn. */
    void laterTextsAreTranslated()
    {
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        Program p(QStringLiteral("tagloom"), m_appDir.path());
        frmMain *main = p.main();
        main->txtMain->SetText(QStringLiteral("abc"));
        auto *size = main->findChild<QLabel *>(QStringLiteral("Label2"));
        // grab() paints the label into an image at once, without waiting for the event loop. The
        // painting is what turns the freshly written English line into Russian.
        size->grab();
        QCOMPARE(size->text(), QStringLiteral("Размер: 3 байт."));
        // The English size line under the English interface, for comparison.
        translation::uninstall();
        // The label still holds the Russian line, so the document is changed to make the program
        // write the size again, now for 4 bytes.
        main->txtMain->SetText(QStringLiteral("abcd"));
        size->grab();
        QCOMPARE(size->text(), QStringLiteral("File size: 4 bytes."));
    }

    /** The status line's data labels: the encoding label's text and tool tip stay as they
     *  are (the document's encoding and line ends, by their names); the caret line's
     *  "line:column (n)" stays, its tool tip is Russian. */
    void statusDataLabels()
    {
        QVERIFY(translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        Program p(QStringLiteral("tagloom"), m_appDir.path());
        frmMain *main = p.main();
        const QString label = p.editor()->documents()->formatLabel();
        const QString description = p.editor()->documents()->formatDescription();
        // The description starts like a message that has a translation, as fileInfoEncodingLine()
        // shows. Without this the check that it stays English would prove little.
        QVERIFY2(description.startsWith(QStringLiteral("Encoding: ")), qPrintable(description));
        main->ShowEncoding(label, description);
        auto *encoding = main->findChild<QLabel *>(QStringLiteral("lblEncoding"));
        QVERIFY(encoding);
        // Painting and the tool tip event are the two moments at which a text could be translated,
        // so both are brought about before the label is checked.
        encoding->grab();
        // Sent by hand in place of hovering with the mouse.
        QHelpEvent encodingTip(QEvent::ToolTip, QPoint(1, 1), encoding->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(encoding, &encodingTip);
        QCOMPARE(encoding->text(), label);
        QCOMPARE(encoding->toolTip(), description);

        main->menuItem(QStringLiteral("mnuViewCaretPosition"))->trigger();
        main->txtMain->SetText(QStringLiteral("one\r\ntwo words"));
        // Counting CR and LF as one position each, 5 is the start of "two", and the length of 3
        // selects that word. The caret line then has a selection to report.
        main->txtMain->SetSelStart(5);
        main->txtMain->SetSelLength(3);
        // Gives the caret line a chance to refresh in case its update waits in the event queue.
        QCoreApplication::processEvents();
        auto *caret = main->findChild<QLabel *>(QStringLiteral("lblCaret"));
        QVERIFY(caret);
        // Text and tool tip are read before painting and before the tool tip event. The tip must
        // still be English at this point, so that the Russian one below is shown to come from the
        // event.
        const QString shown = caret->text();
        const QString tip = caret->toolTip();
        QVERIFY2(shown.contains(QRegularExpression(QStringLiteral("^\\d+:\\d+"))),
                 qPrintable(shown));
        QVERIFY2(tip.startsWith(QStringLiteral("Line ")), qPrintable(tip));
        caret->grab();
        QHelpEvent caretTip(QEvent::ToolTip, QPoint(1, 1), caret->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(caret, &caretTip);
        // The figures of the caret line must survive both painting and the tool tip unchanged.
        QCOMPARE(caret->text(), shown);
        QVERIFY2(caret->toolTip().startsWith(QStringLiteral("Строка ")),
                 qPrintable(caret->toolTip()));
        // The 3 is the length of the selection made above.
        QVERIFY2(caret->toolTip().contains(QStringLiteral("выделено символов: 3")),
                 qPrintable(caret->toolTip()));
    }

private:
    // Holds the settings of this run. Both folders are removed together with the test object.
    QTemporaryDir m_config;
    QTemporaryDir m_appDir; // no companions in it
};

// Creates the application first, which the tests need for their windows and for qApp in
// installFor().
QTEST_MAIN(TestRussian)
#include "test_russian.moc"
