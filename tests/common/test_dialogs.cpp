/*
 * Checks the modal message, file and colour dialogs of QtDialogs, and the ScriptedDialogs object
 * that answers from queues instead of showing windows. A modal call blocks, so a test of a real
 * dialog first arms whenModal() and then makes the call. The poll fires inside the dialog's own
 * event loop, copies what it sees into the test's locals and closes the dialog. The blocked call
 * then returns and the test compares. The scripted tests need no poll.
 */
#include "common/dialogs.h"
#include "support/scripteddialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <functional>

namespace {
// Answers the next modal dialog: runs `act` on it once it is up. Whatever dialog is still
// up afterwards, or after a few seconds, is rejected, so that a failing test ends instead
// of blocking.
void rejectAllDialogs()
{
    // Hidden dialogs and top-level widgets of other kinds are left alone. Rejecting a visible
    // modal dialog ends its event loop, so the call blocked on it returns.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
}

// Returns at once, so it must be called before the blocking dialog call. The timer ticks later, in
// the event loop that the dialog runs.
void whenModal(const std::function<void(QWidget *)> &act)
{
    auto *timer = new QTimer(qApp);
    // The clock has to outlive this function, which has returned long before the first tick, so
    // the callback shares ownership of it.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(20);
    // `act` is copied for the same reason. Test locals it refers to stay alive, because the test
    // is still waiting in its dialog call.
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, started, act] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool up = modal && modal->isVisible();
        // Up to 5000 ms a tick without a dialog just waits for the next one. After that the code
        // goes on with `up` false, and `act` is not run.
        if (!up && started->elapsed() < 5000)
            return;
        // Stopped before `act`, which may run events itself; a further tick would call `act` a
        // second time. Deletion is deferred because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        if (up)
            act(modal);
        // If `act` has already closed the dialog there is nothing visible left to reject.
        rejectAllDialogs();
    });
    timer->start();
}

// The key goes to the dialog itself, so the dialog's own Escape handling decides the answer.
void pressEscape(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Escape);
}
} // namespace

// Qt Test calls a slot named with _data first and then runs its partner once for each row it
// added.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void escapeAnswers_data();
    void escapeAnswers();
    void buttonsAnswer_data();
    void buttonsAnswer();
    void messageShowsPlainText();
    void fileDialogStart_data();
    void fileDialogStart();
    void fileDialogReturnsChoice();
    void colourDialogCancelKeepsInitial();
    void scriptedRecordsAndAnswers();
    void scriptedDefaults_data();
    void scriptedDefaults();
};

void TestDialogs::initTestCase()
{
    // messageShowsPlainText() expects this name as the title of a box that was given none.
    QApplication::setApplicationDisplayName(QStringLiteral("Tagloom"));
}

void TestDialogs::escapeAnswers_data()
{
    // The enums travel through the table as int and are cast back in the test.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(Dialogs::Buttons::Ok) << int(Dialogs::Answer::Ok);
    QTest::newRow("yes-no") << int(Dialogs::Buttons::YesNo) << int(Dialogs::Answer::No);
    QTest::newRow("yes-no-cancel")
        << int(Dialogs::Buttons::YesNoCancel) << int(Dialogs::Answer::Cancel);
}

void TestDialogs::escapeAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    QtDialogs dialogs;
    whenModal(pressEscape);
    const Dialogs::Answer a = dialogs.message(nullptr, QStringLiteral("Save document?"), QString(),
                                              Dialogs::Buttons(buttons), Dialogs::Icon::None);
    QCOMPARE(int(a), answer);
}

void TestDialogs::buttonsAnswer_data()
{
    QTest::addColumn<int>("buttons");
    // The button to click in the Qt box, as opposed to `answer`, which is what the call must
    // return for it.
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Dialogs::Buttons::YesNoCancel) << int(QMessageBox::Yes)
                         << int(Dialogs::Answer::Yes);
    QTest::newRow("no") << int(Dialogs::Buttons::YesNoCancel) << int(QMessageBox::No)
                        << int(Dialogs::Answer::No);
    QTest::newRow("cancel") << int(Dialogs::Buttons::YesNoCancel) << int(QMessageBox::Cancel)
                            << int(Dialogs::Answer::Cancel);
    QTest::newRow("yes-of-two") << int(Dialogs::Buttons::YesNo) << int(QMessageBox::Yes)
                                << int(Dialogs::Answer::Yes);
    QTest::newRow("ok") << int(Dialogs::Buttons::Ok) << int(QMessageBox::Ok)
                        << int(Dialogs::Answer::Ok);
}

void TestDialogs::buttonsAnswer()
{
    QFETCH(int, buttons);
    QFETCH(int, standard);
    QFETCH(int, answer);
    QtDialogs dialogs;
    bool sawButton = false;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // button() gives null for a button the box does not have. `sawButton` then tells a missing
        // button apart from a wrong answer, while whenModal() rejects the box.
        QAbstractButton *b = box ? box->button(QMessageBox::StandardButton(standard)) : nullptr;
        sawButton = b != nullptr;
        if (b)
            b->click();
    });
    const Dialogs::Answer a = dialogs.message(nullptr, QStringLiteral("Question"),
                                              QStringLiteral("Title"), Dialogs::Buttons(buttons),
                                              Dialogs::Icon::Warning);
    QVERIFY(sawButton);
    QCOMPARE(int(a), answer);
}

// Message texts quote markup such as "<pre>": shown as they are, under the program's name
// when no title is given.
void TestDialogs::messageShowsPlainText()
{
    QtDialogs dialogs;
    QString title, shown;
    // Qt::PlainText and QMessageBox::NoIcon are both 0. Starting at -1 makes the test fail if the
    // callback never reached a message box.
    int format = -1, icon = -1;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        title = box->windowTitle();
        shown = box->text();
        format = int(box->textFormat());
        icon = int(box->icon());
        box->button(QMessageBox::Ok)->click();
    });
    const QString text = QStringLiteral("Warning! The document contains <pre> tag & <b>more</b>.");
    // Called through the base class to use its short form, where title, buttons and icon are left
    // out.
    static_cast<Dialogs &>(dialogs).message(nullptr, text);
    QCOMPARE(title, QStringLiteral("Tagloom"));
    QCOMPARE(shown, text);
    QCOMPARE(format, int(Qt::PlainText));
    QCOMPARE(icon, int(QMessageBox::NoIcon));
}

void TestDialogs::fileDialogStart_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("startName"); // relative names are inside the temporary folder
    QTest::addColumn<bool>("nameAbsolute");
    QTest::addColumn<bool>("withDir");
    QTest::newRow("open-dir-only") << false << "" << false << true;
    QTest::newRow("save-name-in-dir") << true << "page.htm" << false << true;
    QTest::newRow("save-absolute-name") << true << "page.htm" << true << false;
    QTest::newRow("open-absolute-name") << false << "old.htm" << true << false;
}

void TestDialogs::fileDialogStart()
{
    QFETCH(bool, save);
    QFETCH(QString, startName);
    QFETCH(bool, nameAbsolute);
    QFETCH(bool, withDir);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QtDialogs dialogs;
    Dialogs::FileRequest r;
    r.title = QStringLiteral("Choose");
    r.filters = QStringList{QStringLiteral("HTML Files (*.htm *.html)"),
                            QStringLiteral("All files (*)")};
    // With an absolute name the request carries no folder, so the dialog has to take the folder
    // from the name.
    r.startName = nameAbsolute ? dir.filePath(startName) : startName;
    r.startDir = withDir ? dir.path() : QString();
    r.confirmOverwrite = true;
    QString title, shownDir, filter;
    QStringList filters, selected;
    // AcceptOpen is 0, so -1 shows that the callback did not run.
    int mode = -1;
    whenModal([&](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        if (!d)
            return;
        title = d->windowTitle();
        shownDir = d->directory().absolutePath();
        filters = d->nameFilters();
        filter = d->selectedNameFilter();
        selected = d->selectedFiles();
        mode = int(d->acceptMode());
        d->reject();
    });
    const QString got = save ? dialogs.saveFile(nullptr, r) : dialogs.openFile(nullptr, r);
    QCOMPARE(got, QString()); // Cancel
    QCOMPARE(title, QStringLiteral("Choose"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(shownDir).canonicalPath(), QDir(dir.path()).canonicalPath());
    QCOMPARE(filters, r.filters);
    QCOMPARE(filter, r.filters.first());
    QCOMPARE(mode, int(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen));
    // The row with just a folder has no name to preselect.
    if (!startName.isEmpty()) {
        QCOMPARE(selected.size(), 1);
        QCOMPARE(QFileInfo(selected.first()).fileName(), startName);
    }
}

void TestDialogs::fileDialogReturnsChoice()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QtDialogs dialogs;
    Dialogs::FileRequest r;
    r.startDir = dir.path();
    // The folder is new and empty, so no file of this name exists that could be overwritten.
    r.startName = QStringLiteral("new page.htm");
    whenModal([](QWidget *w) {
        // QFileDialog declares accept() protected. The call through QDialog, where it is public,
        // still runs the override.
        if (auto *d = qobject_cast<QFileDialog *>(w))
            static_cast<QDialog *>(d)->accept();
    });
    const QString got = dialogs.saveFile(nullptr, r);
    QCOMPARE(QFileInfo(got).fileName(), QStringLiteral("new page.htm"));
    QCOMPARE(QFileInfo(got).dir().canonicalPath(), QDir(dir.path()).canonicalPath());
}

void TestDialogs::colourDialogCancelKeepsInitial()
{
    QtDialogs dialogs;
    whenModal(pressEscape);
    const Dialogs::ColorResult r = dialogs.chooseColor(nullptr, QColor(10, 20, 30), true);
    // The result carries the initial colour along with the refusal, so a caller that takes the
    // colour anyway gets no change.
    QVERIFY(!r.accepted);
    QCOMPARE(r.color, QColor(10, 20, 30));
}

void TestDialogs::scriptedRecordsAndAnswers()
{
    ScriptedDialogs d;
    // One reply is queued for each kind of question, and each call below takes the reply from the
    // list of its own kind.
    d.answers << Dialogs::Answer::Yes;
    d.files << QStringLiteral("/tmp/a.htm");
    d.colors << Dialogs::ColorResult{true, QColor(Qt::red)};
    QCOMPARE(d.message(nullptr, QStringLiteral("Save document?"),
                       QStringLiteral("Document Not Saved"), Dialogs::Buttons::YesNoCancel,
                       Dialogs::Icon::None),
             Dialogs::Answer::Yes);
    Dialogs::FileRequest r;
    r.title = QStringLiteral("Open");
    r.startName = QStringLiteral("x.htm");
    QCOMPARE(d.openFile(nullptr, r), QStringLiteral("/tmp/a.htm"));
    // The reply is the queued red, while the blue passed in is found in the record below.
    QCOMPARE(d.chooseColor(nullptr, QColor(Qt::blue), false).color, QColor(Qt::red));
    // One log holds all kinds in the order of the calls: message 0, file 1, colour 2.
    QCOMPARE(d.asked.size(), 3);
    QCOMPARE(d.asked.at(0).title, QStringLiteral("Document Not Saved"));
    QCOMPARE(d.asked.at(0).buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(d.asked.at(1).file.startName, QStringLiteral("x.htm"));
    QCOMPARE(d.asked.at(2).initial, QColor(Qt::blue));
    // Of the three records just the message contributes a text here.
    QCOMPARE(d.messages(), QStringList{QStringLiteral("Save document?")});
    QCOMPARE(d.count(ScriptedDialogs::Kind::OpenFile), 1);
    d.clear();
    QVERIFY(d.asked.isEmpty());
}

void TestDialogs::scriptedDefaults_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    // The rows equal those of escapeAnswers_data(); a change to one table belongs in the other
    // too.
    QTest::newRow("ok") << int(Dialogs::Buttons::Ok) << int(Dialogs::Answer::Ok);
    QTest::newRow("yes-no") << int(Dialogs::Buttons::YesNo) << int(Dialogs::Answer::No);
    QTest::newRow("yes-no-cancel")
        << int(Dialogs::Buttons::YesNoCancel) << int(Dialogs::Answer::Cancel);
}

// With nothing queued the scripted box answers as Escape does in the real one.
void TestDialogs::scriptedDefaults()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    ScriptedDialogs d;
    QCOMPARE(int(d.message(nullptr, QStringLiteral("?"), QString(), Dialogs::Buttons(buttons),
                           Dialogs::Icon::None)),
             answer);
    // An empty queue acts like Cancel: an empty file name and a colour that is not accepted.
    QCOMPARE(d.saveFile(nullptr, {}), QString());
    QVERIFY(!d.chooseColor(nullptr, QColor(Qt::green), false).accepted);
}

// Dialogs need a QApplication, which this macro creates in a widgets build. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
