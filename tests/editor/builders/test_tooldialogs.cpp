// The image, meta and table tools on the real editor.
#include "builderfixture.h"

#include "builders/frmdidavevavutool.h"
#include "builders/frmduraviritool.h"
#include "builders/frmfonttool.h"
#include "builders/frmruzedazerar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// This is what the image tool inserts while its fields still hold their opening contents: no path,
// both sizes 0 and the stock alt text.
const QString kNoPictureTag = QStringLiteral(
    "<img src=\"\" width=\"0\" height=\"0\" alt=\"Picture cannot be displayed\">");

// Writes a solid w by h bitmap into dir and returns its full path. A failed save gives an empty
// string, which a scripted file dialog would take as a Cancel, so a test that needs the picture
// should check the path first.
QString saveBmp(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before saving to give the file
    // defined contents.
    image.fill(Qt::red);
    const QString path = dir.filePath(name);
    // The format is named outright, so it does not depend on the suffix in name.
    return image.save(path, "BMP") ? path : QString();
}

} // namespace

// Drives the three insert tools through the menus, buttons and keys a user has, then compares the
// document text with the exact tag expected. Qt Test calls init and cleanup around each test and
// each data row, so each one gets a newly opened editor, while the fixture and the picture folder
// last for the whole run. The tools have two lifetimes: the image and meta tools hide on closing
// and keep their fields, but the table tool is destroyed and built anew. A table tool pointer must
// therefore not be used once that tool has closed.
class TestToolDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. If it fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(f.start()); }
    void init()
    {
        // Pins the default locale before the editor opens, so number handling that follows it
        // cannot vary with the machine. It affects only QLocale objects made after this call.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(f.openEditor());
    }
    // Qt Test calls this after a failed test too, so a check that returns early does not leave its
    // editor open for the next test.
    void cleanup() { f.closeEditor(); }

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row made there. Renaming one of a pair without the other breaks the link.
    void eachOpenerShowsItsToolOnce_data();
    void eachOpenerShowsItsToolOnce();

    void imageToolCaptionsAndFields();
    void imageInsertWithoutPicture();
    void imagePictureFillsSizeAndFullPath();
    void imageCancelEmptiesSizeAndPath();
    void imageNoPictureKeepsLastSizeAndTakesPath();
    void imageEmptiedAltText();
    void imageFieldsSurviveCloseAndReopen();

    void metaToolCaptionsAndFields();
    void metaInsertRightAfterOpening();
    void metaResultIsLive_data();
    void metaResultIsLive();
    void metaHandEditInsertedUntilNextRebuild();
    void metaFieldsSurviveCloseAndReopen();

    void tableToolCaptionsAndPlaces();
    void tableInsertReplacesSelectionAndCloses();
    void tableInsertFromFields_data();
    void tableInsertFromFields();
    void tableRefusesUnusableCounts_data();
    void tableRefusesUnusableCounts();
    void tableStartsFromInitialContentsOnEveryOpening_data();
    void tableStartsFromInitialContentsOnEveryOpening();
    void tableSwatchlyMissingReportsTheLauncherError();

    void closingTheMainWindowClosesEveryBuilderWindow();

private:
    // Triggers the menu item first and only then asks for the tool, so the pointer belongs to the
    // window just shown. After a close it returns the same object as before, because the tool was
    // only hidden.
    frmDurAviriTool *openImage()
    {
        f.trigger("mnuToolsDurAviri");
        return f.builders()->durAviriTool();
    }
    frmDidaVevavuTool *openMeta()
    {
        f.trigger("mnuToolsDidaVevavu");
        return f.builders()->didaVevavuTool();
    }
    // Unlike the other two openers, this gives a new object after each close, so callers have to
    // take the returned pointer again when they reopen the tool.
    frmRuzedAzerar *openTable()
    {
        f.trigger("mnuToolsRuzedAzerar");
        return f.builders()->ruzedAzerar();
    }

    // Shared by all tests: started once in initTestCase, with the editor opened and closed around
    // each test.
    BuilderFixture f;
    // Holds the picture files for the whole run and deletes them when the test object goes. As the
    // folder is shared, each test uses file names of its own.
    QTemporaryDir m_pictures;
};

// Lists two openers for each of the three tool windows, so a broken connection shows up under the
// name of the opener at fault.
void TestToolDialogs::eachOpenerShowsItsToolOnce_data()
{
    QTest::addColumn<QString>("opener"); // a menu item, or a button name
    QTest::addColumn<QString>("window");
    QTest::newRow("tools-duraviri") << "mnuToolsDurAviri"
                                    << "frmDurAviriTool";
    QTest::newRow("popup-duraviri") << "mnuPopUpIMGTool"
                                    << "frmDurAviriTool";
    QTest::newRow("tools-didavevavu") << "mnuToolsDidaVevavu"
                                      << "frmDidaVevavuTool";
    QTest::newRow("popup-didavevavu") << "mnuPopUpMETAMMTool"
                                      << "frmDidaVevavuTool";
    QTest::newRow("tools-ruzedazerar") << "mnuToolsRuzedAzerar"
                                       << "frmRuzedAzerar";
    QTest::newRow("table-button") << "cmdTABLE"
                                  << "frmRuzedAzerar";
}

// Opens the tool twice through the same opener and expects the window count to go 0, 1, 1: the
// second call must reuse the window already there.
void TestToolDialogs::eachOpenerShowsItsToolOnce()
{
    QFETCH(QString, opener);
    QFETCH(QString, window);
    // Looks for an action with this name first and falls back to a tag button, which lets one
    // column hold both kinds. Of the rows above, only cmdTABLE takes the second branch.
    auto open = [&] {
        if (QAction *a = f.main()->findChild<QAction *>(opener))
            a->trigger();
        else
            QTest::mouseClick(f.main()->tagButton(opener), Qt::LeftButton);
    };
    // Also shows that closing the editor after the previous row left no window of this name
    // behind.
    QCOMPARE(BuilderFixture::windowCount(window), 0);
    open();
    QCOMPARE(BuilderFixture::windowCount(window), 1);
    QWidget *w = nullptr;
    // The window is found by object name because the rows cover three unrelated classes.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == window)
            w = top;
    QVERIFY(w && w->isVisible());
    // QVERIFY has returned if w is null; the analyzer cannot see that.
    QVERIFY(!w->isModal()); // NOLINT(clang-analyzer-core.CallAndMessage)
    // The window system reports activation some time after the window is shown, so this has to
    // wait rather than check once.
    QTRY_VERIFY(w->isActiveWindow());
    open();
    QCOMPARE(BuilderFixture::windowCount(window), 1);
    // The document was never filled here, so it must still be empty: opening a tool inserts
    // nothing.
    QVERIFY(f.txt()->Text().isEmpty());
}

void TestToolDialogs::imageToolCaptionsAndFields()
{
    frmDurAviriTool *w = openImage();
    QCOMPARE(w->windowTitle(), QStringLiteral("Add Image Tool"));
    QCOMPARE(w->size(), QSize(312, 161));
    // With no close box or system menu, the user leaves this window through its buttons or Escape,
    // both of which only hide it.
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(w->Label1->text(), QStringLiteral("Picture width:"));
    QCOMPARE(w->Label2->text(), QStringLiteral("Picture height:"));
    QCOMPARE(w->Label3->text(), QStringLiteral("Path:"));
    QCOMPARE(w->Label5->text(), QStringLiteral("Alt text:"));
    QCOMPARE(w->Label6->text(),
             QStringLiteral("Note: Alt text replaces a picture when it cannot be displayed."));
    QCOMPARE(w->Text1->text(), QStringLiteral("0"));
    QCOMPARE(w->Text2->text(), QStringLiteral("0"));
    // The sizes cannot be typed, as they come from the chosen picture. The path stays open to
    // typing, which imageEmptiedAltText relies on.
    QVERIFY(!w->Text1->isEnabled() && !w->Text2->isEnabled());
    QVERIFY(w->Text3->text().isEmpty() && w->Text3->isEnabled());
    QCOMPARE(w->Text5->text(), QStringLiteral("Picture cannot be displayed"));
    QCOMPARE(w->Command1->text(), QStringLiteral("Open a picture..."));
    // text() returns the raw caption; the doubled ampersand is drawn as a single one.
    QCOMPARE(w->Command2->text(), QStringLiteral("Insert tag && close"));
    QCOMPARE(w->Command3->text(), QStringLiteral("Close"));
    // Return opens the file dialog here. In the meta and table tools the default button is the one
    // that inserts.
    QVERIFY(w->Command1->isDefault());
    QCOMPARE(w->Command1->geometry(), QRect(8, 128, 97, 25));
    QCOMPARE(w->Command2->geometry(), QRect(104, 128, 129, 25));
    QCOMPARE(w->Command3->geometry(), QRect(232, 128, 73, 25));
    QCOMPARE(w->Text3->geometry(), QRect(88, 64, 81, 25));
    QCOMPARE(w->Picture1->pos(), QPoint(176, 16));
    // The picture area is already filled before a file is chosen, even though both size fields
    // read 0.
    QVERIFY(!w->Picture1->pixmap().isNull());
}

// The selection is given as start and length: 3, 3 covers "old" in "<p>old</p>", so the tag
// replaces that word and the surrounding p tags stay.
void TestToolDialogs::imageInsertWithoutPicture()
{
    f.prepare(QStringLiteral("<p>old</p>"), 3, 3);
    frmDurAviriTool *w = openImage();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), "<p>" + kNoPictureTag + "</p>");
    QVERIFY(w->isHidden());
    QCOMPARE(f.builders()->durAviriTool(), w); // hidden, not discarded
    QVERIFY(f.focusInText());
}

void TestToolDialogs::imagePictureFillsSizeAndFullPath()
{
    // The space in the name is deliberate input: the path must reach the src attribute exactly as
    // it is, with no encoding.
    const QString path = saveBmp(m_pictures, QStringLiteral("pic 120.bmp"), 120, 80);
    QVERIFY(!path.isEmpty());
    f.prepare(QString(), 0, 0);
    frmDurAviriTool *w = openImage();
    // The answer is queued before the click because the scripted dialog replies during the click,
    // and the fields are checked straight after it.
    f.m_dialogs.files.enqueue(path);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::OpenFile), 1);
    const Dialogs::FileRequest &request = f.m_dialogs.asked.first().file;
    // The designed four first, then the kinds added after them.
    QCOMPARE(request.filters, QStringList({"All picture files (*.bmp *.jpg *.gif)",
                                           "Bitmaps (*.bmp)", "JPEGs (*.jpg)", "GIFs (*.gif)",
                                           "PNG pictures (*.png)", "JPEG pictures (*.jpeg)",
                                           "WebP pictures (*.webp)", "SVG pictures (*.svg)"}));
    QVERIFY(request.fileMustExist);
    QVERIFY(request.hideReadOnly);
    QCOMPARE(w->Text1->text(), QStringLiteral("120"));
    QCOMPARE(w->Text2->text(), QStringLiteral("80"));
    QCOMPARE(w->Text3->text(), path);
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::Message), 0);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // The tag is put together from the four fields, so the 120 by 80 picture gives width 120 and
    // height 80 alongside the full path.
    QCOMPARE(f.txt()->Text(), "<img src=\"" + path
                                  + "\" width=\"120\" height=\"80\" "
                                    "alt=\"Picture cannot be displayed\">");
}

// A cancelled file dialog does not leave the earlier choice standing: size and path become empty,
// not 0, while the alt text and the open window are untouched.
void TestToolDialogs::imageCancelEmptiesSizeAndPath()
{
    const QString path = saveBmp(m_pictures, QStringLiteral("c.bmp"), 30, 20);
    frmDurAviriTool *w = openImage();
    f.m_dialogs.files.enqueue(path);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Proves the fields were filled first, so that finding them empty below can only be the work
    // of the Cancel.
    QCOMPARE(w->Text1->text(), QStringLiteral("30"));
    f.m_dialogs.files.enqueue(QString()); // Cancel
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(w->Text1->text().isEmpty());
    QVERIFY(w->Text2->text().isEmpty());
    QVERIFY(w->Text3->text().isEmpty());
    QCOMPARE(w->Text5->text(), QStringLiteral("Picture cannot be displayed"));
    QVERIFY(w->isVisible());
}

// A file that cannot be read as a picture still sets the path, but the sizes stay those of the
// last picture that loaded. So the sizes go 0, then 64 by 48, then still 64 by 48, while the path
// ends on the text file.
void TestToolDialogs::imageNoPictureKeepsLastSizeAndTakesPath()
{
    const QString picture = saveBmp(m_pictures, QStringLiteral("k.bmp"), 64, 48);
    const QString text = m_pictures.filePath(QStringLiteral("notes.gif"));
    // The suffix passes the dialog's picture filter but the contents are plain text, so loading it
    // must fail.
    QVERIFY(testenv::writeAll(text, "no picture here"));
    frmDurAviriTool *w = openImage();
    f.m_dialogs.files.enqueue(text);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(w->Text1->text(), QStringLiteral("0")); // the holder had no picture yet
    QCOMPARE(w->Text3->text(), text);
    // The answers come off the queue in order: the first click below gets the real picture, the
    // second the text file.
    f.m_dialogs.files.enqueue(picture);
    f.m_dialogs.files.enqueue(text);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(w->Text1->text(), QStringLiteral("64"));
    QCOMPARE(w->Text2->text(), QStringLiteral("48"));
    QCOMPARE(w->Text3->text(), text);
    // The failed loads are silent; the user gets no message about them.
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::Message), 0);
}

// An emptied alt text still writes the attribute, as alt="", instead of dropping it or going back
// to the stock wording. The path is typed by hand here, so no picture is loaded and the sizes stay
// 0.
void TestToolDialogs::imageEmptiedAltText()
{
    f.prepare(QString(), 0, 0);
    frmDurAviriTool *w = openImage();
    w->Text5->clear();
    w->Text3->setText(QStringLiteral("a.gif"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(),
             QStringLiteral("<img src=\"a.gif\" width=\"0\" height=\"0\" alt=\"\">"));
}

// Closing keeps the fields because the tool is only hidden. The document must still read "doc",
// since Close inserts nothing.
void TestToolDialogs::imageFieldsSurviveCloseAndReopen()
{
    const QString path = saveBmp(m_pictures, QStringLiteral("s.bmp"), 12, 34);
    f.prepare(QStringLiteral("doc"), 0, 0);
    frmDurAviriTool *w = openImage();
    f.m_dialogs.files.enqueue(path);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    w->Text5->setText(QStringLiteral("my alt"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QVERIFY(w->isHidden());
    QVERIFY(f.focusInText());
    QCOMPARE(f.txt()->Text(), QStringLiteral("doc"));
    // The same pointer coming back proves the window was reused, not rebuilt with copied values.
    QCOMPARE(openImage(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->Text1->text(), QStringLiteral("12"));
    QCOMPARE(w->Text2->text(), QStringLiteral("34"));
    QCOMPARE(w->Text3->text(), path);
    QCOMPARE(w->Text5->text(), QStringLiteral("my alt"));
    // Escape is Close, and hides too.
    QTest::keyClick(w->Text5, Qt::Key_Escape);
    QVERIFY(w->isHidden());
    QCOMPARE(f.builders()->durAviriTool(), w);
}

void TestToolDialogs::metaToolCaptionsAndFields()
{
    frmDidaVevavuTool *w = openMeta();
    QCOMPARE(w->windowTitle(), QStringLiteral("DidaVevavu Tool"));
    QCOMPARE(w->size(), QSize(276, 215));
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w->Label1->text(), QStringLiteral("Attribute 1"));
    QCOMPARE(w->Label2->text(), QStringLiteral("Value 1"));
    QCOMPARE(w->Label3->text(), QStringLiteral("Attribute 2"));
    QCOMPARE(w->Label4->text(), QStringLiteral("Value 2"));
    QCOMPARE(w->Label5->text(), QStringLiteral("Result:"));
    QVERIFY(!w->Combo1->isEditable());
    QCOMPARE(w->Combo1->count(), 2);
    QCOMPARE(w->Combo1->itemText(0), QStringLiteral("name"));
    QCOMPARE(w->Combo1->itemText(1), QStringLiteral("http-equiv"));
    // No attribute is chosen at the start, which is why the first down-arrow press in the later
    // tests lands on item 0, "name".
    QCOMPARE(w->Combo1->currentIndex(), -1);
    QCOMPARE(w->Combo1->toolTip(),
             QStringLiteral("Select whether a meta tag will be transmitted as a part of HTTP "
                            "header or not."));
    QCOMPARE(w->Text2->text(), QStringLiteral("content"));
    // The second attribute is always "content" and cannot be changed; only its value can.
    QVERIFY(!w->Text2->isEnabled());
    QCOMPARE(w->Text4->toPlainText(), QStringLiteral("<meta>"));
    // The result box takes hand edits, and metaHandEditInsertedUntilNextRebuild covers what
    // becomes of them.
    QVERIFY(!w->Text4->isReadOnly());
    // The single ampersand marks the shortcut letter, while the doubled one is drawn as a plain
    // ampersand.
    QCOMPARE(w->Command1->text(), QStringLiteral("&Insert tag && close"));
    QCOMPARE(w->Command2->text(), QStringLiteral("&Close"));
    QVERIFY(w->Command1->isDefault());
    QCOMPARE(w->Text4->geometry(), QRect(72, 136, 198, 43));
    QCOMPARE(w->Command1->geometry(), QRect(72, 184, 113, 25));
    QCOMPARE(w->Command2->geometry(), QRect(192, 184, 73, 25));
}

// The result is rebuilt only when a field changes, so an untouched tool inserts its opening text,
// a bare "<meta>", with no empty attributes. It replaces the selected "x".
void TestToolDialogs::metaInsertRightAfterOpening()
{
    f.prepare(QStringLiteral("x"), 0, 1);
    frmDidaVevavuTool *w = openMeta();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(), QStringLiteral("<meta>"));
    QVERIFY(w->isHidden());
    QVERIFY(f.focusInText());
}

void TestToolDialogs::metaResultIsLive_data()
{
    QTest::addColumn<int>("choose"); // down-arrow presses on the attribute list; 0: none
    QTest::addColumn<QString>("value1");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("result");
    QTest::newRow("name-keywords-news") << 1 << "keywords"
                                        << "news"
                                        << "<meta name=\"keywords\" content=\"news\">";
    // With no attribute chosen the tag has nothing before the first equals sign, and the empty
    // second value still gives content="". The result follows the fields as they are, even half
    // filled.
    QTest::newRow("value-before-attribute") << 0 << "keywords"
                                            << ""
                                            << "<meta =\"keywords\" content=\"\">";
    // Two presses go from no choice to item 0 and then to item 1, "http-equiv".
    QTest::newRow("http-equiv") << 2 << "refresh"
                                << "5"
                                << "<meta http-equiv=\"refresh\" content=\"5\">";
}

// Feeds the fields by simulated keys, so the result is rebuilt by the same change signals as real
// typing, then inserts with Return and expects the document to match the result box.
void TestToolDialogs::metaResultIsLive()
{
    QFETCH(int, choose);
    QFETCH(QString, value1);
    QFETCH(QString, value2);
    QFETCH(QString, result);
    f.prepare(QString(), 0, 0);
    frmDidaVevavuTool *w = openMeta();
    for (int i = 0; i < choose; ++i)
        QTest::keyClick(w->Combo1, Qt::Key_Down);
    QTest::keyClicks(w->Text1, value1);
    QTest::keyClicks(w->Text3, value2);
    QCOMPARE(w->Text4->toPlainText(), result);
    w->Text1->setFocus();
    QTest::keyClick(w->Text1, Qt::Key_Return); // the default button
    QCOMPARE(f.txt()->Text(), result);
    QVERIFY(w->isHidden());
}

// Insert takes the text in the result box as it stands, so a hand edit wins over the fields. The
// next change to a field rebuilds the tag from the fields and drops the edit.
void TestToolDialogs::metaHandEditInsertedUntilNextRebuild()
{
    f.prepare(QString(), 0, 0);
    frmDidaVevavuTool *w = openMeta();
    QTest::keyClicks(w->Text1, QStringLiteral("k"));
    w->Text4->setPlainText(QStringLiteral("<meta charset=\"x\">\nsecond"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // A line break in the result box reaches the document as CR LF.
    QCOMPARE(f.txt()->Text(), QStringLiteral("<meta charset=\"x\">\r\nsecond"));
    // The returned pointer can be ignored because this tool was only hidden, so w still points to
    // it.
    openMeta();
    w->Text4->setPlainText(QStringLiteral("edited"));
    QTest::keyClicks(w->Text3, QStringLiteral("v"));
    // "edited" is gone, and the "k" typed before the insert is still there: the first value
    // outlived both the insert and the reopening.
    QCOMPARE(w->Text4->toPlainText(), QStringLiteral("<meta =\"k\" content=\"v\">"));
}

// The attribute choice, both values and the built result all survive a close, and the empty
// document shows that Close inserted nothing.
void TestToolDialogs::metaFieldsSurviveCloseAndReopen()
{
    frmDidaVevavuTool *w = openMeta();
    QTest::keyClick(w->Combo1, Qt::Key_Down);
    QTest::keyClicks(w->Text1, QStringLiteral("robots"));
    QTest::keyClicks(w->Text3, QStringLiteral("none"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(w->isHidden());
    QVERIFY(f.focusInText());
    QVERIFY(f.txt()->Text().isEmpty());
    QCOMPARE(openMeta(), w);
    QCOMPARE(w->Combo1->currentText(), QStringLiteral("name"));
    QCOMPARE(w->Text1->text(), QStringLiteral("robots"));
    QCOMPARE(w->Text3->text(), QStringLiteral("none"));
    QCOMPARE(w->Text4->toPlainText(), QStringLiteral("<meta name=\"robots\" content=\"none\">"));
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    QVERIFY(w->isHidden());
}

void TestToolDialogs::tableToolCaptionsAndPlaces()
{
    frmRuzedAzerar *w = openTable();
    QCOMPARE(w->windowTitle(), QStringLiteral("RuzedAzerar"));
    QCOMPARE(w->size(), QSize(340, 368));
    // This window has a close box, unlike the other two tools; it is one of the four ways out that
    // are tried in tableStartsFromInitialContentsOnEveryOpening.
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(w->Label1->text(),
             QStringLiteral("Select the parameters you need, and then press \"Insert\"."));
    QCOMPARE(w->Label2->text(), QStringLiteral("Rows"));
    QCOMPARE(w->Label3->text(), QStringLiteral("Cols"));
    QCOMPARE(w->Text1->text(), QStringLiteral("3"));
    QCOMPARE(w->Text2->text(), QStringLiteral("3"));

    // One entry per optional attribute, in order from top to bottom. The position check below
    // depends on that order.
    const struct {
        const char *box;
        const char *caption;
        const char *field;
        const char *value;
    } rows[] = {
        {"chkAlign", "Align", "cmbAlign", "center"},
        {"chkValign", "Vertical Align", "cmbValign", "middle"},
        {"chkBorder", "Border", "txtBorder", "0"},
        {"chkCellpadding", "Cellpadding", "txtCellpadding", "0"},
        {"chkCellspacing", "Cellspacing", "txtCellspacing", "0"},
        {"chkHeight", "Height", "txtHeight", "100%"},
        {"chkWidth", "Width", "txtWidth", "100%"},
        {"chkBGColor", "BG Color", "txtBGColor", "green"},
    };
    // Starts at 2 because rows 0 and 1 of the form belong to Rows and Cols, which have no check
    // box.
    int row = 2;
    for (const auto &r : rows) {
        auto *box = w->findChild<QCheckBox *>(QString::fromLatin1(r.box));
        QVERIFY2(box, r.box);
        QCOMPARE(box->text(), QString::fromLatin1(r.caption));
        QVERIFY(!box->isChecked());
        QWidget *field = w->findChild<QWidget *>(QString::fromLatin1(r.field));
        QVERIFY2(field, r.field);
        // The rows lie 24 pixels apart, starting at 48. The first field checked, row 2, is at (720
        // + 720) / 15 = 96 and the last, row 9, at (720 + 3240) / 15 = 264.
        QCOMPARE(field->pos(), QPoint(96, (720 + 360 * row) / 15));
        QCOMPARE(field->width(), 57);
        // Two of the fields are editable combo boxes and the other six are line edits, so the
        // value is read according to the kind found.
        if (auto *combo = qobject_cast<QComboBox *>(field)) {
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->currentText(), QString::fromLatin1(r.value));
        } else {
            QCOMPARE(qobject_cast<QLineEdit *>(field)->text(), QString::fromLatin1(r.value));
        }
        ++row;
    }
    QCOMPARE(w->cmbAlign->count(), 3);
    QCOMPARE(w->cmbAlign->itemText(0), QStringLiteral("left"));
    QCOMPARE(w->cmbValign->itemText(1), QStringLiteral("bottom"));
    QCOMPARE(w->chkNbsp->text(), QStringLiteral("Insert &&nbsp; to each cell"));
    QVERIFY(!w->chkNbsp->isChecked());

    const char *descriptions[] = {"Number of rows in the table",
                                  "Number of columns",
                                  "Table alignment",
                                  "Vertical alignment",
                                  "Border of table (0 for none)",
                                  "Space beetween border and text",
                                  "Space beetween cells",
                                  "Table's height (% or pixels)",
                                  "Table's width (% or pixels)",
                                  "Not Ozric Vell but BackGround"};
    // Checked before the loop, which indexes the list up to 9.
    QCOMPARE(w->Label4.size(), 10);
    for (int i = 0; i < 10; ++i) {
        QLabel *l = w->findChild<QLabel *>(QStringLiteral("Label4_%1").arg(i));
        // The label found by name must be the one at the same index in the list, so the names and
        // the list cannot drift apart.
        QCOMPARE(l, w->Label4.at(i));
        QCOMPARE(l->text(), QString::fromLatin1(descriptions[i]));
        // Same formula as for the fields, so description i sits level with form row i.
        QCOMPARE(l->geometry(), QRect(160, (720 + 360 * i) / 15, 177, 17));
        QCOMPARE(l->frameShape(), QFrame::Box);
    }
    QCOMPARE(w->Label5->text(),
             QStringLiteral("Otherwise, if the cell is empty, its border won't be displayed"));
    QCOMPARE(w->Label5->frameShape(), QFrame::Box);
    QCOMPARE(w->Command3->text(), QStringLiteral("Swatchly"));
    QCOMPARE(w->Command2->text(), QStringLiteral("Insert"));
    QCOMPARE(w->Command1->text(), QStringLiteral("&Close"));
    QVERIFY(w->Command2->isDefault());
    QCOMPARE(w->Command3->geometry(), QRect(96, 336, 81, 25));
    QCOMPARE(w->Command2->geometry(), QRect(184, 336, 81, 25));
    QCOMPARE(w->Command1->geometry(), QRect(272, 336, 65, 25));
    auto *dark = w->findChild<QFrame *>("Line1");
    auto *light = w->findChild<QFrame *>("Line2");
    QVERIFY(dark && light);
    // The two lines lie directly under each other, just above the buttons at 336, and so read as
    // one grooved divider.
    QCOMPARE(dark->y(), 328);
    QCOMPARE(light->y(), 329);
}

void TestToolDialogs::tableInsertReplacesSelectionAndCloses()
{
    // Start 7 and length 8 cover exactly "SELECTED"; the spaces on both sides must survive in the
    // result.
    f.prepare(QStringLiteral("before SELECTED after"), 7, 8);
    frmRuzedAzerar *w = openTable();
    w->Text1->setText(QStringLiteral("1"));
    w->Text2->setText(QStringLiteral("2"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(f.txt()->Text(),
             QStringLiteral("before <table>\r\n<tr>\r\n\r\n<td></td>\r\n<td></td>\r\n\r\n"
                            "</tr>\r\n\r\n</table> after"));
    // The tool is not necessarily gone when the click returns, so this waits until the builders no
    // longer hold it.
    QTRY_VERIFY(!f.builders()->ruzedAzerar());
    // The text built for this table must not linger in the module, where it could leak into the
    // next one.
    QVERIFY(f.builders()->tableModule().table_text.isEmpty());
    QVERIFY(f.focusInText());
}

void TestToolDialogs::tableInsertFromFields_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cols");
    // The check boxes to click, by object name and in clicking order.
    QTest::addColumn<QStringList>("tick");
    QTest::addColumn<QString>("emptied"); // a value field emptied by hand
    QTest::addColumn<QString>("table");
    const QString nbspRow = "<tr>\r\n\r\n<td>&nbsp;</td>\r\n<td>&nbsp;</td>\r\n<td>&nbsp;</td>\r\n"
                            "\r\n</tr>\r\n";
    QTest::newRow("defaults-3x3-nbsp")
        << "3"
        << "3" << QStringList{"chkNbsp"} << ""
        << "<table>\r\n" + nbspRow + nbspRow + nbspRow + "\r\n</table>";
    // Zero rows is accepted, not refused: the result is the table tags with nothing between them.
    QTest::newRow("rows-0") << "0"
                            << "3" << QStringList() << ""
                            << "<table>\r\n\r\n</table>";
    // A negative count gives the same empty table as zero.
    QTest::newRow("rows-negative") << "-2"
                                   << "3" << QStringList() << ""
                                   << "<table>\r\n\r\n</table>";
    // With no columns the two rows are still written, each without a cell.
    QTest::newRow("cols-0-rows-2")
        << "2"
        << "0" << QStringList() << ""
        << "<table>\r\n<tr>\r\n\r\n\r\n</tr>\r\n<tr>\r\n\r\n\r\n</tr>\r\n"
           "\r\n</table>";
    // A fraction is accepted as a number, and 2.5 gives two rows.
    QTest::newRow("rows-two-and-a-half")
        << "2.5"
        << "1" << QStringList() << ""
        << "<table>\r\n<tr>\r\n\r\n<td></td>\r\n\r\n</tr>\r\n<tr>\r\n\r\n<td></td>\r\n\r\n</tr>\r\n"
           "\r\n</table>";
    QTest::newRow("align-border-width")
        << "0"
        << "0" << QStringList{"chkAlign", "chkBorder", "chkWidth"} << ""
        << "<table align=\"center\" border=\"0\" width=\"100%\">\r\n\r\n</table>";
    // The boxes are ticked in the reverse of the order expected in the tag, which shows that the
    // attributes follow a fixed order and not the order of ticking.
    QTest::newRow("all-eight")
        << "0"
        << "0" << QStringList{"chkBGColor",     "chkWidth",  "chkHeight", "chkCellspacing",
                              "chkCellpadding", "chkBorder", "chkValign", "chkAlign"}
        << ""
        << "<table align=\"center\" valign=\"middle\" border=\"0\" cellpadding=\"0\" "
           "cellspacing=\"0\" height=\"100%\" width=\"100%\" bgcolor=\"green\">\r\n\r\n</table>";
    // The tick alone decides whether the attribute is written; an emptied field gives an empty
    // value.
    QTest::newRow("ticked-and-emptied") << "0"
                                        << "0" << QStringList{"chkWidth"} << "txtWidth"
                                        << "<table width=\"\">\r\n\r\n</table>";
    QTest::newRow("combo-emptied") << "0"
                                   << "0" << QStringList{"chkValign"} << "cmbValign"
                                   << "<table valign=\"\">\r\n\r\n</table>";
}

void TestToolDialogs::tableInsertFromFields()
{
    QFETCH(QString, rows);
    QFETCH(QString, cols);
    QFETCH(QStringList, tick);
    QFETCH(QString, emptied);
    QFETCH(QString, table);
    f.prepare(QString(), 0, 0);
    frmRuzedAzerar *w = openTable();
    w->Text1->setText(rows);
    w->Text2->setText(cols);
    for (const QString &name : tick) {
        auto *box = w->findChild<QCheckBox *>(name);
        QVERIFY2(box, qPrintable(name));
        // Clicks near the left edge, on the box itself, because the middle of a wide check box can
        // lie beyond its caption, where a click does nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(box->isChecked());
    }
    if (!emptied.isEmpty()) {
        // A combo box has to be emptied through its inner line edit. Names that belong to no combo
        // box fall through to the plain line edit.
        if (auto *combo = w->findChild<QComboBox *>(emptied))
            combo->lineEdit()->clear();
        else
            w->findChild<QLineEdit *>(emptied)->clear();
    }
    // The clicks above may have left the focus on a check box, so it goes back to a line edit
    // before Return is pressed.
    w->Text1->setFocus();
    QTest::keyClick(w->Text1, Qt::Key_Return); // Insert is the default button
    QCOMPARE(f.txt()->Text(), table);
    QCOMPARE(f.m_dialogs.asked.size(), 0);
    QTRY_VERIFY(!f.builders()->ruzedAzerar());
}

void TestToolDialogs::tableRefusesUnusableCounts_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cols");
    QTest::newRow("rows-letters") << "three"
                                  << "3";
    QTest::newRow("rows-empty") << ""
                                << "3";
    QTest::newRow("cols-letters") << "3"
                                  << "x";
    // 1001 is the first whole number over the limit of 1000 that the message names.
    QTest::newRow("rows-over-thousand") << "1001"
                                        << "3";
    QTest::newRow("cols-over-thousand") << "3"
                                        << "5000";
    // Two bad counts must still bring up just one message, as the test checks for every row.
    QTest::newRow("both-bad") << "a"
                              << "b";
}

// A refused insert must leave everything as it was: the text, the changed flag, the open tool and
// the module's table text.
void TestToolDialogs::tableRefusesUnusableCounts()
{
    QFETCH(QString, rows);
    QFETCH(QString, cols);
    f.prepare(QStringLiteral("unchanged"), 0, 9);
    // Cleared after the text is set up, so that the check below sees only what the refused insert
    // does to it.
    f.main()->text_is_changed = false;
    frmRuzedAzerar *w = openTable();
    w->Text1->setText(rows);
    w->Text2->setText(cols);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(f.m_dialogs.count(ScriptedDialogs::Kind::Message), 1);
    QCOMPARE(f.m_dialogs.asked.first().text,
             QStringLiteral("Rows and Cols must be numbers not greater than 1000."));
    QCOMPARE(f.txt()->Text(), QStringLiteral("unchanged"));
    QVERIFY(!f.main()->text_is_changed);
    // Carries out any pending deletion now. Without this, a tool wrongly marked for deletion would
    // still be there for the next two checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.builders()->ruzedAzerar(), w);
    QVERIFY(w->isVisible());
    QVERIFY(f.builders()->tableModule().table_text.isEmpty());
}

// Covers every way out of the tool that these tests use; insert is the only one that also writes
// to the document.
void TestToolDialogs::tableStartsFromInitialContentsOnEveryOpening_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close-button") << "close";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close-box") << "box";
    QTest::newRow("insert") << "insert";
}

// Changes a field of each kind, leaves in the way the row names, and expects the opening contents
// in the next window, because a new one is built each time.
void TestToolDialogs::tableStartsFromInitialContentsOnEveryOpening()
{
    QFETCH(QString, how);
    frmRuzedAzerar *w = openTable();
    w->Text1->setText(QStringLiteral("1"));
    w->Text2->setText(QStringLiteral("1"));
    w->chkBorder->setChecked(true);
    w->chkNbsp->setChecked(true);
    w->txtBGColor->setText(QStringLiteral("red"));
    w->cmbAlign->setEditText(QStringLiteral("left"));
    if (how == QLatin1String("close"))
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(w->txtBGColor, Qt::Key_Escape);
    else if (how == QLatin1String("box"))
        QVERIFY(w->close());
    else
        QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTRY_VERIFY(!f.builders()->ruzedAzerar());
    // The editor starts empty for each row, so there is text only when the way out was Insert.
    QCOMPARE(f.txt()->Text().isEmpty(), how != QLatin1String("insert"));
    // The old pointer went with the closed window, so w has to be set again before it is read.
    w = openTable();
    QCOMPARE(w->Text1->text(), QStringLiteral("3"));
    QCOMPARE(w->Text2->text(), QStringLiteral("3"));
    QVERIFY(!w->chkBorder->isChecked());
    QVERIFY(!w->chkNbsp->isChecked());
    QCOMPARE(w->txtBGColor->text(), QStringLiteral("green"));
    QCOMPARE(w->cmbAlign->currentText(), QStringLiteral("center"));
}

// Relies on the helper program not being found where the tests run. The failure must be reported
// and the table tool must stay open, so the user loses nothing.
void TestToolDialogs::tableSwatchlyMissingReportsTheLauncherError()
{
    frmRuzedAzerar *w = openTable();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    // No question first: straight to the launcher, whose failure is the one message.
    QCOMPARE(f.m_dialogs.asked.size(), 1);
    const ScriptedDialogs::Asked &error = f.m_dialogs.asked.first();
    // Only the start and end of the message are compared; the part between them is left free to
    // vary.
    QVERIFY2(error.text.startsWith(QStringLiteral("Error: ")), qPrintable(error.text));
    QVERIFY2(error.text.endsWith(QStringLiteral(
                 "\r\nThe required program must be in the same directory as Tagloom")),
             qPrintable(error.text));
    QCOMPARE(error.icon, Dialogs::Icon::Critical);
    QCOMPARE(f.builders()->ruzedAzerar(), w);
    QVERIFY(w->isVisible());
}

// Opens all three tools plus the font tool and its prompt, five windows in all, and expects
// closing the main window to take every one of them along.
void TestToolDialogs::closingTheMainWindowClosesEveryBuilderWindow()
{
    f.trigger("mnuToolsFont");
    QTest::mouseClick(f.builders()->fontTool()->Command1, Qt::LeftButton); // the prompt
    openImage();
    openMeta();
    openTable();
    const QStringList names = {"frmFontTool", "frmFontToolEnterObject", "frmDurAviriTool",
                               "frmDidaVevavuTool", "frmRuzedAzerar"};
    for (const QString &name : names)
        QCOMPARE(BuilderFixture::windowCount(name), 1);
    // Leaves no unsaved text on record, so the close below has no changes to ask about.
    f.main()->text_is_changed = false;
    QVERIFY(f.main()->close());
    // A window passes if it is gone or merely hidden, because some of the tools are kept as hidden
    // objects.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!names.contains(w->objectName()) || !w->isVisible(), qPrintable(w->objectName()));
    // Hiding is not enough for these two: the builders must let go of them, which may happen only
    // after the close has returned.
    QTRY_VERIFY(!f.builders()->fontTool());
    QTRY_VERIFY(!f.builders()->ruzedAzerar());
}

// Supplies the main function with the QApplication that widgets need. The include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestToolDialogs)
#include "test_tooldialogs.moc"
