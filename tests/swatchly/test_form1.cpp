/*
 * Drives the colour picker window as a user would, through slider moves, keys, clicks and enter
 * events, and compares the code text, the swatch and the stored hex parts. Controls are found by
 * object name, so renaming one in the form breaks the tests that look it up. Colour dialogs are
 * answered from a queue that a test fills before it clicks. Several tests pin down that the
 * sliders, the text and the dialog's last colour are separate states: changing one does not bring
 * the others into line.
 */
#include "form1.h"
#include "form2.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

using ColorResult = Dialogs::ColorResult;

/** The picker window driven through its controls, with scripted dialogs. */
class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void layout_data();
    void layout();
    void sliderSteps();
    void sliderPositions_data();
    void sliderPositions();
    void sliderCombinations_data();
    void sliderCombinations();
    void sliderKeys_data();
    void sliderKeys();
    void typedCode_data();
    void typedCode();
    void typedCodeLeavesSwatchAndMembers();
    void chooseColor_data();
    void chooseColor();
    void chooseColorCancelKeepsLastChoice();
    void sliderAfterChooseColor();
    void copyColor_data();
    void copyColor();
    void copyAndExit();
    void focusFollowsMouse_data();
    void focusFollowsMouse();
    void focusNotTakenByCodeBoxOrSwatch();
    void wizardVisitKeepsPicker();
    void wizardIsFreshEachOpening();
    void closingPickerUnloadsWizard();

private:
    // QVERIFY returns from its function without a value, so it cannot be used in one that returns
    // a pointer. A missing control therefore ends the whole program through qFatal(), with its
    // name in the message.
    template <typename T> T *child(const char *name)
    {
        T *w = m_form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // The text may be a name in place of a hex code: with the sliders at 5, 0, 0 it is "red", not
    // "#FF0000".
    QString code() { return child<QLineEdit>("Text1")->text(); }

    QTemporaryDir m_settings;
    // Tests put answers into colors; the requests the form made are then found in asked, oldest
    // first.
    ScriptedDialogs m_dialogs;
    // Declared after the dialogs it is built with, so it is destroyed before them.
    std::unique_ptr<Form1> m_form;
};

// The folder is a member and so outlives the forms that init() makes.
void TestForm1::initTestCase()
{
    testenv::isolateSettings(m_settings);
}

// Runs before each test function and each data row, so a row starts with sliders at 0 and no
// dialog answers left from the row before. Tests that count dialogs or read asked by index depend
// on that clearing. The wait makes sure the window is on screen before keys and clicks are sent.
void TestForm1::init()
{
    m_dialogs.clear();
    m_form = std::make_unique<Form1>(m_dialogs);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

// Runs after a failed test as well, so its window does not stay open beside the next one.
void TestForm1::cleanup()
{
    m_form.reset();
}

// Sliders at 0 give the parts 00, 00 and 00, so the code is #000000 and the box shows its name
// instead.
void TestForm1::startState()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Swatchly"));
    for (const char *name : {"Slider3", "Slider1", "Slider2"})
        QCOMPARE(child<QSlider>(name)->value(), 0);
    QCOMPARE(code(), QStringLiteral("black"));
    QCOMPARE(m_form->swatchColor(), QColor(Qt::black));
    QCOMPARE(m_form->redHex(), QStringLiteral("00"));
    QCOMPARE(m_form->greenHex(), QStringLiteral("00"));
    QCOMPARE(m_form->blueHex(), QStringLiteral("00"));
    // The wizard is loaded at start, hidden.
    QVERIFY(m_form->wizard());
    QVERIFY(!m_form->wizard()->isVisible());
}

// The caption is compared for buttons and labels alone; the empty captions of the sliders and of
// Text1 just fill the column. Label5 is a label, so its empty caption is a real expectation.
void TestForm1::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // pixels: twips / 15
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("Label4") << "Label4" << QRect(8, 8, 49, 25) << "Red"
                            << "";
    QTest::newRow("Slider3") << "Slider3" << QRect(56, 8, 105, 25) << ""
                             << "";
    QTest::newRow("Label2") << "Label2" << QRect(8, 40, 49, 25) << "Green"
                            << "";
    QTest::newRow("Slider1") << "Slider1" << QRect(56, 40, 105, 25) << ""
                             << "";
    QTest::newRow("Label3") << "Label3" << QRect(8, 72, 49, 25) << "Blue"
                            << "";
    QTest::newRow("Slider2") << "Slider2" << QRect(56, 72, 105, 25) << ""
                             << "";
    QTest::newRow("Text1") << "Text1" << QRect(176, 8, 121, 33) << ""
                           << "Here's your color code.";
    QTest::newRow("Label5") << "Label5" << QRect(176, 48, 121, 33) << ""
                            << "Here's your color.";
    QTest::newRow("Command3") << "Command3" << QRect(16, 104, 121, 25) << "Choose Color"
                              << "Choose a color from palette.";
    QTest::newRow("Command1") << "Command1" << QRect(176, 104, 121, 25) << "Copy Color"
                              << "Copy the selected color to clipboard.";
    QTest::newRow("Command4") << "Command4" << QRect(16, 136, 121, 25) << "Wizard"
                              << "Choose background color, text and links color and save the "
                                 "result to a file or copy to clipboard.";
    // Qt takes a single & in a button's text as a shortcut mark, so a visible one is written
    // twice, and text() returns both.
    QTest::newRow("Command2") << "Command2" << QRect(176, 136, 121, 25) << "Copy && Exit"
                              << "Copy the selected color to clipboard and exit the program.";
}

void TestForm1::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QCOMPARE(m_form->size(), QSize(306, 170));
    // Equal minimum and maximum sizes keep the user from resizing the window, so the fixed places
    // below stay valid.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    // The rows name widgets of several classes, so the lookup uses their common base and the casts
    // below find out which have a caption.
    auto *w = m_form->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), place);
    QCOMPARE(w->toolTip(), tooltip);
    if (auto *b = qobject_cast<QPushButton *>(w))
        QCOMPARE(b->text(), caption);
    else if (auto *l = qobject_cast<QLabel *>(w))
        QCOMPARE(l->text(), caption);
}

// A page step of 5 spans the whole range from 0 to 5, so a single Page Up reaches the end from
// wherever the slider is. The key rows in sliderKeys_data() count on this.
void TestForm1::sliderSteps()
{
    for (const char *name : {"Slider3", "Slider1", "Slider2"}) {
        auto *s = child<QSlider>(name);
        QCOMPARE(s->orientation(), Qt::Horizontal);
        QCOMPARE(s->minimum(), 0);
        QCOMPARE(s->maximum(), 5);
        QCOMPARE(s->singleStep(), 1);
        QCOMPARE(s->pageStep(), 5);
        QCOMPARE(s->tickInterval(), 1);
    }
}

// Makes 18 rows, six positions for three sliders, with the other two sliders left at 0. One step
// is worth 51, which is 33 in hex: position 4 gives 4 * 51 = 204, or CC. The row green-2 expects
// the code #006600 and the colour (0, 102, 0).
void TestForm1::sliderPositions_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("swatch");
    const char *texts[] = {"00", "33", "66", "99", "CC", "FF"};
    const int intensity[] = {0, 51, 102, 153, 204, 255};
    for (int p = 0; p <= 5; ++p) {
        const QString t = QLatin1String(texts[p]);
        const int i = intensity[p];
        QTest::addRow("red-%d", p) << "Slider3" << p << "#" + t + "0000" << QColor(i, 0, 0);
        QTest::addRow("green-%d", p) << "Slider1" << p << "#00" + t + "00" << QColor(0, i, 0);
        QTest::addRow("blue-%d", p) << "Slider2" << p << "#0000" + t << QColor(0, 0, i);
    }
}

void TestForm1::sliderPositions()
{
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(QString, shown);
    QFETCH(QColor, swatch);
    auto *s = child<QSlider>(slider.toLatin1().constData());
    // Move away first so that position 0 is a move too.
    s->setValue(position == 0 ? 1 : 0);
    // QSlider reports a change of value alone, so setting 0 on a slider already at 0 would test
    // nothing; the step before makes this a real move.
    s->setValue(position);
    // The rows carry plain hex codes, while the box shows names for the ends of the range. A code
    // missing from this map is returned unchanged by value()'s second argument.
    const QMap<QString, QString> names = {{"#000000", "black"},
                                          {"#FF0000", "red"},
                                          {"#00FF00", "lime"},
                                          {"#0000FF", "blue"}};
    QCOMPARE(code(), names.value(shown, shown));
    QCOMPARE(m_form->swatchColor(), swatch);
    const QString member = slider == "Slider3" ? m_form->redHex()
                         : slider == "Slider1" ? m_form->greenHex()
                                               : m_form->blueHex();
    // Cuts the moved slider's two digits out of #RRGGBB, where red starts at index 1, green at 3
    // and blue at 5. For #006600 and Slider1, mid(3, 2) gives 66.
    QCOMPARE(member, shown.mid(slider == "Slider3" ? 1 : slider == "Slider1" ? 3 : 5, 2));
}

// The mixed row uses three different positions, so swapped channels would show: 4, 2, 1 become CC,
// 66, 33. The all-3 row shows that equal parts with no name stay a hex code.
void TestForm1::sliderCombinations_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("swatch");
    QTest::newRow("red-5") << 5 << 0 << 0 << "red" << QColor(255, 0, 0);
    QTest::newRow("red-1") << 1 << 0 << 0 << "#330000" << QColor(51, 0, 0);
    QTest::newRow("all-3") << 3 << 3 << 3 << "#999999" << QColor(153, 153, 153);
    QTest::newRow("white") << 5 << 5 << 5 << "white" << QColor(255, 255, 255);
    QTest::newRow("fuchsia") << 5 << 0 << 5 << "fuchsia" << QColor(255, 0, 255);
    QTest::newRow("aqua") << 0 << 5 << 5 << "aqua" << QColor(0, 255, 255);
    QTest::newRow("yellow") << 5 << 5 << 0 << "yellow" << QColor(255, 255, 0);
    QTest::newRow("mixed") << 4 << 2 << 1 << "#CC6633" << QColor(204, 102, 51);
}

// The sliders move one after another and the code is rebuilt at each move. In the mixed row it
// passes through #CC0000 and #CC6600 before it ends at #CC6633, the value compared here.
void TestForm1::sliderCombinations()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, shown);
    QFETCH(QColor, swatch);
    child<QSlider>("Slider3")->setValue(red);
    child<QSlider>("Slider1")->setValue(green);
    child<QSlider>("Slider2")->setValue(blue);
    QCOMPARE(code(), shown);
    QCOMPARE(m_form->swatchColor(), swatch);
}

// Page Up adds 5 and so goes from 0 straight to the end; Left then takes one step back to 4, which
// is CC, and Page Down returns to 0.
void TestForm1::sliderKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right") << QList<int>{Qt::Key_Right} << 1 << "#330000";
    QTest::newRow("right-right") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2 << "#660000";
    QTest::newRow("page-up-goes-to-end") << QList<int>{Qt::Key_PageUp} << 5 << "red";
    QTest::newRow("page-up-then-left")
        << QList<int>{Qt::Key_PageUp, Qt::Key_Left} << 4 << "#CC0000";
    QTest::newRow("page-up-page-down")
        << QList<int>{Qt::Key_PageUp, Qt::Key_PageDown} << 0 << "black";
}

void TestForm1::sliderKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, position);
    QFETCH(QString, shown);
    auto *s = child<QSlider>("Slider3");
    // keyClick() is given its widget, so the slider needs no focus here; focusFollowsMouse()
    // covers that side.
    for (int k : keys)
        QTest::keyClick(s, Qt::Key(k));
    QCOMPARE(s->value(), position);
    QCOMPARE(code(), shown);
}

// Naming happens while the user types, as soon as the text equals a listed code. "#FF00001" shows
// it: its first seven characters turn into "red", and the last digit is then added to that, giving
// "red1". Lower case and unfinished codes match nothing and stay.
void TestForm1::typedCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("red-on-last-digit") << "#FF0000"
                                       << "red";
    QTest::newRow("lower-case-stays") << "#ff0000"
                                      << "#ff0000";
    QTest::newRow("partial-stays") << "#FF000"
                                   << "#FF000";
    QTest::newRow("navy") << "#000080"
                          << "navy";
    QTest::newRow("digit-after-name") << "#FF00001"
                                      << "red1";
    QTest::newRow("anything") << "hello"
                              << "hello";
}

void TestForm1::typedCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto *t = child<QLineEdit>("Text1");
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    QCOMPARE(t->text(), QString());
    // Sends one key at a time, so the box sees each partial text; a single setText() would not
    // give "red1".
    QTest::keyClicks(t, typed);
    QCOMPARE(t->text(), shown);
}

// Typed text changes the box and nothing else. Slider1 at 2 has set green to 66, or 102, and that
// stays in the swatch and the member although the box now says "white".
void TestForm1::typedCodeLeavesSwatchAndMembers()
{
    child<QSlider>("Slider1")->setValue(2);
    auto *t = child<QLineEdit>("Text1");
    t->selectAll();
    QTest::keyClicks(t, "#FFFFFF");
    QCOMPARE(t->text(), QStringLiteral("white"));
    QCOMPARE(m_form->swatchColor(), QColor(0, 102, 0));
    QCOMPARE(m_form->greenHex(), QStringLiteral("66"));
    QCOMPARE(child<QSlider>("Slider1")->value(), 2);
    // A code set by the program is named as well.
    t->setText(QStringLiteral("#800000"));
    // setText() emits textChanged() but not textEdited(), so this would fail if naming hung on the
    // latter.
    QCOMPARE(t->text(), QStringLiteral("maroon"));
}

// The colour 5, 0, 0 shows that small parts keep their leading zero: 5 is written 05. In the
// cancel row the chosen colour is an invalid placeholder that is not queued.
void TestForm1::chooseColor_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("swatch");
    QTest::newRow("123456") << true << QColor(18, 52, 86) << "#123456" << QColor(18, 52, 86);
    QTest::newRow("050000") << true << QColor(5, 0, 0) << "#050000" << QColor(5, 0, 0);
    QTest::newRow("white") << true << QColor(255, 255, 255) << "white" << QColor(255, 255, 255);
    QTest::newRow("maroon") << true << QColor(128, 0, 0) << "maroon" << QColor(128, 0, 0);
    QTest::newRow("not-web-safe") << true << QColor(1, 2, 3) << "#010203" << QColor(1, 2, 3);
    // The scripted dialog answers Cancel with the value it was given: black the first time.
    QTest::newRow("cancel-first-time") << false << QColor() << "black" << QColor(0, 0, 0);
}

void TestForm1::chooseColor()
{
    QFETCH(bool, accepted);
    QFETCH(QColor, chosen);
    QFETCH(QString, shown);
    QFETCH(QColor, swatch);
    // Gives the picker a state of its own, #660033, which differs from the result in each row, so
    // a click that did nothing could not pass.
    child<QSlider>("Slider3")->setValue(2);
    child<QSlider>("Slider2")->setValue(1);
    QCOMPARE(code(), QStringLiteral("#660033"));
    // With nothing queued the dialog is cancelled, and the picker still takes over the colour the
    // dialog holds: #660033 gives way to black.
    if (accepted)
        m_dialogs.colors.enqueue(ColorResult{true, chosen});
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::Color), 1);
    QVERIFY(m_dialogs.asked.constFirst().fullOpen);
    QCOMPARE(code(), shown);
    QCOMPARE(m_form->swatchColor(), swatch);
    // Sliders and members stay where they were.
    QCOMPARE(child<QSlider>("Slider3")->value(), 2);
    QCOMPARE(child<QSlider>("Slider2")->value(), 1);
    QCOMPARE(m_form->redHex(), QStringLiteral("66"));
    QCOMPARE(m_form->blueHex(), QStringLiteral("33"));
}

// Cancel does not mean "leave the picker alone". The slider has changed the code to #003300 in
// between, yet the cancelled dialog brings back #123456, the colour it was opened with.
void TestForm1::chooseColorCancelKeepsLastChoice()
{
    m_dialogs.colors.enqueue(ColorResult{true, QColor(18, 52, 86)});
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    child<QSlider>("Slider1")->setValue(1);
    QCOMPARE(code(), QStringLiteral("#003300"));
    // Cancel now: the dialog still holds the last colour chosen in it.
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_dialogs.asked.at(1).initial, QColor(18, 52, 86));
    QCOMPARE(code(), QStringLiteral("#123456"));
    QCOMPARE(m_form->swatchColor(), QColor(18, 52, 86));
}

// A slider move rebuilds the colour from the three stored parts, not from the shown code. Red is
// still 33 from the first move, green becomes 66 and blue is 00, so the result is #336600 and
// nothing of #123456 is left.
void TestForm1::sliderAfterChooseColor()
{
    child<QSlider>("Slider3")->setValue(1);
    m_dialogs.colors.enqueue(ColorResult{true, QColor(18, 52, 86)});
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(code(), QStringLiteral("#123456"));
    child<QSlider>("Slider1")->setValue(2);
    QCOMPARE(code(), QStringLiteral("#336600"));
    QCOMPARE(m_form->swatchColor(), QColor(51, 102, 0));
}

// The box is copied as it stands, whether it holds a name, a code or text that is no colour.
void TestForm1::copyColor_data()
{
    QTest::addColumn<QString>("typed"); // empty: leave the start text
    QTest::addColumn<QString>("copied");
    QTest::newRow("black-at-start") << ""
                                    << "black";
    QTest::newRow("code") << "#123456"
                          << "#123456";
    QTest::newRow("typed-anything") << "not a colour"
                                    << "not a colour";
}

void TestForm1::copyColor()
{
    QFETCH(QString, typed);
    QFETCH(QString, copied);
    // A known other text goes in first, so a leftover from an earlier row cannot be taken for a
    // copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    if (!typed.isEmpty())
        child<QLineEdit>("Text1")->setText(typed);
    QSignalSpy exits(m_form.get(), &Form1::copyAndExitRequested);
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(exits.count(), 0);
    QVERIFY(m_form->isVisible());
}

// The form asks for the exit by a signal and does not end the program itself, which is why the
// test can go on. Blue at 3 gives 99, so the copied code is #000099.
void TestForm1::copyAndExit()
{
    child<QSlider>("Slider2")->setValue(3);
    QSignalSpy exits(m_form.get(), &Form1::copyAndExitRequested);
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#000099"));
    QCOMPARE(exits.count(), 1);
}

void TestForm1::focusFollowsMouse_data()
{
    QTest::addColumn<QString>("name");
    for (const char *n :
         {"Command1", "Command2", "Command3", "Command4", "Slider1", "Slider2", "Slider3"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestForm1::focusFollowsMouse()
{
    QFETCH(QString, name);
    m_form->activateWindow();
    // A widget reports hasFocus() as true only in the active window, so the test has to wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Focus starts somewhere else, so the later check proves that the enter event moved it.
    child<QLineEdit>("Text1")->setFocus();
    QVERIFY(child<QLineEdit>("Text1")->hasFocus());
    auto *w = m_form->findChild<QWidget *>(name);
    QVERIFY(w);
    const QPointF inside(3, 3);
    // Qt wants the same point in widget, window and screen coordinates. Sending the event directly
    // makes the result independent of where the real pointer is.
    QEnterEvent enter(inside, w->mapTo(m_form.get(), inside), w->mapToGlobal(inside));
    QCoreApplication::sendEvent(w, &enter);
    QVERIFY(w->hasFocus());
    if (auto *slider = qobject_cast<QSlider *>(w)) {
        // The keys now act on the slider under the pointer.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(slider->value(), 1);
    }
}

// The opposite case to focusFollowsMouse(): the slider has to keep the focus through enter events
// on a text box and two labels. The name passed to QVERIFY2 tells which one took it.
void TestForm1::focusNotTakenByCodeBoxOrSwatch()
{
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    auto *slider = child<QSlider>("Slider3");
    slider->setFocus();
    for (const char *name : {"Text1", "Label5", "Label4"}) {
        auto *w = m_form->findChild<QWidget *>(QLatin1String(name));
        const QPointF inside(3, 3);
        QEnterEvent enter(inside, w->mapTo(m_form.get(), inside), w->mapToGlobal(inside));
        QCoreApplication::sendEvent(w, &enter);
        QVERIFY2(slider->hasFocus(), name);
    }
}

void TestForm1::wizardVisitKeepsPicker()
{
    child<QSlider>("Slider3")->setValue(4);
    QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
    Form2 *wizard = m_form->wizard();
    QVERIFY(wizard);
    QVERIFY(wizard->isVisible());
    QVERIFY(!m_form->isVisible());
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Color Wizard"));
    // A QPointer turns null when its object is destroyed, so the end of the wizard can be seen
    // without using a dangling pointer.
    QPointer<Form2> guard(wizard);
    QVERIFY(wizard->close());
    QVERIFY(m_form->isVisible());
    // The picker must be back as soon as close() returns, but the wizard may be deleted later from
    // the event loop, so this check waits.
    QTRY_VERIFY(guard.isNull()); // unloaded
    QCOMPARE(child<QSlider>("Slider3")->value(), 4);
    QCOMPARE(m_form->redHex(), QStringLiteral("CC"));
    QCOMPARE(code(), QStringLiteral("#CC0000"));
    QCOMPARE(m_form->swatchColor(), QColor(204, 0, 0));
}

// Changes a title and a colour in one wizard, leaves it, and expects the next one to show its
// defaults again. Waiting for the first to be destroyed before reopening rules out that the same
// object is shown twice.
void TestForm1::wizardIsFreshEachOpening()
{
    QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
    Form2 *first = m_form->wizard();
    first->findChild<QLineEdit *>("Text1")->setText(QStringLiteral("My page"));
    m_dialogs.colors.enqueue(ColorResult{true, QColor(5, 0, 0)});
    first->findChild<QAction *>("mnuFon")->trigger();
    QVERIFY(first->pageText().contains(QLatin1String("bgcolor=#050000")));
    // Leave by Exit this time.
    QPointer<Form2> guard(first);
    first->findChild<QAction *>("mnuExit")->trigger();
    QVERIFY(m_form->isVisible());
    QTRY_VERIFY(guard.isNull());

    QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
    Form2 *second = m_form->wizard();
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(second->findChild<QLineEdit *>("Text1")->text(), QString());
    // The background is #000000 again, not the #050000 chosen in the first wizard.
    QVERIFY(second->pageText().contains(
        QLatin1String("<body bgcolor=#000000 text=#FFFF00 link=#80FF80 vlink=#00C000>")));
    // The new wizard's colour dialog starts black again.
    second->findChild<QAction *>("mnuLink")->trigger();
    QCOMPARE(m_dialogs.asked.last().initial, QColor(Qt::black));
    // "vlink=" also contains "link=", but its value is followed by ">" in the tag. The space at
    // the end of the searched text makes sure that the link colour is the one found.
    QVERIFY(second->pageText().contains(QLatin1String("link=#000000 ")));
}

// Here the wizard was not opened, just loaded hidden with the form. It has to be gone by the time
// close() returns, so the pointer is checked without waiting.
void TestForm1::closingPickerUnloadsWizard()
{
    QPointer<Form2> wizard(m_form->wizard());
    QVERIFY(wizard);
    QVERIFY(m_form->close());
    QVERIFY(wizard.isNull());
    QVERIFY(!m_form->isVisible());
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
