/*
 * Drives the real window through its child widgets and follows a text from the list to the edit
 * box and on to the clipboard. Selecting an entry overwrites the box, and the button copies
 * whatever the box holds, hand edits included. Every test starts with a newly shown form and a
 * known clipboard text. The last tests separate the list's current row from its selection, because
 * gaining focus may change the first without the second.
 */
#include "form1.h"

#include "expectedtable.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using glyphbox::Form1;

class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWithCaptionNoSelectionAndLessThan();
    void windowHasFixedBorderAndDesignPlaces();
    void listShowsLabelsUnsorted();
    void selectingAnEntryShowsItsText_data();
    void selectingAnEntryShowsItsText();
    void mouseClickSelects();
    void keyboardMovesTheSelection();
    void copyBeforeAnySelectionCopiesLessThan();
    void copyTakesTheChosenText();
    void copyTakesAHandEdit();
    void nextSelectionOverwritesAHandEdit();
    void clearingTheSelectionKeepsTheText();
    void focusAloneDoesNotChangeTheText();
    void firstArrowKeySelectsTheFirstEntry_data();
    void firstArrowKeySelectsTheFirstEntry();

private:
    // Owned by the fixture: init creates it and cleanup deletes it. A test may put another form
    // here, as long as it deletes the old one first.
    Form1 *form = nullptr;
    // The three accessors search by object name on each call, so they keep working after form is
    // replaced. They give null if the name is not found.
    QListWidget *list() const { return form->findChild<QListWidget *>(QStringLiteral("List1")); }
    QLineEdit *text() const { return form->findChild<QLineEdit *>(QStringLiteral("Text1")); }
    QPushButton *copy() const { return form->findChild<QPushButton *>(QStringLiteral("Command1")); }
};

void TestForm1::init()
{
    form = new Form1;
    form->show();
    // Mouse clicks and layout need a window that is really on the screen, and show() alone does
    // not wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // A known text that no test expects, so a copy that does nothing cannot pass on what an
    // earlier test left.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestForm1::cleanup()
{
    delete form;
    form = nullptr;
}

void TestForm1::startsWithCaptionNoSelectionAndLessThan()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Glyphbox"));
    QVERIFY(list());
    QVERIFY(text());
    QVERIFY(copy());
    QVERIFY(form->findChild<QWidget *>(QStringLiteral("Picture1")));
    QVERIFY(list()->selectedItems().isEmpty());
    QCOMPARE(list()->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(text()->text(), QStringLiteral("&lt;"));
    QVERIFY(!text()->isReadOnly());
    QCOMPARE(copy()->text(), QStringLiteral("Copy"));
    QVERIFY(!copy()->isDefault());
    QVERIFY(!copy()->autoDefault());
}

void TestForm1::windowHasFixedBorderAndDesignPlaces()
{
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    // Design measures are divided by 15 to get pixels, with no remainder in any of them: 4020 by
    // 3600 becomes 268 by 240, and the list lands at 8, 8 with a size of 169 by 225.
    QCOMPARE(form->size(), QSize(4020 / 15, 3600 / 15));
    QCOMPARE(list()->geometry(), QRect(120 / 15, 120 / 15, 2535 / 15, 3375 / 15));
    QCOMPARE(text()->geometry(), QRect(2760 / 15, 2640 / 15, 1200 / 15, 375 / 15));
    QCOMPARE(copy()->geometry(), QRect(2760 / 15, 3120 / 15, 1200 / 15, 375 / 15));
}

void TestForm1::listShowsLabelsUnsorted()
{
    QCOMPARE(list()->count(), 55);
    // The row number serves as the index into the table, so sorting the list would pair labels
    // with the wrong texts.
    QVERIFY(!list()->isSortingEnabled());
    for (const ExpectedEntry &e : kExpectedEntries)
        QCOMPARE(list()->item(e.index)->text(), QString::fromLatin1(e.label));
}

void TestForm1::selectingAnEntryShowsItsText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    for (const ExpectedEntry &e : kExpectedEntries)
        QTest::addRow("%d-%s", e.index, e.label) << e.index << QString::fromLatin1(e.text);
}

void TestForm1::selectingAnEntryShowsItsText()
{
    QFETCH(int, index);
    QFETCH(QString, expected);
    // Start from a different entry so a stale text cannot pass.
    list()->setCurrentRow(index == 54 ? 0 : 54);
    // Row 54 is approached from row 0 and the others from row 54, so this call always changes the
    // row and the box has to be written again.
    list()->setCurrentRow(index);
    QCOMPARE(text()->text(), expected);
}

void TestForm1::mouseClickSelects()
{
    QListWidgetItem *item = list()->item(8);
    // visualItemRect is relative to the viewport, so an item scrolled out of view would put the
    // click outside it.
    list()->scrollToItem(item);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualItemRect(item).center());
    QCOMPARE(list()->currentRow(), 8);
    // Both guillemets in one text.
    QCOMPARE(text()->text(), QStringLiteral("&laquo;&raquo;"));
}

void TestForm1::keyboardMovesTheSelection()
{
    list()->setFocus();
    list()->setCurrentRow(2);
    QCOMPARE(text()->text(), QStringLiteral("&quot;"));
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(text()->text(), QStringLiteral("&copy;"));
    // End jumps to the last row, 54, whatever the current one is.
    QTest::keyClick(list(), Qt::Key_End);
    QCOMPARE(text()->text(), QStringLiteral("&euro;"));
}

void TestForm1::copyBeforeAnySelectionCopiesLessThan()
{
    QTest::mouseClick(copy(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("&lt;"));
}

void TestForm1::copyTakesTheChosenText()
{
    list()->setCurrentRow(3);
    QTest::mouseClick(copy(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("&copy;"));
}

void TestForm1::copyTakesAHandEdit()
{
    list()->setCurrentRow(51);
    text()->setFocus();
    // Selecting everything makes the typed characters replace the text of row 51 instead of being
    // added to it.
    text()->selectAll();
    QTest::keyClicks(text(), QStringLiteral("&hellip;"));
    QTest::mouseClick(copy(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("&hellip;"));
}

void TestForm1::nextSelectionOverwritesAHandEdit()
{
    text()->setText(QStringLiteral("typed by hand"));
    list()->setCurrentRow(9);
    QCOMPARE(text()->text(), QStringLiteral("&deg;"));
}

void TestForm1::clearingTheSelectionKeepsTheText()
{
    list()->setCurrentRow(31);
    // This empties the selection but leaves row 31 current. The handler must therefore not blank
    // the box when nothing is selected.
    list()->clearSelection();
    QCOMPARE(text()->text(), QStringLiteral("&pi;"));
}

void TestForm1::focusAloneDoesNotChangeTheText()
{
    // Focus entering the list makes a row current without selecting it; that must not
    // overwrite the box. A fresh window, so the first focus-in comes after the hand edit.
    delete form;
    // Cleanup deletes this form in place of the one from init, so the test must not delete it
    // itself.
    form = new Form1;
    text()->setText(QStringLiteral("mine"));
    form->show();
    form->activateWindow();
    // A widget gets keyboard focus only in the active window; without the wait, the hasFocus check
    // could fail for that reason alone.
    QVERIFY(QTest::qWaitForWindowActive(form));
    list()->setFocus(Qt::TabFocusReason);
    QVERIFY(list()->hasFocus());
    QVERIFY(list()->selectedItems().isEmpty());
    QCOMPARE(text()->text(), QStringLiteral("mine"));
}

void TestForm1::firstArrowKeySelectsTheFirstEntry_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("down") << int(Qt::Key_Down);
    QTest::newRow("up") << int(Qt::Key_Up);
}

// Focus may already have made row 0 current, and a plain Down would then step to row 1 and skip
// the first entry. Both keys must select row 0 instead, and its text must replace the hand edit.
void TestForm1::firstArrowKeySelectsTheFirstEntry()
{
    QFETCH(int, key);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    text()->setText(QStringLiteral("mine"));
    list()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list(), Qt::Key(key));
    QCOMPARE(list()->currentRow(), 0);
    QCOMPARE(text()->text(), QStringLiteral("&lt;"));
    // From then on the arrows step as usual.
    QTest::keyClick(list(), Qt::Key_Down);
    // The second Down goes from row 0 to row 1, so the special handling applies only while nothing
    // is selected.
    QCOMPARE(text()->text(), QStringLiteral("&gt;"));
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
