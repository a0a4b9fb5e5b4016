// The preferences window, the five stored settings and the colours of the text field.
#include "documents/documents.h"
#include "preview/frmpreferences.h"
#include "preview/preferences.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Kind = ScriptedDialogs::Kind;

namespace {
// Every read and write of the stored settings in these tests uses this application name together
// with the section name below. Both have to match what the preferences code itself uses, or the
// tests would look at a different place in the store.
const QString kApp = QStringLiteral("Tagloom");
const QString kSettings = QStringLiteral("Settings");
} // namespace

// Drives the real preferences window of an editor that is opened anew for each test. Input comes
// from widget calls, mouse clicks and answers queued in m_dialogs; results are read back from
// three places: the window's fields, the main text field and the settings store. Most tests call
// LoadSettings() first, since that call fills the window and writes missing keys. Colours are
// plain numbers with red in the lowest byte, so 255 is red and 65280 (0x00FF00) is green.
class TestPreferences : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void colorFromSetting_data();
    void colorFromSetting();

    void firstRunWritesAllFiveKeys();
    void storedValuesFillFields();
    void badStoredColorFallsBackToDefault();
    void redTextStoredAndAppliedAfterRestart();
    void cancelDropsEdits();
    void escapeIsCancel();
    void okHidesAndKeepsFields();
    void pathsAreInForceBeforeOk();
    void pathButtons_data();
    void pathButtons();
    void colorDialogCancelChangesNothing();
    void applyColorsIsNoChangeOfText();
    void applyColorsKeepsCaretAndDropsSelection();
    void savedDocumentHoldsNoColor();
    void tipShowsItsText();
    void menuShowsWindow();

    void layout_data();
    void layout();
    void windowKind();

private:
    // The tests use the result without a null check. Where the point is that no window is left
    // after Cancel or Escape, they ask loadedWindow() instead.
    frmPreferences *window() { return m_editor->preferences()->window(); }
    QString stored(const char *key)
    {
        // The fallback text differs from every value the tests compare with, so a key that was
        // never written fails the comparison instead of passing as an empty string.
        return m_store->ReadSetting(kApp, kSettings, QString::fromLatin1(key),
                                    QStringLiteral("<none>"));
    }

    // Lives as long as the test object, because the directory is deleted with it and all tests
    // keep their settings there.
    QTemporaryDir m_config;
};

void TestPreferences::initTestCase()
{
    // Runs once, before the first init(). The settings have to be redirected before any editor is
    // opened, otherwise the tests would read and overwrite the settings of the user who runs them.
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestPreferences::init()
{
    // QtTest calls init() before every test function and every data row, and skips the test if
    // this check fails. Tests that expect defaults, such as firstRunWritesAllFiveKeys(), rely on
    // no values of an earlier test being left in the store.
    QVERIFY(openFreshEditor());
}

void TestPreferences::cleanup()
{
    // Called after every test and data row, also after a failed one, so an editor never stays open
    // into the next init().
    closeEditor();
}

void TestPreferences::colorFromSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<quint32>("expected");
    // The rows up to blanks-around are accepted: decimal numbers from 0 to 16777215, with
    // surrounding blanks ignored. All later rows must give the fallback.
    QTest::newRow("red") << "255" << quint32(255);
    QTest::newRow("white") << "16777215" << quint32(0xFFFFFF);
    QTest::newRow("zero") << "0" << quint32(0);
    QTest::newRow("blanks-around") << " 255 " << quint32(255);
    QTest::newRow("word") << "red" << quint32(0x123456);
    QTest::newRow("hex") << "0xFF" << quint32(0x123456);
    QTest::newRow("negative") << "-1" << quint32(0x123456);
    // One more than the largest colour: 16777215 is 0xFFFFFF, so 16777216 needs a 25th bit and is
    // rejected rather than cut down to 0.
    QTest::newRow("too-big") << "16777216" << quint32(0x123456);
    // Too large for a 64-bit integer, so the conversion itself has to report failure instead of
    // wrapping round to some valid colour.
    QTest::newRow("huge") << "99999999999999999999" << quint32(0x123456);
    QTest::newRow("fraction") << "25.5" << quint32(0x123456);
    QTest::newRow("empty") << "" << quint32(0x123456);
}

void TestPreferences::colorFromSetting()
{
    QFETCH(QString, value);
    QFETCH(quint32, expected);
    // The fallback 0x123456 is none of the accepted results, so a row that expects it cannot pass
    // through a value that was really parsed.
    QCOMPARE(prefs::colorFromSetting(value, 0x123456), expected);
}

void TestPreferences::firstRunWritesAllFiveKeys()
{
    // Loading from an empty store must do two things: fill the window with the defaults and write
    // those same defaults back.
    m_editor->preferences()->LoadSettings();
    QCOMPARE(stored("IEPath"), QStringLiteral("/usr/bin/xdg-open"));
    QCOMPARE(stored("OperaPath"), QStringLiteral("/usr/bin/opera"));
    QCOMPARE(stored("MurzillaPath"), QStringLiteral("/usr/bin/firefox"));
    QCOMPARE(stored("TextColor"), QStringLiteral("0"));
    QCOMPARE(stored("BGColor"), QStringLiteral("16777215"));
    // The five keys checked above are the whole section. A sixth setting added to the preferences
    // has to be added here too.
    QCOMPARE(m_store->ReadSection(kApp, kSettings).size(), 5);
    frmPreferences *w = window();
    QVERIFY(!w->isVisible()); // loaded hidden
    QCOMPARE(w->Text1->text(), QStringLiteral("/usr/bin/xdg-open"));
    QCOMPARE(w->textColor(), quint32(0));
    QCOMPARE(w->backColor(), quint32(0xFFFFFF));
}

void TestPreferences::storedValuesFillFields()
{
    // Written before LoadSettings(), which is the step that reads them. The blank inside the path
    // shows that it is taken whole and not split.
    m_store->WriteSetting(kApp, kSettings, QStringLiteral("IEPath"), QStringLiteral("/opt/a b/x"));
    m_store->WriteSetting(kApp, kSettings, QStringLiteral("BGColor"), QStringLiteral("65280"));
    m_editor->preferences()->LoadSettings();
    QCOMPARE(window()->Text1->text(), QStringLiteral("/opt/a b/x"));
    // This key was not stored, so its default is used although its neighbours came from the store;
    // each setting falls back on its own.
    QCOMPARE(window()->Text2->text(), QStringLiteral("/usr/bin/opera"));
    // 65280 is 0x00FF00, pure green. Loading alone colours the text field, with no ApplyColors()
    // call here, and the swatch Label5 shows the same colour.
    QCOMPARE(m_editor->main()->txtMain->BackColor(), quint32(0x00FF00));
    QCOMPARE(window()->Label5->palette().color(QPalette::Window), QColor(0, 255, 0));
}

void TestPreferences::badStoredColorFallsBackToDefault()
{
    // One value is not a number and the other is negative. Each is replaced by its own default,
    // black (0) for the text and white (16777215) for the background.
    m_store->WriteSetting(kApp, kSettings, QStringLiteral("TextColor"), QStringLiteral("blue"));
    m_store->WriteSetting(kApp, kSettings, QStringLiteral("BGColor"), QStringLiteral("-5"));
    m_editor->preferences()->LoadSettings();
    QCOMPARE(m_editor->main()->txtMain->SelColor(), quint32(0));
    QCOMPARE(m_editor->main()->txtMain->BackColor(), quint32(0xFFFFFF));
    QCOMPARE(stored("TextColor"), QStringLiteral("0")); // repaired at once
    QCOMPARE(stored("BGColor"), QStringLiteral("16777215"));
}

void TestPreferences::redTextStoredAndAppliedAfterRestart()
{
    m_editor->preferences()->LoadSettings();
    m_editor->main()->txtMain->SetText(QStringLiteral("some text"));
    m_editor->preferences()->showWindow();
    // Queued before the click, because the colour dialog is answered from this queue while the
    // click is being handled. The first member says whether the dialog was accepted.
    m_dialogs.colors.enqueue({true, QColor(255, 0, 0)});
    QTest::mouseClick(window()->cmdTextColor, Qt::LeftButton);
    // The choice shows in the swatch at once, while the text in the editor stays black until OK is
    // clicked.
    QCOMPARE(window()->Label4->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(m_editor->main()->txtMain->colorAt(0), quint32(0)); // not before OK
    QTest::mouseClick(window()->Command1, Qt::LeftButton);
    QCOMPARE(m_editor->main()->txtMain->colorAt(0), quint32(255));
    // The text has nine characters, so 0 and 8 are the first and the last: the colour must cover
    // the whole text and not just the caret position.
    QCOMPARE(m_editor->main()->txtMain->colorAt(8), quint32(255));
    QCOMPARE(stored("TextColor"), QStringLiteral("255"));

    // After the restart the colour can only come from the settings store, which shows that OK
    // saved it and did not merely keep it in the window.
    restart();
    m_editor->preferences()->LoadSettings();
    m_editor->main()->txtMain->SetText(QStringLiteral("again"));
    m_editor->preferences()->ApplyColors();
    QCOMPARE(m_editor->main()->txtMain->colorAt(0), quint32(255));
    QCOMPARE(window()->textColor(), quint32(255));
}

void TestPreferences::cancelDropsEdits()
{
    m_editor->preferences()->LoadSettings();
    m_editor->preferences()->showWindow();
    // Two kinds of edit are made, a typed path and a chosen background colour, so that Cancel is
    // seen to drop both.
    window()->Text1->setText(QStringLiteral("/edited/browser"));
    m_dialogs.colors.enqueue({true, QColor(0, 0, 255)});
    QTest::mouseClick(window()->Command6, Qt::LeftButton);
    // While the window is loaded the path is taken from its field, so the unsaved edit already
    // counts.
    QCOMPARE(m_editor->preferences()->IEPath(), QStringLiteral("/edited/browser"));
    QTest::mouseClick(window()->Command2, Qt::LeftButton);
    // Cancel unloads the window instead of hiding it. With the edited field gone, IEPath() gives
    // the stored path again.
    QVERIFY(!m_editor->preferences()->loadedWindow());
    QCOMPARE(m_editor->preferences()->IEPath(), QStringLiteral("/usr/bin/xdg-open"));
    QCOMPARE(stored("IEPath"), QStringLiteral("/usr/bin/xdg-open"));
    QCOMPARE(m_editor->main()->txtMain->BackColor(), quint32(0xFFFFFF));
    // Showing the window again builds a new one from the store, so neither the edited path nor the
    // blue background may come back.
    m_editor->preferences()->showWindow();
    QCOMPARE(window()->Text1->text(), QStringLiteral("/usr/bin/xdg-open"));
    QCOMPARE(window()->backColor(), quint32(0xFFFFFF));
}

void TestPreferences::escapeIsCancel()
{
    m_editor->preferences()->LoadSettings();
    m_editor->preferences()->showWindow();
    window()->Text2->setText(QStringLiteral("/edited"));
    // The key goes to the window itself, not to the edited field, and must end as a click on
    // Cancel does: window unloaded, edit lost.
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!m_editor->preferences()->loadedWindow());
    QCOMPARE(m_editor->preferences()->OperaPath(), QStringLiteral("/usr/bin/opera"));
}

void TestPreferences::okHidesAndKeepsFields()
{
    m_editor->preferences()->LoadSettings();
    m_editor->preferences()->showWindow();
    frmPreferences *w = window();
    QVERIFY(w->isVisible());
    w->Text3->setText(QStringLiteral("/opt/firefox/firefox"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    // Unlike Cancel, OK only hides the window. The same object stays loaded, so its fields go on
    // supplying the paths, and the new path is in the store as well.
    QCOMPARE(m_editor->preferences()->loadedWindow(), w);
    QCOMPARE(stored("MurzillaPath"), QStringLiteral("/opt/firefox/firefox"));
    QCOMPARE(m_editor->preferences()->MurzillaPath(), QStringLiteral("/opt/firefox/firefox"));
}

void TestPreferences::pathsAreInForceBeforeOk()
{
    m_editor->preferences()->LoadSettings();
    // The window is never shown here. Changing the fields of the loaded but hidden window is
    // enough to change what the path getters return.
    window()->Text1->setText(QStringLiteral("/a"));
    window()->Text2->setText(QStringLiteral("/b"));
    window()->Text3->setText(QStringLiteral("/c"));
    QCOMPARE(m_editor->preferences()->IEPath(), QStringLiteral("/a"));
    QCOMPARE(m_editor->preferences()->OperaPath(), QStringLiteral("/b"));
    QCOMPARE(m_editor->preferences()->MurzillaPath(), QStringLiteral("/c"));
    // The edit is in force but not saved: the store still holds the default, since OK was not
    // clicked.
    QCOMPARE(stored("IEPath"), QStringLiteral("/usr/bin/xdg-open"));
}

void TestPreferences::pathButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    // Each button must fill the field beside it. The names are looked up as object names, so they
    // have to match those set in the window.
    QTest::newRow("Command3") << "Command3"
                              << "Text1";
    QTest::newRow("Command4") << "Command4"
                              << "Text2";
    QTest::newRow("Command5") << "Command5"
                              << "Text3";
}

void TestPreferences::pathButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    m_editor->preferences()->LoadSettings();
    frmPreferences *w = window();
    auto *b = w->findChild<QPushButton *>(button);
    auto *edit = w->findChild<QLineEdit *>(field);
    const QString before = edit->text();
    // Nothing is queued for this click, and the scripted dialogs answer an empty queue with
    // Cancel; the field must keep its text.
    QTest::mouseClick(b, Qt::LeftButton); // Cancel
    QCOMPARE(edit->text(), before);
    m_dialogs.files.enqueue(QStringLiteral("/opt/browser/run"));
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("/opt/browser/run"));
    // Both clicks opened a dialog, the cancelled one included.
    QCOMPARE(m_dialogs.count(Kind::OpenFile), 2);
    const QStringList filters = m_dialogs.asked.last().file.filters;
    QCOMPARE(filters.size(), 2);
    QVERIFY(filters.first().startsWith(QStringLiteral("Programs")));
    QCOMPARE(filters.last(), QStringLiteral("All files (*)"));
    // The second dialog started from the path that was in the field before the choice, so browsing
    // begins at the current program.
    QCOMPARE(m_dialogs.asked.last().file.startName, before);
}

void TestPreferences::colorDialogCancelChangesNothing()
{
    m_editor->preferences()->LoadSettings();
    // A colour comes along with the refusal, so code that used the colour without looking at the
    // accepted flag would fail here.
    m_dialogs.colors.enqueue({false, QColor(1, 2, 3)});
    QTest::mouseClick(window()->cmdTextColor, Qt::LeftButton);
    QTest::mouseClick(window()->Command6, Qt::LeftButton); // empty queue: Cancel
    QCOMPARE(window()->textColor(), quint32(0));
    QCOMPARE(window()->backColor(), quint32(0xFFFFFF));
    QCOMPARE(m_dialogs.count(Kind::Color), 2);
    QCOMPARE(m_dialogs.asked.first().initial, QColor(Qt::black)); // not the swatch's colour
}

void TestPreferences::applyColorsIsNoChangeOfText()
{
    m_editor->preferences()->LoadSettings();
    m_editor->main()->txtMain->SetText(QStringLiteral("text"));
    // Cleared after SetText(), and the spy is made after it too, so that only what ApplyColors()
    // does is measured. Recolouring must not make an unedited document count as changed.
    m_editor->main()->text_is_changed = false;
    QSignalSpy changes(m_editor->main(), &frmMain::textChanged);
    window()->setTextColor(0x00FF00);
    window()->setBackColor(0x000080);
    m_editor->preferences()->ApplyColors();
    QCOMPARE(changes.count(), 0);
    QVERIFY(!m_editor->main()->text_is_changed);
    QCOMPARE(m_editor->main()->txtMain->colorAt(2), quint32(0x00FF00));
    QCOMPARE(m_editor->main()->txtMain->BackColor(), quint32(0x000080));
    // ApplyColors() also stores the colours, as decimal text: 0x000080 is saved as 128.
    QCOMPARE(stored("BGColor"), QString::number(0x000080));
}

void TestPreferences::applyColorsKeepsCaretAndDropsSelection()
{
    m_editor->preferences()->LoadSettings();
    TextField *f = m_editor->main()->txtMain;
    f->SetText(QStringLiteral("0123456789"));
    // Characters 4 to 6, the text 456, are selected. Afterwards the caret is still at 4 but the
    // selection length is 0.
    f->SetSelStart(4);
    f->SetSelLength(3);
    m_editor->preferences()->ApplyColors();
    QCOMPARE(f->SelStart(), qsizetype(4));
    QCOMPARE(f->SelLength(), qsizetype(0));
}

void TestPreferences::savedDocumentHoldsNoColor()
{
    m_editor->preferences()->LoadSettings();
    window()->setTextColor(0x0000FF);
    window()->setBackColor(0x00FFFF);
    // Colours are applied both before and after the text is set, so that formatting from either
    // order would show up in the saved bytes.
    m_editor->preferences()->ApplyColors();
    m_editor->main()->txtMain->SetText(QStringLiteral("<b>red</b>"));
    m_editor->preferences()->ApplyColors();
    const QString p = m_files->path() + QStringLiteral("/c.htm");
    // The new document has no file name yet, so saving asks for one and takes this queued path.
    m_dialogs.files.enqueue(p);
    QVERIFY(m_editor->documents()->SaveDocument());
    // The file holds just the typed characters and a closing CR LF. The markup is part of the
    // text, not formatting.
    QCOMPARE(testenv::readAll(p), QByteArray("<b>red</b>\r\n"));
}

void TestPreferences::tipShowsItsText()
{
    m_editor->preferences()->LoadSettings();
    QTest::mouseClick(window()->Command7, Qt::LeftButton);
    // The whole list of messages is compared, so a second message would fail the test as well as a
    // changed word.
    QCOMPARE(m_dialogs.messages(),
             QStringList{QStringLiteral(
                 "The function \"Quick Preview\" in Preview menu is based on Internet Explorer, so "
                 "usually there is no need to start Internet Explorer for preview.\r\n\r\n"
                 "The colors of text and background won't be saved into the file.")});
    QCOMPARE(m_dialogs.asked.first().buttons, Dialogs::Buttons::Ok);
    QCOMPARE(m_dialogs.asked.first().icon, Dialogs::Icon::None);
}

void TestPreferences::menuShowsWindow()
{
    m_editor->preferences()->LoadSettings();
    QAction *item = m_editor->main()->menuItem(QStringLiteral("mnuEditPreferences"));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    item->trigger();
    QVERIFY(window()->isVisible());
}

void TestPreferences::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    // Positions and sizes are in twips, relative to the parent widget. layout() divides them by 15
    // to get pixels.
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    auto row = [](const char *name, const char *parent, int l, int t, int w, int h,
                  const char *caption) {
        // The control's name serves as the row's tag too, so a failure report names the control
        // that is out of place.
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                            << QRect(l, t, w, h) << QString::fromUtf8(caption);
    };
    row("Frame2", "frmPreferences", 120, 120, 4455, 1335, "Paths");
    // 310 does not divide evenly: 310 / 15 is 20 in integer arithmetic, so the label is expected
    // 20 pixels down.
    row("Label1", "Frame2", 120, 310, 735, 255, "IE Path");
    row("Text1", "Frame2", 1080, 240, 2655, 285, "");
    row("Command3", "Frame2", 3840, 240, 495, 255, "...");
    row("Label2", "Frame2", 120, 645, 975, 255, "Opera Path");
    row("Text2", "Frame2", 1080, 600, 2655, 285, "");
    row("Command4", "Frame2", 3840, 600, 495, 255, "...");
    row("Label3", "Frame2", 120, 1005, 855, 255, "Mozilla Path");
    row("Text3", "Frame2", 1080, 960, 2655, 285, "");
    row("Command5", "Frame2", 3840, 960, 495, 255, "...");
    row("cmdClearRecentItems", "frmPreferences", 120, 1560, 4455, 375,
        "Clear list of recent files (displayed in File menu)");
    row("Frame3", "frmPreferences", 120, 2040, 4455, 855,
        "Colors (applies only to main text field)");
    row("cmdTextColor", "Frame3", 240, 360, 1095, 375, "Text...");
    row("Label4", "Frame3", 1320, 360, 855, 375, "");
    row("Command6", "Frame3", 2280, 360, 1215, 375, "Background...");
    row("Label5", "Frame3", 3480, 360, 855, 375, "");
    row("Frame1", "frmPreferences", 120, 2880, 4455, 735, "");
    row("Command7", "Frame1", 360, 240, 1215, 375, "Tip");
    row("Command1", "Frame1", 1680, 240, 1215, 375, "OK");
    row("Command2", "Frame1", 3000, 240, 1335, 375, "Cancel");
}

void TestPreferences::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    frmPreferences *w = window();
    auto *widget = w->findChild<QWidget *>(name);
    QVERIFY(widget);
    // The parent is checked before the geometry, because widget positions are relative to the
    // parent and would mean nothing under a different one.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // Integer division drops any remainder. For Frame2 it gives position 8, 8 and size 297 by 89.
    const QRect expected(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    if (name.startsWith(QLatin1String("Label")) && parent == QLatin1String("Frame2")) {
        // Path labels may grow to their caption, up to the text box beside them.
        QCOMPARE(widget->pos(), expected.topLeft());
        QCOMPARE(widget->height(), expected.height());
        // Width depends on the font in use, so only limits are checked. For Label1 the designed
        // width is 735 / 15 = 49 pixels, and Text1 starts at 1080 / 15 = 72, so the label's last
        // pixel may be 71 at most.
        QVERIFY(widget->width() >= expected.width());
        if (widget->width() > expected.width())
            QVERIFY(widget->geometry().right() < w->Text1->x());
        auto *label = static_cast<QLabel *>(widget);
        // The label must be wide enough for its caption or, if the caption is too long, reach
        // nearly to the text box. For Label1 that limit is 72 - 8 - 1 = 63 pixels.
        QVERIFY(widget->width() >= qMin(label->fontMetrics().horizontalAdvance(label->text()),
                                        w->Text1->x() - widget->x() - 1));
    } else {
        QCOMPARE(widget->geometry(), expected);
    }
    // Stays empty for the line edits, which match none of the casts below; their rows expect an
    // empty caption.
    QString text;
    if (auto *b = qobject_cast<QPushButton *>(widget))
        text = b->text();
    else if (auto *l = qobject_cast<QLabel *>(widget))
        text = l->text();
    else if (auto *g = qobject_cast<QGroupBox *>(widget))
        text = g->title();
    QCOMPARE(text, caption);
}

void TestPreferences::windowKind()
{
    frmPreferences *w = window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Preferences"));
    // 312 by 251 pixels. Equal minimum and maximum sizes then mean that the user cannot resize the
    // window.
    QCOMPARE(w->size(), QSize(4680 / 15, 3765 / 15));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    // The hint combines the minimize and maximize flags, so the result is zero only when neither
    // button is asked for.
    QVERIFY(!(w->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(!w->isModal());
    // As the default button, OK is what Enter triggers in this window.
    QVERIFY(w->Command1->isDefault());
    QVERIFY(w->Label4->frameShape() == QFrame::Box);
    QVERIFY(w->Command3->font().bold());
    QVERIFY(!w->Label4->font().bold());
}

// Supplies main(), which creates the application object and runs the private slots. The class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
