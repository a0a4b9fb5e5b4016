// The Russian interface of the companion programs and the shared code: each program's
// catalogue loaded as the programs load it (before any window exists) under ru_RU, every
// window in Russian, access keys apart, data texts shown in Russian, and whatever goes
// onto the clipboard, into a file or into a document the same bytes as in English.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/classicfont.h"
#include "common/commandline.h"
#include "common/dialogs.h"
#include "common/encoding.h"
#include "common/fileidentity.h"
#include "common/recoveryjournal.h"
#include "common/textfile.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/translation.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include "glyphbox/entities.h"
#include "glyphbox/form1.h"
#include "leanpage/form1.h"
#include "leanpage/linejoiner.h"
#include "quickpreview/frmquickpreview.h"
#include "snipforge/form1.h"
#include "snipforge/shippedtexts.h"
#include "stylewright/form1.h"
#include "swatchly/form1.h"
#include "swatchly/form2.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Builds the real windows of the programs twice, first without a translator and then with the
// Russian catalogue installed, and compares the two by object name. Program makes and destroys the
// windows of one program, captions() flattens them into named texts, and hasWord(), hasCyrillic()
// and accessKey() judge those texts. The translator is state of the whole application: a test has
// to install it before it makes the windows it wants in Russian, and cleanup() removes it so that
// the next test or row starts in English. Other tests compare output, messages and the real
// message box in the same way.
QString catalogueDir()
{
    return testenv::binDir() + QStringLiteral("/translations");
}

bool hasCyrillic(const QString &text)
{
    // Ё and ё are listed on their own because they lie outside the ranges А-Я and а-я in Unicode.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return text.contains(cyrillic);
}

/** Whether text has an English word in it: Latin letters outside tags ("<b>"), entities
 *  ("&amp;") and the program names, which are the same in every language. */
bool hasWord(const QString &text)
{
    // The doubled ampersand is allowed for because a caption writes a plain '&' as "&&", so
    // "&&quot;" is removed whole and does not leave "quot" behind as a word.
    static const QRegularExpression markup(
        QStringLiteral("<[^<>]*>|&&?#?[A-Za-z0-9]+;|Swatchly|Glyphbox|Stylewright|Snipforge|"
                       "Leanpage|Tagloom|CSS|HTML"));
    // Two letters in a row make a word, so a single Latin letter does not count. "<b>Bold</b>" is
    // reduced to "Bold" and counts; "CSS" is reduced to nothing and does not.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    QString rest = text;
    rest.remove(markup);
    return rest.contains(latin);
}

/** A caption a window shows, named by the widget or action it belongs to. */
struct Caption {
    // The object name and the kind of text, as in "Check1.text". With the window's name in front
    // it is the key by which a Russian caption finds its English one.
    QString where;
    QString text;
    // Lets the access key test leave window titles out.
    bool isTitle = false;
};

/** The captions of window: its title, labels, buttons, group boxes, tool tips, menus and
 *  their items. Text boxes, lists and combo boxes hold data and are left to the callers. */
QList<Caption> captions(QWidget *window)
{
    QList<Caption> list;
    // Empty texts are dropped here, so a caption that is empty in one language has no entry in
    // that language.
    auto add = [&](const QObject *o, const char *what, const QString &text, bool title = false) {
        if (!text.isEmpty())
            list << Caption{o->objectName() + QLatin1Char('.') + QLatin1String(what), text, title};
    };
    add(window, "windowTitle", window->windowTitle(), true);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // findChildren() also goes into child windows, which have captions of their own and are
        // listed separately if the caller wants them. Menus are let through although each is a
        // window itself.
        if (w->window() != window && !qobject_cast<QMenu *>(w))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            add(l, "text", l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b, "text", b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            add(g, "title", g->title());
        // Outside the chain above, so that labels, buttons and group boxes give their tool tip as
        // well as their text.
        add(w, "toolTip", w->toolTip());
    }
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        // An entry that opens a menu is named after that menu; one without a menu is named by the
        // action itself.
        for (QAction *a : bar->actions())
            add(a->menu() ? static_cast<QObject *>(a->menu()) : a, "title", a->text());
    }
    for (QMenu *m : window->findChildren<QMenu *>()) {
        for (QAction *a : m->actions()) {
            if (!a->isSeparator())
                add(a, "text", a->text());
        }
    }
    return list;
}

/** Every window of one companion program, made as the program makes them. */
class Program
{
public:
    // A name that matches no branch leaves the object without windows. Install the translator
    // before this runs: the preview's title, for one, is translated while the window is being
    // made.
    explicit Program(const QString &name) : m_name(name)
    {
        if (name == QLatin1String("swatchly")) {
            auto *picker = new Form1(m_dialogs);
            own(picker);
            // Listed so that the tests can look at it, but neither shown nor put among the owned
            // windows, so the destructor does not delete it directly.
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
        } else if (name == QLatin1String("tagloom-quickpreview")) {
            own(new frmQuickPreviewWithFuckinIE(
                QCoreApplication::translate("quickpreview", "Quick Preview")));
        }
    }

    ~Program()
    {
        // The windows are deleted in the body of the destructor, while m_dialogs, which several of
        // them were given, still exists. Nothing else may delete an owned window before this,
        // since m_owned holds plain pointers.
        for (QWidget *w : std::as_const(m_owned))
            delete w;
        // Carries out pending deleteLater() calls now, so that objects from this program are gone
        // before a test builds the next one in the other language.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QList<QWidget *> windows() const
    {
        // A window deleted in the meantime has become null in its QPointer and is left out.
        QList<QWidget *> list;
        for (const QPointer<QWidget> &w : m_windows) {
            if (w)
                list << w;
        }
        return list;
    }

    // Gives the first window with that object name, or null if there is none; windowTitles()
    // checks for null before it uses the result.
    QWidget *window(const QString &objectName) const
    {
        for (QWidget *w : windows()) {
            if (w->objectName() == objectName)
                return w;
        }
        return nullptr;
    }

    ScriptedDialogs &dialogs() { return m_dialogs; }

private:
    void own(QWidget *w)
    {
        m_owned << w;
        m_windows << w;
        // Shown at once, so the tests see the windows as laid out on screen.
        w->show();
    }

    QString m_name;
    ScriptedDialogs m_dialogs;
    // Windows the tests may inspect, including ones this class does not own; the QPointer notices
    // when such a window is deleted along with its owner.
    QList<QPointer<QWidget>> m_windows;
    // Windows this class made and has to delete, a subset of m_windows.
    QList<QWidget *> m_owned;
};

/** Snipforge's list and text boxes. */
struct Boxes {
    // Looks the boxes up once by object name. The pointers are valid as long as the form is, and a
    // name that is not found gives null, so renaming a box in the form breaks the tests that use
    // it.
    explicit Boxes(QWidget &form)
        : list(form.findChild<QListWidget *>(QStringLiteral("List1"))),
          inside(form.findChild<QPlainTextEdit *>(QStringLiteral("Text1"))),
          code(form.findChild<QPlainTextEdit *>(QStringLiteral("Text2"))),
          comment(form.findChild<QPlainTextEdit *>(QStringLiteral("Text3")))
    {}
    QListWidget *list;
    QPlainTextEdit *inside;
    QPlainTextEdit *code;
    QPlainTextEdit *comment;
};

// Each name has to match a branch of the Program constructor and is also what installFor() is
// given. A name without a branch fails in everyCaptionIsRussian(), which requires at least one
// caption.
const QStringList kPrograms = {QStringLiteral("swatchly"),
                               QStringLiteral("glyphbox"),
                               QStringLiteral("stylewright"),
                               QStringLiteral("snipforge"),
                               QStringLiteral("leanpage"),
                               QStringLiteral("tagloom-quickpreview")};

/** Captions that are data in every language: Stylewright's check boxes name the CSS
 *  properties they write. */
bool isDataCaption(const QString &program, const Caption &c)
{
    // One digit and the text only: "Check3.text" is data, while "Check3.toolTip" and
    // "Check12.text" are still expected in Russian.
    return program == QLatin1String("stylewright")
        && c.where.contains(QRegularExpression(QStringLiteral("^Check\\d\\.text$")));
}

/** The access key of a caption ('&' before a letter; "&&" is a plain ampersand). */
QChar accessKey(const QString &text)
{
    // The bound leaves a character after i, so an ampersand at the very end is no access key. In
    // "A && &B" the pair is stepped over and the result is 'b'; lower case makes "&B" and "&b"
    // clash.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (text.at(i + 1) == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return text.at(i + 1).toLower();
        }
    }
    // A null character stands for no access key, which clashes() and accessKeys() test for.
    return QChar();
}

QStringList clashes(const QStringList &texts)
{
    // Holds the first text seen for each key. Later texts with that key are reported against the
    // first one, so three texts sharing a key give two entries.
    QHash<QChar, QString> seen;
    QStringList out;
    for (const QString &t : texts) {
        const QChar k = accessKey(t);
        if (k.isNull())
            continue;
        if (seen.contains(k))
            out << QStringLiteral("\"%1\" and \"%2\"").arg(seen.value(k), t);
        else
            seen.insert(k, t);
    }
    return out;
}

/** Runs act on the next modal dialog once it is up; rejects whatever is still up after
 *  it, or after a few seconds, so a failing test ends instead of blocking. */
void whenModal(const std::function<void(QWidget *)> &act)
{
    // Call this before opening the dialog: opening it blocks the caller, and the timer then fires
    // from the dialog's own event loop.
    auto *timer = new QTimer(qApp);
    // Shared because the lambda runs after this function has returned. act is copied for the same
    // reason, but what it captures by reference must live until the dialog is closed.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, started, act] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool up = modal && modal->isVisible();
        // Polls every 20 ms until a modal dialog is visible. After 5 seconds it goes on without
        // one, and act is then not called.
        if (!up && started->elapsed() < 5000)
            return;
        // Stopped before act runs, because act may let events through and the timer would then
        // start the same work again.
        timer->stop();
        // The timer is in the middle of emitting its signal, so it can't be deleted on the spot.
        timer->deleteLater();
        if (up)
            act(modal);
        // Also the way out when act returns early, for instance on a failed check, and leaves the
        // dialog open.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
    });
    timer->start();
}

} // namespace

// Slots whose names end in _data supply the rows of the test they are named after; QtTest runs
// cleanup() after each row.
class TestRussian : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to come before any window or settings object is made, so that the tests do not work
        // on the user's own settings.
        testenv::isolateSettings(m_config);
        // The faces the programs load at start, so that widths are measured as shown.
        classicfont::loadClassicFaces();
        // Stops the run with the path of a missing catalogue; otherwise the tests below would fail
        // one by one as untranslated texts.
        for (const char *p :
             {"tagloom", "swatchly", "glyphbox", "stylewright", "snipforge", "leanpage"}) {
            const QString qm = catalogueDir() + QStringLiteral("/%1_ru.qm").arg(QLatin1String(p));
            QVERIFY2(QFileInfo::exists(qm), qPrintable(qm));
        }
    }

    // Also runs after a failed row, so a test that stops early does not leave Russian behind for
    // the next one, which may count on starting in English.
    void cleanup() { translation::uninstall(); }

    void loadsForRussianOnly_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("ru_RU") << "ru_RU" << true;
        QTest::newRow("ru") << "ru" << true;
        // The language decides and not the country: Russian in Ukraine loads the catalogue,
        // Ukrainian in the same country does not.
        QTest::newRow("ru_UA") << "ru_UA" << true;
        QTest::newRow("en_US") << "en_US" << false;
        QTest::newRow("C") << "C" << false;
        QTest::newRow("uk_UA") << "uk_UA" << false;
        QTest::newRow("de_DE") << "de_DE" << false;
    }

    void loadsForRussianOnly()
    {
        QFETCH(QString, locale);
        QFETCH(bool, loaded);
        // The returned value, isActive() and a translated text have to agree, so a call that
        // reports success without putting the texts in place fails here.
        QCOMPARE(translation::installFor(*qApp, QStringLiteral("swatchly"), QLocale(locale),
                                         catalogueDir()),
                 loaded);
        QCOMPARE(translation::isActive(), loaded);
        QCOMPARE(QCoreApplication::translate("Form1", "Red"),
                 loaded ? QStringLiteral("Красный") : QStringLiteral("Red"));
        // Qt's own dialogs come with it: the buttons of a message box.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 loaded ? QStringLiteral("Отмена") : QStringLiteral("Cancel"));
        // Removing is checked within the test, because cleanup() does it without looking at the
        // result.
        translation::uninstall();
        QVERIFY(!translation::isActive());
        QCOMPARE(QCoreApplication::translate("Form1", "Red"), QStringLiteral("Red"));
    }

    /** Each program reads its own catalogue, the editor's helpers the editor's; a missing
     *  catalogue loads nothing. */
    void eachProgramItsCatalogue_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("tagloom") << "tagloom"
                                 << "tagloom";
        QTest::newRow("quick preview") << "tagloom-quickpreview"
                                       << "tagloom";
        for (const char *p : {"swatchly", "glyphbox", "stylewright", "snipforge", "leanpage"})
            QTest::newRow(p) << QString::fromLatin1(p) << QString::fromLatin1(p);
    }

    void eachProgramItsCatalogue()
    {
        QFETCH(QString, program);
        QFETCH(QString, catalogue);
        QCOMPARE(translation::catalogueName(program), catalogue);
        // Starts empty, so the first installation must fail and leave nothing active. Then one
        // file is added, and the second installation can succeed only with the catalogue the row
        // names.
        QTemporaryDir only;
        QVERIFY(only.isValid());
        QVERIFY(!translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                         only.path()));
        QVERIFY(!translation::isActive());
        QVERIFY(QFile::copy(catalogueDir() + QStringLiteral("/%1_ru.qm").arg(catalogue),
                            only.filePath(catalogue + QStringLiteral("_ru.qm"))));
        QVERIFY(
            translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")), only.path()));
        QVERIFY(translation::isActive());
    }

    void windowTitles_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("swatchly") << "swatchly"
                                  << "Form1"
                                  << "Swatchly"
                                  << "Swatchly";
        // The wizard is a second window of the same program, found by its own object name.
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
        QTest::newRow("quick preview") << "tagloom-quickpreview"
                                       << "frmQuickPreviewWithFuckinIE"
                                       << "Quick Preview"
                                       << "Быстрый просмотр";
    }

    void windowTitles()
    {
        QFETCH(QString, program);
        QFETCH(QString, window);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        {
            // False is the expected result: English needs no catalogue, and the windows show the
            // texts of the sources.
            QVERIFY(!translation::installFor(*qApp, program, QLocale(QStringLiteral("en_US")),
                                             catalogueDir()));
            // Lives in a block of its own, so that the English windows are gone before the
            // translator is installed.
            Program p(program);
            QWidget *w = p.window(window);
            QVERIFY2(w, qPrintable(window));
            QCOMPARE(w->windowTitle(), english);
        }
        {
            QVERIFY(translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                            catalogueDir()));
            Program p(program);
            QWidget *w = p.window(window);
            QVERIFY2(w, qPrintable(window));
            QCOMPARE(w->windowTitle(), russian);
        }
    }

    void everyCaptionIsRussian_data()
    {
        QTest::addColumn<QString>("program");
        for (const QString &p : kPrograms)
            QTest::newRow(qPrintable(p)) << p;
    }

    /** Under ru_RU no window shows an English caption of its own: each one with an English
     *  word in it English differs from it in Russian and is written in Cyrillic. */
    void everyCaptionIsRussian()
    {
        QFETCH(QString, program);
        // Captions by window name and place, as in "Form1/Check1.text". If two captions share a
        // key, the later one replaces the earlier.
        QHash<QString, QString> english;
        {
            Program p(program);
            for (QWidget *w : p.windows()) {
                for (const Caption &c : captions(w))
                    english.insert(w->objectName() + QLatin1Char('/') + c.where, c.text);
            }
        }
        // An unknown program name or a window without captions would otherwise leave nothing to
        // compare.
        QVERIFY(!english.isEmpty());
        QVERIFY(translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                        catalogueDir()));
        Program p(program);
        QStringList english_left;
        int compared = 0;
        for (QWidget *w : p.windows()) {
            for (const Caption &c : captions(w)) {
                const QString key = w->objectName() + QLatin1Char('/') + c.where;
                // Skips what has no English counterpart, what holds no English word, such as a
                // caption made only of a program name, and what is data in either language.
                if (!english.contains(key) || !hasWord(english.value(key))
                    || isDataCaption(program, c))
                    continue;
                ++compared;
                // Both conditions are needed: the first catches an untranslated caption, the
                // second a half-translated one such as "Открыть file".
                if (!hasCyrillic(c.text) || hasWord(c.text))
                    english_left << QStringLiteral("%1: \"%2\"").arg(key, c.text);
            }
        }
        // If each caption were skipped above, the list of faults would be empty and the test would
        // pass without having checked one.
        QVERIFY(compared > 0);
        QVERIFY2(english_left.isEmpty(), qPrintable(QStringLiteral("still English: ")
                                                    + english_left.join(QStringLiteral(", "))));
    }

    // The same rows, one for each program in kPrograms.
    void accessKeys_data() { everyCaptionIsRussian_data(); }

    /** Each menu's items and each window's buttons keep their access keys apart, and a
     *  caption has one in Russian exactly when it has one in English. */
    void accessKeys()
    {
        QFETCH(QString, program);
        // Taken before the translator is installed, under the same keys as in
        // everyCaptionIsRussian().
        QHash<QString, QString> english;
        {
            Program p(program);
            for (QWidget *w : p.windows()) {
                for (const Caption &c : captions(w))
                    english.insert(w->objectName() + QLatin1Char('/') + c.where, c.text);
            }
        }
        QVERIFY(translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                        catalogueDir()));
        Program p(program);
        QStringList problems;
        for (QWidget *w : p.windows()) {
            // Each menu bar and each menu is a group of its own, since keys have to differ only
            // among entries that are on show together. The same letter in two menus is no clash.
            QList<QList<QAction *>> menus;
            for (QMenuBar *bar : w->findChildren<QMenuBar *>())
                menus << bar->actions();
            for (QMenu *m : w->findChildren<QMenu *>())
                menus << m->actions();
            for (const QList<QAction *> &menu : std::as_const(menus)) {
                QStringList texts;
                for (QAction *a : menu)
                    texts << a->text();
                problems << clashes(texts);
            }
            QStringList buttons;
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
                // Leaves out the buttons of child windows, whose keys do not compete with those of
                // this window.
                if (b->window() == w)
                    buttons << b->text();
            }
            problems << clashes(buttons);
            for (const Caption &c : captions(w)) {
                const QString key = w->objectName() + QLatin1Char('/') + c.where;
                // Titles and tool tips have no access keys, so an ampersand in one would mean
                // nothing here.
                if (c.isTitle || c.where.endsWith(QLatin1String(".toolTip"))
                    || !english.contains(key))
                    continue;
                // Only the presence of a key is compared; the letter itself may differ, as it has
                // to when the word is written in Cyrillic.
                if (accessKey(english.value(key)).isNull() != accessKey(c.text).isNull())
                    problems << QStringLiteral("\"%1\" -> \"%2\"").arg(english.value(key), c.text);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    /** Glyphbox lists its entities by Russian names; the reference each one gives is the
     *  same as in English. */
    void glyphboxEntityNames()
    {
        // Collected before the translator is installed, in the order of the entities, so that
        // codes.at(i) belongs to row i of the list below.
        QStringList codes;
        for (int i = 0; i < glyphbox::entities().size(); ++i)
            codes << *glyphbox::textForIndex(i);
        QVERIFY(translation::installFor(*qApp, QStringLiteral("glyphbox"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        glyphbox::Form1 form;
        form.show();
        auto *list = form.findChild<QListWidget *>(QStringLiteral("List1"));
        auto *text = form.findChild<QLineEdit *>(QStringLiteral("Text1"));
        QVERIFY(list && text);
        // The rows are matched to the codes by index, so the counts have to be equal before the
        // loop starts.
        QCOMPARE(list->count(), int(glyphbox::entities().size()));
        QCOMPARE(list->item(0)->text(), QStringLiteral("Левая угловая скобка"));
        QCOMPARE(list->item(54)->text(), QStringLiteral("Евро"));
        QStringList english, cut;
        // The list shows no horizontal scroll bar's worth of room: each name fits its width.
        const int room = list->viewport()->width()
                       - 2
                             * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                          list);
        for (int i = 0; i < list->count(); ++i) {
            const QString name = list->item(i)->text();
            if (list->fontMetrics().horizontalAdvance(name) > room)
                cut << name;
            // hasWord() passes over a single letter, so the second part catches a name whose only
            // letters are Latin, such as "X". A Russian name that quotes one Latin letter is
            // accepted.
            if (hasWord(name)
                || (!hasCyrillic(name)
                    && name.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))))
                english << name;
            // Selecting the row makes the form fill Text1, which is then compared byte by byte
            // with the English result.
            list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            QCOMPARE(text->text().toUtf8(), codes.at(i).toUtf8());
        }
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(", "))));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut off: ") + cut.join(", ")));
    }

    /** Snipforge shows the shipped titles, "(none: the whole file)" and comments in Russian;
     *  the codes, and a user's own snippet, stay as they are. */
    void snipforgeShippedTexts()
    {
        QTemporaryDir own;
        QVERIFY(own.isValid());
        // A snippet as the program stores it: the title, the line shown in Text1, then the code,
        // with CRLF line ends. The comment goes into a file of the same number.
        QVERIFY(testenv::writeAll(own.filePath(QStringLiteral("1")),
                                  "My own block\r\n<body>\r\n<div>x</div>\r\n"));
        QVERIFY(testenv::writeAll(own.filePath(QStringLiteral("1.cmt")), "My comment\r\n"));
        // The user's folder comes second, which puts its one snippet in the last row; the checks
        // below rely on that.
        const QStringList folders{testenv::binDir() + QStringLiteral("/codes"), own.path()};
        QStringList englishCodes;
        {
            // This form is destroyed at the end of the block, before the translator is installed.
            snipforge::Form1 form(folders);
            const Boxes b(form);
            for (int i = 0; i < b.list->count(); ++i) {
                b.list->setCurrentRow(i);
                englishCodes << b.code->toPlainText();
            }
        }
        QVERIFY(translation::installFor(*qApp, QStringLiteral("snipforge"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        snipforge::Form1 form(folders);
        form.show();
        const Boxes b(form);
        QCOMPARE(b.list->count(), int(englishCodes.size()));
        // The row has to be made current before the text boxes are read, as they show the selected
        // snippet.
        b.list->setCurrentRow(0);
        QCOMPARE(b.list->item(0)->text(), QStringLiteral("Каркас страницы (HTML 4.01)"));
        QCOMPARE(b.inside->toPlainText(), QStringLiteral("(нет: весь файл)"));
        QVERIFY2(hasCyrillic(b.comment->toPlainText()), qPrintable(b.comment->toPlainText()));
        const int last = b.list->count() - 1;
        QStringList english;
        // Stops before the last row, the user's own snippet, which must not be translated.
        for (int i = 0; i < last; ++i) {
            b.list->setCurrentRow(i);
            // An empty comment has no Cyrillic either and would be reported, so this also requires
            // each shipped snippet to have a comment.
            for (const QString &shown : {b.list->item(i)->text(), b.comment->toPlainText()}) {
                if (!hasCyrillic(shown))
                    english << shown;
            }
            QCOMPARE(b.code->toPlainText().toUtf8(), englishCodes.at(i).toUtf8());
        }
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
        // The user's title, tag line and comment have to appear as written in the files above,
        // even with the translator active.
        b.list->setCurrentRow(last);
        QCOMPARE(b.list->item(last)->text(), QStringLiteral("My own block"));
        QCOMPARE(b.inside->toPlainText(), QStringLiteral("<body>"));
        QCOMPARE(b.comment->toPlainText(), QStringLiteral("My comment"));
        QCOMPARE(b.code->toPlainText().toUtf8(), englishCodes.at(last).toUtf8());
    }

    /** What the companions put on the clipboard or into a file is the same under Russian. */
    void companionOutputUnchanged_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("stylewright rule") << "stylewright";
        QTest::newRow("swatchly page") << "swatchly";
    }

    void companionOutputUnchanged()
    {
        QFETCH(QString, program);
        // One complete run of the program in the given language. It ends by removing the
        // translator, so a run does not depend on the one before it.
        auto run = [&](bool russian) {
            if (russian)
                translation::installFor(*qApp, program, QLocale(QStringLiteral("ru_RU")),
                                        catalogueDir());
            Program p(program);
            QString out;
            if (program == QLatin1String("stylewright")) {
                auto *form = qobject_cast<stylewright::Form1 *>(p.window(QStringLiteral("Form1")));
                // Turns on every check box and fills every line edit, so that as much as possible
                // of the form goes into the output and a translated piece would show.
                for (QCheckBox *c : form->findChildren<QCheckBox *>())
                    c->setChecked(true);
                for (QLineEdit *e : form->findChildren<QLineEdit *>())
                    e->setText(QStringLiteral("p"));
                // The click has to come before the text is read, since the form is asked for its
                // result right afterwards.
                form->findChild<QPushButton *>(QStringLiteral("Command5"))->click();
                out = form->txtMainText();
            } else {
                auto *wizard = qobject_cast<Form2 *>(p.window(QStringLiteral("Form2")));
                out = wizard->pageText();
            }
            translation::uninstall();
            return out;
        };
        const QString english = run(false);
        // Two empty results would be equal, so the English one must hold something before the
        // comparison means anything.
        QVERIFY(!english.isEmpty());
        QCOMPARE(run(true).toUtf8(), english.toUtf8());
    }

    /** What the editor inserts is the same bytes under the Russian interface. */
    void insertedTextsUnchanged_data()
    {
        // The object name of a tag button or of a menu item; the test tries them in that order.
        QTest::addColumn<QString>("command");
        QTest::newRow("tag button <b>") << "cmdB";
        QTest::newRow("tag button <strike>") << "cmdSTRIKE";
        QTest::newRow("HTML template") << "mnuInsertHTMLTemplate";
        QTest::newRow("&quot;") << "mnuInsertQuot";
        QTest::newRow("&ndash;") << "mnuInsertNdash";
    }

    void insertedTextsUnchanged()
    {
        QFETCH(QString, command);
        auto run = [&](bool russian) {
            if (russian)
                translation::installFor(*qApp, QStringLiteral("tagloom"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir());
            // Dialogs, settings and editor are made anew for each run, so that nothing the first
            // run changed in them reaches the second.
            ScriptedDialogs dialogs;
            SettingsStore settings;
            Editor editor(dialogs, settings, m_appDir.path());
            frmMain *main = editor.main();
            main->show();
            main->txtMain->SetText(QStringLiteral("word"));
            // Selects all four letters of "word", so the command acts on a selection in both runs.
            main->txtMain->SetSelStart(0);
            main->txtMain->SetSelLength(4);
            if (QPushButton *b = main->tagButton(command))
                b->click();
            else if (QAction *a = main->menuItem(command))
                a->trigger();
            const QString text = main->txtMain->Text();
            translation::uninstall();
            return text;
        };
        const QString english = run(false);
        // If the command name matches neither a button nor a menu item, nothing is triggered and
        // the text stays "word", which fails here.
        QVERIFY2(english != QStringLiteral("word"), qPrintable(english));
        QCOMPARE(run(true).toUtf8(), english.toUtf8());
    }

    /** The shared code's data texts: encoding names with words and the chooser's headings
     *  in Russian, the encodings' own names (what is written and matched) unchanged. */
    void sharedDataTexts_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("UTF-8 with BOM") << "utf-8-bom"
                                        << "UTF-8 with BOM"
                                        << "UTF-8 с BOM";
        QTest::newRow("Mac Cyrillic") << "x-mac-cyrillic"
                                      << "Mac Cyrillic"
                                      << "Кириллица Mac";
        // A name made of a code page number has nothing to translate and must be the same in both
        // languages.
        QTest::newRow("a code name stays") << "windows-1251"
                                           << "Windows-1251"
                                           << "Windows-1251";
    }

    void sharedDataTexts()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        const std::optional<Encoding> e = Encoding::byName(encoding);
        QVERIFY(e);
        // The same object is asked again after the installation, so the display name has to be
        // looked up at each call and not kept from when the encoding was found.
        QCOMPARE(e->displayName(), english);
        QVERIFY(translation::installFor(*qApp, QStringLiteral("swatchly"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        QCOMPARE(e->displayName(), russian);
        QCOMPARE(e->name(), encoding);
        // The lookup by name must give the same encoding while the Russian names are shown,
        // because files and settings are matched by that name.
        QCOMPARE(Encoding::byName(encoding), e);
        const QList<encoding::EncodingGroup> groups = encoding::chooserGroups();
        QVERIFY(!groups.isEmpty());
        for (const encoding::EncodingGroup &g : groups)
            QVERIFY2(hasCyrillic(g.name), qPrintable(g.name));
    }

    /** A message that quotes a path: the text in Russian, the path and the system's reason
     *  as they are. */
    void quotedPathStaysAsItIs()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The path is that of an existing folder, which can't be read as a file, so the message
        // has a reason to quote.
        const QString englishMessage = commandline::unreadableMessage(dir.path());
        // Takes what follows the last ": " and drops the closing character: "...: Is a directory."
        // gives "Is a directory".
        const QString reason = englishMessage.section(QStringLiteral(": "), -1).chopped(1);
        QVERIFY(translation::installFor(*qApp, QStringLiteral("leanpage"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        const QString shown = commandline::unreadableMessage(dir.path());
        QVERIFY2(hasCyrillic(shown), qPrintable(shown));
        QVERIFY2(shown.contains(dir.path()), qPrintable(shown));
        // Accepts the reason unchanged or a reason in Russian, since its wording comes from the
        // system or from Qt.
        QVERIFY2(shown.contains(reason) || hasCyrillic(shown.section(QStringLiteral(": "), -1)),
                 qPrintable(shown));
    }

    /** The shared code's messages in Russian, with the paths, dates and numbers they quote
     *  as they are. */
    void sharedMessages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("quoted"); // what the Russian text still holds
        // With nothing quoted, the contains() check below is true for whatever text comes back, so
        // these two rows test only the language.
        QTest::newRow("reload question") << "reload" << QString();
        QTest::newRow("overwrite question") << "overwrite" << QString();
        // The file names contain English words that could also be captions, so a translation that
        // touched the path would be noticed.
        QTest::newRow("restore, named") << "restore"
                                        << "/home/u/Save 2.htm";
        QTest::newRow("failed save") << "save"
                                     << "/no such folder/File Info.htm";
    }

    void sharedMessages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, quoted);
        // Evaluated once in each language, so the text is built anew each time and the translator
        // in force at that moment applies.
        auto message = [&] {
            if (kind == QLatin1String("reload"))
                return QCoreApplication::translate("recovery", recovery::kReloadQuestion);
            if (kind == QLatin1String("overwrite"))
                return QCoreApplication::translate("fileidentity", kChangedOnDiskQuestion);
            if (kind == QLatin1String("restore"))
                return recovery::restoreQuestion(quoted,
                                                 QDateTime(QDate(2026, 3, 4), QTime(10, 5)));
            // The path leads into a folder that does not exist, so the write fails and gives the
            // message wanted here.
            return textfile::writeBytes(m_appDir.path() + quoted, QByteArrayLiteral("x")).message;
        };
        const QString english = message();
        // Shows that the first text really is the English one, so that the Cyrillic found below
        // comes from the catalogue.
        QVERIFY2(!hasCyrillic(english), qPrintable(english));
        QVERIFY(translation::installFor(*qApp, QStringLiteral("stylewright"),
                                        QLocale(QStringLiteral("ru_RU")), catalogueDir()));
        const QString russian = message();
        QVERIFY2(hasCyrillic(russian), qPrintable(russian));
        QVERIFY2(russian.contains(quoted), qPrintable(russian));
        if (kind == QLatin1String("restore"))
            QVERIFY2(russian.contains(QStringLiteral("2026-03-04 10:05")), qPrintable(russian));
    }

    /** The real message box: the texts the program gives in Russian, Qt's buttons from
     *  Qt's own catalogue, and the answer as in English. */
    void realMessageBox_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("ru") << "ru_RU"
                            << "Внимание!" << QStringList{"Да", "Нет"};
        // The same box without a catalogue, to show that both the texts and the buttons follow the
        // locale.
        QTest::newRow("en") << "en_US"
                            << "Warning!" << QStringList{"Yes", "No"};
    }

    void realMessageBox()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        // The result is not checked, because it is true for one row and false for the other; the
        // texts below show whether it worked.
        translation::installFor(*qApp, QStringLiteral("leanpage"), QLocale(locale), catalogueDir());
        // Filled by the lambda while the box is open and compared after it has closed.
        QString shownTitle, shownText;
        QStringList shownButtons;
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // A failure here leaves only the lambda. whenModal() then rejects the dialog, and the
            // comparisons after the call fail in turn.
            QVERIFY(box);
            shownTitle = box->windowTitle();
            shownText = box->text();
            // The buttons are asked for by role, so their order on screen does not matter, and the
            // access key mark is removed because it may differ by platform.
            for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No})
                shownButtons << box->button(b)->text().remove(QLatin1Char('&'));
            // Closes the box and so lets message() below return; the answer must be No whatever
            // the button is called in the current language.
            box->button(QMessageBox::No)->click();
        });
        QtDialogs dialogs;
        const Dialogs::Answer a = dialogs.message(nullptr, leanpage::preWarning(),
                                                  leanpage::preWarningTitle(),
                                                  Dialogs::Buttons::YesNo, Dialogs::Icon::None);
        QCOMPARE(int(a), int(Dialogs::Answer::No));
        QCOMPARE(shownTitle, title);
        // preWarning() is called again while the same translator is installed, so both sides are
        // in the language of the row.
        QCOMPARE(shownText, leanpage::preWarning());
        QCOMPARE(hasCyrillic(shownText), locale == QLatin1String("ru_RU"));
        // The tag is part of the message in both languages and must survive the translation.
        QVERIFY(shownText.contains(QStringLiteral("<pre>")));
        QCOMPARE(shownButtons, buttons);
    }

private:
    // A member and not a local, so that the settings folder exists until the last test has run.
    QTemporaryDir m_config;
    QTemporaryDir m_appDir; // no companions in it
};

// The tests open real windows, so they need the full widget application.
QTEST_MAIN(TestRussian)
#include "test_russian.moc"
