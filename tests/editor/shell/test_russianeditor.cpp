// The editor in Russian through Qt's own translators: the suite's catalogue as the build
// compiles it (translations/tagloom_ru.qm, with common_ru.qm) and Qt's, installed before any window is made,
// as a program does at its start. No caption rewriting afterwards: what a window shows is
// what its tr() calls gave it.
#include "check/resultspane.h"
#include "documents/documents.h"
#include "documents/frmencoding.h"
#include "builders/builders.h"
#include "builders/frmfonttool.h"
#include "search/frmentityoptions.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/frmsplashscreen.h"
#include "site/folderpane.h"
#include "site/sitecommands.h"
#include "site/siteresultspane.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Captions that read the same in Russian: names of the suite's programs and tools, of
// browsers and code pages, and the address in the Help box.
const QSet<QString> kSameInRussian = {
    QStringLiteral("Tagloom"),
    QStringLiteral("TAGLOOM"),
    QStringLiteral("DurAviri"),
    QStringLiteral("DidaVevavu"),
    QStringLiteral("RuzedAzerar"),
    QStringLiteral("Swatchly"),
    QStringLiteral("Stylewright"),
    QStringLiteral("Leanpage"),
    QStringLiteral("Glyphbox"),
    QStringLiteral("Snipforge"),
    QStringLiteral("IE"),
    QStringLiteral("Opera"),
    QStringLiteral("Mozilla"),
    QStringLiteral("IE:"),
    QStringLiteral("Opera:"),
    QStringLiteral("Mozilla:"),
    QStringLiteral("Windows-1251 --> KOI-8R"),
    QStringLiteral("KOI8-R --> Windows-1251"),
    QStringLiteral("&LF (Linux, macOS)"),
    QStringLiteral("&CR LF (Windows)"),
    QStringLiteral("| tagloom@example.org  |"),
    // Qt's own catalogue keeps the button boxes' OK.
    QStringLiteral("OK"),
};

// Controls whose caption is data: entity codes that a menu item inserts, and the label that
// shows the document's encoding and line ends ("1251 CRLF").
const QSet<QString> kDataControls = {
    QStringLiteral("mnuInsertQuot"),  QStringLiteral("mnuInsertLt"),
    QStringLiteral("mnuInsertNdash"), QStringLiteral("mnuInsertAmpersand"),
    QStringLiteral("lblEncoding"),
};

/** Whether text has a word of a language in it: Latin letters outside tags ("<b>"),
 *  entities ("&&quot;") and file patterns ("*.html", "!*.min.css"). Tag captions, entity
 *  codes and patterns have none. */
bool hasLatinWord(const QString &text)
{
    static const QRegularExpression markup(
        QStringLiteral("<[^<>]*>|&&?#?[A-Za-z0-9]+;|!?\\*\\.[A-Za-z0-9.*]+"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QString rest = text;
    rest.remove(markup);
    return rest.contains(latin);
}

bool isRussian(const QString &text)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return !hasLatinWord(text) || text.contains(cyrillic) || kSameInRussian.contains(text);
}

/** Widgets whose text is what the user types or picks. */
bool isDataWidget(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || w->inherits("QsciScintilla");
}

bool insideDataWidget(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (isDataWidget(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

/** "where: text" for every caption that window shows and that is not Russian. */
QStringList englishCaptions(QWidget *window)
{
    QStringList out;
    auto check = [&out](const QObject *o, const QString &what, const QString &text) {
        if (!text.isEmpty() && !kDataControls.contains(o->objectName()) && !isRussian(text))
            out << QStringLiteral("%1 %2: \"%3\"").arg(o->objectName(), what, text);
    };
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        if (w != window && w->isWindow() && !qobject_cast<QMenu *>(w))
            continue; // a window of its own is looked at by itself
        if (insideDataWidget(w))
            continue;
        if (w->isWindow() || qobject_cast<QDockWidget *>(w))
            check(w, QStringLiteral("title"), w->windowTitle());
        check(w, QStringLiteral("tool tip"), w->toolTip());
        check(w, QStringLiteral("status tip"), w->statusTip());
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            check(w, QStringLiteral("placeholder"), edit->placeholderText());
        if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
            for (int c = 0; c < tree->columnCount(); ++c)
                check(w, QStringLiteral("column"), tree->headerItem()->text(c));
        }
        if (isDataWidget(w))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            check(w, QStringLiteral("label"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            check(w, QStringLiteral("button"), button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            check(w, QStringLiteral("group"), group->title());
    }
    // Menus and their items (the menu bar's titles among them, and items that other
    // objects own); not a text field's own.
    QList<QAction *> actions = window->findChildren<QAction *>();
    for (const QMenu *m : window->findChildren<QMenu *>())
        actions += m->actions();
    for (QAction *a : std::as_const(actions)) {
        auto *owner = qobject_cast<QWidget *>(a->parent());
        if (a->isSeparator() || (owner && (isDataWidget(owner) || insideDataWidget(owner))))
            continue;
        check(a, QStringLiteral("item"), a->text());
        check(a, QStringLiteral("status tip"), a->statusTip());
    }
    return out;
}

/** The access key of a caption ('&' before a character; "&&" is a plain ampersand). */
QChar accessKey(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return QChar();
}

/** "\"a\" and \"b\"" for every two captions of one group that share an access key. */
QStringList clashes(const QStringList &captions)
{
    QHash<QChar, QString> seen;
    QStringList out;
    for (const QString &c : captions) {
        const QChar k = accessKey(c);
        if (k.isNull())
            continue;
        if (seen.contains(k))
            out << QStringLiteral("\"%1\" and \"%2\"").arg(seen.value(k), c);
        else
            seen.insert(k, c);
    }
    return out;
}

QStringList visibleItemTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *a : actions) {
        if (!a->isSeparator() && a->isVisible())
            texts << a->text();
    }
    return texts;
}

} // namespace

class TestRussianEditor : public QObject
{
    Q_OBJECT

    /** The editor with every window its commands make, built under the translators. */
    struct Windows {
        ScriptedDialogs dialogs;
        SettingsStore settings;
        std::unique_ptr<Editor> editor;
        QList<QPointer<QWidget>> list;
        QList<QWidget *> owned;

        explicit Windows(const QString &appDir)
        {
            editor = std::make_unique<Editor>(dialogs, settings, appDir);
            frmMain *main = editor->main();
            main->show();
            for (const char *item :
                 {"mnuEditFind", "mnuEditFindReplace", "mnuEditPreferences", "mnuToolsFont",
                  "mnuToolsDurAviri", "mnuToolsDidaVevavu", "mnuToolsRuzedAzerar",
                  "mnuEditAdvancedFind", "mnuEditKeyboardShortcuts"}) {
                if (QAction *a = main->menuItem(QString::fromLatin1(item)))
                    a->trigger();
            }
            editor->site()->FindInFiles();
            editor->builders()->fontToolEnterObject()->show();
            list << editor->splash();
            // The modal windows, made as their commands make them but not run.
            list << new frmEntityOptions(main, htmlentities::EntityOptions());
            list << new frmEncoding(main, Documents::reopenTitle(), Encoding(), false);
            list << new frmEncoding(main, Documents::saveWithEncodingTitle(), Encoding(), true);
            // The panes of the check and the site, as they first come up.
            own(new ResultsPane);
            own(new FolderPane(dialogs));
            own(new SiteResultsPane(QStringLiteral("dockFindResults"),
                                    QCoreApplication::translate("SiteCommands", "Find Results")));
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!qobject_cast<QMenu *>(w) && !list.contains(w)
                    && w->objectName() != QLatin1String("qt_scrollarea_hcontainer"))
                    list << w;
            }
        }

        ~Windows()
        {
            editor.reset();
            qDeleteAll(owned);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        void own(QWidget *w)
        {
            owned << w;
            list << w;
            w->show();
        }

        QList<QWidget *> windows() const
        {
            QList<QWidget *> out;
            for (const QPointer<QWidget> &w : list) {
                if (w)
                    out << w;
            }
            return out;
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        testenv::isolateSettings(m_config);
        const QString folder = testenv::binDir() + QStringLiteral("/translations");
        QVERIFY2(m_suite.load(QStringLiteral("tagloom_ru"), folder), qPrintable(folder));
        QVERIFY(QCoreApplication::installTranslator(&m_suite));
        // The texts of common/ that every program shares.
        QVERIFY(m_common.load(QStringLiteral("common_ru"), folder));
        QVERIFY(QCoreApplication::installTranslator(&m_common));
        // Qt's own buttons (OK, Cancel of a button box) come from Qt's catalogue.
        QVERIFY(m_qt.load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QVERIFY(QCoreApplication::installTranslator(&m_qt));
    }

    void cleanupTestCase()
    {
        QCoreApplication::removeTranslator(&m_qt);
        QCoreApplication::removeTranslator(&m_common);
        QCoreApplication::removeTranslator(&m_suite);
    }

    /** Every caption of every window is Russian, except data and names; a caption that
     *  does not go through tr() or has no Russian fails here, named with its control. */
    void everyCaptionIsRussian()
    {
        Windows w(m_appDir.path());
        QStringList english;
        int looked = 0;
        for (QWidget *window : w.windows()) {
            english << englishCaptions(window);
            ++looked;
        }
        QVERIFY(looked > 10);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral("\n"))));
    }

    void windowTitles_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("find") << "frmFind" << QStringLiteral("Поиск");
        QTest::newRow("find and replace") << "frmFindReplace" << QStringLiteral("Поиск и замена");
        QTest::newRow("preferences") << "frmPreferences" << QStringLiteral("Настройки");
        QTest::newRow("font tool") << "frmFontTool" << QStringLiteral("Мастер шрифта");
        QTest::newRow("font prompt")
            << "frmFontToolEnterObject" << QStringLiteral("Введите объект CSS");
        QTest::newRow("image tool") << "frmDurAviriTool" << QStringLiteral("Вставка рисунка");
        QTest::newRow("meta tool") << "frmDidaVevavuTool" << QStringLiteral("Мастер DidaVevavu");
        QTest::newRow("table tool") << "frmRuzedAzerar" << QStringLiteral("RuzedAzerar");
        QTest::newRow("advanced find")
            << "frmAdvancedFind" << QStringLiteral("Расширенный поиск и замена");
        QTest::newRow("find in files") << "frmFindInFiles" << QStringLiteral("Найти в файлах");
        QTest::newRow("keyboard shortcuts")
            << "frmKeyboardShortcuts" << QStringLiteral("Клавиши команд");
        QTest::newRow("entity options")
            << "frmEntityOptions" << QStringLiteral("Символы в сущности");
        QTest::newRow("encoding chooser") << "frmEncoding" << QStringLiteral("Открыть в кодировке");
    }

    void windowTitles()
    {
        QFETCH(QString, window);
        QFETCH(QString, title);
        Windows w(m_appDir.path());
        QWidget *found = nullptr;
        for (QWidget *candidate : w.windows()) {
            if (candidate->objectName() == window && !found)
                found = candidate;
        }
        QVERIFY2(found, qPrintable(window));
        QCOMPARE(found->windowTitle(), title);
    }

    /** Within each menu, and among each window's buttons and labelled fields, no two
     *  captions share an access key in Russian. */
    void accessKeysStayApart()
    {
        Windows w(m_appDir.path());
        QStringList problems;
        for (QWidget *window : w.windows()) {
            QList<QPair<QString, QStringList>> groups;
            for (QMenuBar *bar : window->findChildren<QMenuBar *>())
                groups.append({QStringLiteral("menu bar"), visibleItemTexts(bar->actions())});
            for (QMenu *m : window->findChildren<QMenu *>())
                groups.append({m->objectName(), visibleItemTexts(m->actions())});
            QStringList captions;
            for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
                if (b->window() == window && !insideDataWidget(b))
                    captions << b->text();
            }
            for (QLabel *l : window->findChildren<QLabel *>()) {
                if (l->window() == window && l->buddy())
                    captions << l->text();
            }
            groups.append({window->objectName(), captions});
            for (const auto &g : std::as_const(groups)) {
                for (const QString &c : clashes(g.second))
                    problems << g.first + QStringLiteral(": ") + c;
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    }

    /** Menu items keep an access key in Russian where they have one in English. */
    void menuItemsKeepTheirAccessKeys()
    {
        QStringList lost;
        QHash<QString, bool> english;
        {
            QCoreApplication::removeTranslator(&m_suite);
            Windows w(m_appDir.path());
            for (QAction *a : w.editor->main()->findChildren<QAction *>()) {
                if (!a->objectName().isEmpty())
                    english.insert(a->objectName(), !accessKey(a->text()).isNull());
            }
            QCoreApplication::installTranslator(&m_suite);
        }
        QVERIFY(!english.isEmpty());
        Windows w(m_appDir.path());
        for (QAction *a : w.editor->main()->findChildren<QAction *>()) {
            const auto it = english.constFind(a->objectName());
            if (it != english.constEnd() && *it != !accessKey(a->text()).isNull())
                lost << a->objectName() + QStringLiteral(": \"") + a->text() + QLatin1Char('"');
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QStringLiteral("\n"))));
    }

    /** What goes into the document is the same bytes under the Russian interface. */
    void insertedTextsUnchanged_data()
    {
        QTest::addColumn<QString>("command");
        // A default text the user sees in a builder's field is in the interface's language.
        QTest::addColumn<QString>("englishDefault");
        QTest::addColumn<QString>("russianDefault");
        QTest::newRow("tag button <b>") << "cmdB" << QString() << QString();
        QTest::newRow("tag button <strike>") << "cmdSTRIKE" << QString() << QString();
        QTest::newRow("HTML template") << "mnuInsertHTMLTemplate" << QString() << QString();
        QTest::newRow("&quot;") << "mnuInsertQuot" << QString() << QString();
        QTest::newRow("header menu <h1>") << "mnuPopUpH1" << QString() << QString();
        QTest::newRow("image builder")
            << "frmDurAviriTool" << QStringLiteral("alt=\"Picture cannot be displayed\"")
            << QStringLiteral("alt=\"Рисунок не может быть показан\"");
        QTest::newRow("meta builder") << "frmDidaVevavuTool" << QString() << QString();
        QTest::newRow("table builder") << "frmRuzedAzerar" << QString() << QString();
    }

    void insertedTextsUnchanged()
    {
        QFETCH(QString, command);
        QFETCH(QString, englishDefault);
        QFETCH(QString, russianDefault);
        const QString russian = insertWith(command);
        QCoreApplication::removeTranslator(&m_suite);
        const QString english = insertWith(command);
        QCoreApplication::installTranslator(&m_suite);
        QVERIFY2(english.contains(QLatin1Char('<')) || english.contains(QLatin1Char('&')),
                 qPrintable(english));
        QString expected = english;
        if (!englishDefault.isEmpty()) {
            QVERIFY2(english.contains(englishDefault), qPrintable(english));
            expected.replace(englishDefault, russianDefault);
        }
        QCOMPARE(russian.toUtf8(), expected.toUtf8());
    }

    /** Texts made while the editor runs: the status line, questions given to Dialogs, the
     *  results pane's severities. */
    void runningTexts_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file size") << "file size" << QStringLiteral("Размер: 4 байт.");
        QTest::newRow("close question")
            << "close question" << QStringLiteral("Сохранить документ?|Документ не сохранён");
        QTest::newRow("severity") << "severity" << QStringLiteral("Предупреждение|Орфография");
        QTest::newRow("tag button hint")
            << "tag button hint" << QStringLiteral("Делает текст жирным");
    }

    void runningTexts()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        Windows w(m_appDir.path());
        frmMain *main = w.editor->main();
        QString got;
        if (what == QLatin1String("file size")) {
            main->txtMain->SetText(QStringLiteral("word"));
            got = main->findChild<QLabel *>(QStringLiteral("Label2"))->text();
        } else if (what == QLatin1String("close question")) {
            main->txtMain->SetText(QStringLiteral("word"));
            w.dialogs.answers.enqueue(Dialogs::Answer::Cancel);
            QVERIFY(!main->close());
            QVERIFY(!w.dialogs.asked.isEmpty());
            got = w.dialogs.asked.constLast().text + QLatin1Char('|')
                + w.dialogs.asked.constLast().title;
        } else if (what == QLatin1String("severity")) {
            ResultsPane pane;
            pane.setResults(QStringLiteral("t"),
                            {{QStringLiteral("Warning"), QString(), 1, 1, QStringLiteral("x")},
                             {QStringLiteral("Spelling"), QString(), 2, 1, QStringLiteral("y")}});
            auto *list = pane.findChild<QTreeWidget *>(QStringLiteral("lstResults"));
            QVERIFY(list && list->topLevelItemCount() == 2);
            got = list->topLevelItem(0)->text(0) + QLatin1Char('|')
                + list->topLevelItem(1)->text(0);
        } else if (what == QLatin1String("tag button hint")) {
            QPushButton *b = main->tagButton(QStringLiteral("cmdB"));
            QVERIFY(b);
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(b, &enter);
            got = main->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        }
        QCOMPARE(got, expected);
    }

private:
    /** The document's text after command ran on a selected "word". */
    QString insertWith(const QString &command)
    {
        Windows w(m_appDir.path());
        frmMain *main = w.editor->main();
        main->txtMain->SetText(QStringLiteral("word"));
        main->txtMain->SetSelStart(0);
        main->txtMain->SetSelLength(4);
        // A builder: its menu item, and its button that inserts the tag.
        const QHash<QString, QPair<QString, QString>> tools = {
            {QStringLiteral("frmRuzedAzerar"),
             {QStringLiteral("mnuToolsRuzedAzerar"), QStringLiteral("Command2")}},
            {QStringLiteral("frmDurAviriTool"),
             {QStringLiteral("mnuToolsDurAviri"), QStringLiteral("Command2")}},
            {QStringLiteral("frmDidaVevavuTool"),
             {QStringLiteral("mnuToolsDidaVevavu"), QStringLiteral("Command1")}}};
        if (tools.contains(command)) {
            main->menuItem(tools.value(command).first)->trigger();
            QWidget *tool = nullptr;
            for (QWidget *t : QApplication::topLevelWidgets()) {
                if (t->objectName() == command && t->isVisible())
                    tool = t;
            }
            if (!tool)
                return QStringLiteral("no window ") + command;
            // The fields as they come (the image tool's default alt text among them), the
            // empty ones given a value.
            for (QLineEdit *e : tool->findChildren<QLineEdit *>()) {
                if (e->text().isEmpty())
                    e->setText(QStringLiteral("x"));
            }
            QPushButton *b = tool->findChild<QPushButton *>(tools.value(command).second);
            if (!b)
                return QStringLiteral("no insert button in ") + command;
            b->click();
        } else if (QPushButton *b = main->tagButton(command)) {
            b->click();
        } else if (QAction *a = main->findChild<QAction *>(command)) {
            a->trigger();
        } else {
            return QStringLiteral("no command ") + command;
        }
        return main->txtMain->Text();
    }

    QTemporaryDir m_config;
    QTemporaryDir m_appDir;
    QTranslator m_suite;
    QTranslator m_common;
    QTranslator m_qt;
};

QTEST_MAIN(TestRussianEditor)
#include "test_russianeditor.moc"
