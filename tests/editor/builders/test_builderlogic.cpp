// What the four tag builders compute, apart from their windows: the font tag and
// stylesheet block, the img tag and picture size, the meta tag, the table, and the
// numbered texts their windows show.
#include "builders/fontmodule.h"
#include "builders/imagetool.h"
#include "builders/mdlruzedazerar.h"
#include "builders/metatool.h"
#include "resources/strings.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using fontmodule::FontFields;
using ruzedazerar::CountResult;
using ruzedazerar::TableOptions;

// Makes the type storable in a QVariant, which addColumn and QFETCH need to carry it from a data
// slot to its test. The macro has to stand outside any namespace and ahead of the first column of
// that type, which is why it comes before the anonymous namespace.
Q_DECLARE_METATYPE(FontFields)
Q_DECLARE_METATYPE(TableOptions)
Q_DECLARE_METATYPE(CountResult)

namespace {

// The face a freshly constructed FontFields already holds. Rows built from a plain FontFields
// expect it in their output, and the font list must contain it as one entry, commas included.
const QString kDefaultFace = QStringLiteral("Helvetica,Tahoma,Arial,sans-serif");

// Fields that give no attribute and no declaration at all. A plain FontFields is not enough for
// that, because it starts with the default face, so the face has to be cleared.
FontFields emptyFields()
{
    FontFields f;
    f.face.clear();
    return f;
}

// Each text field gets a different value, so two attributes written in each other's place would
// show up in the comparison. The tooltip belongs to the tag alone and the background to the
// stylesheet alone, so neither expected text contains all of the values.
FontFields allFields()
{
    FontFields f;
    f.face = QStringLiteral("Arial");
    f.tooltip = QStringLiteral("Hello");
    f.color = QStringLiteral("#FF0000");
    f.background = QStringLiteral("#00FF00");
    f.size = QStringLiteral("12");
    f.bold = true;
    f.italic = true;
    return f;
}

// A 120 x 80 GIF (Qt reads GIF but cannot write it).
const QByteArray kGif120x80 = QByteArray::fromHex(
    "47494638396178005000f0000033669900000021f90400000000002c0000000078005000000271848fa9cbed0f"
    "a39cb4da8bb3debcfb0f86e24896e689a6eacab6ee0bc7f24cd7f68de7facef7fe0f0c0a87c4a2f1884c2a97cc"
    "a6f3098d4aa7d4aaf58acd6ab7dcaef70b0e8bc7e4b2f98c4eabd7ecb6fb0d8fcbe7f4bafd8ecfebf7fcbeff0f"
    "182838485868788898a8b8c8d8e8d85000003b");

// Gives every attribute its initial value and ticks just the ones listed. The values stand in the
// order of the attribute indices, so tickedSpec({Align, Border, Width}) leads to align="center"
// border="0" width="100%". The first loop runs to AttributeCount, so a further attribute needs a
// further entry in the array.
TableOptions tickedSpec(std::initializer_list<int> ticked)
{
    const char *initial[] = {"center", "middle", "0", "0", "0", "100%", "100%", "green"};
    TableOptions options;
    for (int a = 0; a < ruzedazerar::AttributeCount; ++a)
        options.attributes[size_t(a)].value = QString::fromLatin1(initial[a]);
    // Ticking is separate from the value: an unticked attribute keeps its text but must not reach
    // the tag. The order of the list has no effect, since it merely sets flags by index.
    for (int a : ticked)
        options.attributes[size_t(a)].ticked = true;
    return options;
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data, and runs it once for
// each row filled in there. The class holds no data of its own, so a test can be run alone or in
// another order; whatever state a test needs, such as a module, it creates locally.
class TestBuilderLogic : public QObject
{
    Q_OBJECT

private slots:
    void fontTag_data();
    void fontTag();
    void moduleRebuildsTheTagFromScratch();
    void wrapFontTagWrapsTheCurrentText();
    void fontStyle_data();
    void fontStyle();
    void rudeWord_data();
    void rudeWord();
    void fixedMessages();
    void fontListIsSortedWithTheDefaultEntry();
    void cssObjectsInTheirOrder();

    void imgTag_data();
    void imgTag();
    void pictureSize_data();
    void pictureSize();
    void pictureFilters();
    void addedPictureKindsAreMeasured_data();
    void addedPictureKindsAreMeasured();

    void metaTag_data();
    void metaTag();

    void table_data();
    void table();
    void largestTableIsWholeAndExact();
    void tableModuleIsEmptyAfterTake();
    void readCount_data();
    void readCount();

    void numberedTexts_data();
    void numberedTexts();
};

// Fixes the order face, title, color, style, with a blank after each attribute, and italic around
// bold around the font tag. A size of 12 becomes style="font-size:12pt", because the size is
// written as CSS and not as an attribute of its own.
void TestBuilderLogic::fontTag_data()
{
    QTest::addColumn<FontFields>("fields");
    QTest::addColumn<QString>("tag");

    QTest::newRow("every-field-bold-italic")
        << allFields()
        << QStringLiteral("<i><b><font face=\"Arial\" title=\"Hello\" color=\"#FF0000\" "
                          "style=\"font-size:12pt\" ></font></b></i>");
    // With no attribute to write, the blank after the tag name still stays, hence "<font >" and
    // not "<font>".
    QTest::newRow("every-field-empty") << emptyFields() << QStringLiteral("<font ></font>");

    FontFields bold;
    bold.bold = true;
    // These fields are not cleared first, so the default face is part of the expected tag, just as
    // when Bold is ticked in a newly opened window.
    QTest::newRow("bold-right-after-opening")
        << bold
        << QStringLiteral("<b><font face=\"") + kDefaultFace + QStringLiteral("\" ></font></b>");

    FontFields arial = emptyFields();
    arial.face = QStringLiteral("Arial");
    QTest::newRow("font-only") << arial << QStringLiteral("<font face=\"Arial\" ></font>");

    FontFields nested = emptyFields();
    nested.bold = nested.italic = true;
    QTest::newRow("italic-outside-bold")
        << nested << QStringLiteral("<i><b><font ></font></b></i>");

    FontFields italic = emptyFields();
    italic.italic = true;
    QTest::newRow("italic-only") << italic << QStringLiteral("<i><font ></font></i>");

    FontFields twoLines = emptyFields();
    twoLines.tooltip = QStringLiteral("first\r\nsecond");
    // The CR LF pair goes into the attribute as it is; it is neither turned into an entity nor
    // shortened to a single line feed.
    QTest::newRow("two-line-tooltip")
        << twoLines << QStringLiteral("<font title=\"first\r\nsecond\" ></font>");

    FontFields background = emptyFields();
    background.background = QStringLiteral("#123456");
    // The background is set but leaves no trace in the tag; fontStyle is the function that writes
    // it, as background-color.
    QTest::newRow("background-is-css-only") << background << QStringLiteral("<font ></font>");

    FontFields verbatim = emptyFields();
    verbatim.color = QStringLiteral(" \"red\" & ");
    verbatim.size = QStringLiteral("big");
    // Nothing is escaped, trimmed or checked: quotes, ampersand and outer blanks pass through, and
    // "pt" is appended to whatever the size holds, so "big" gives "bigpt".
    QTest::newRow("values-verbatim")
        << verbatim
        << QStringLiteral("<font color=\" \"red\" & \" style=\"font-size:bigpt\" ></font>");
}

// Runs each row twice, through the free function and through the module, so that the text the
// module keeps for the windows cannot drift away from what the function computes. The module is
// new for each row and brings no earlier text along.
void TestBuilderLogic::fontTag()
{
    QFETCH(FontFields, fields);
    QFETCH(QString, tag);
    QCOMPARE(fontmodule::fontTag(fields), tag);
    FontModule module;
    module.BuildFontTag(fields);
    QCOMPARE(module.font_tag_text, tag);
}

// Building replaces the stored text and does not add to it. The full fields go first and the empty
// ones second, so anything left over from the first build would be visible in the second result.
// The stylesheet text follows the same rule, including its object name: "b" takes the place of
// "p".
void TestBuilderLogic::moduleRebuildsTheTagFromScratch()
{
    FontModule module;
    module.BuildFontTag(allFields());
    module.BuildFontTag(emptyFields());
    QCOMPARE(module.font_tag_text, QStringLiteral("<font ></font>"));
    module.BuildFontStyle(QStringLiteral("p"), allFields());
    module.BuildFontStyle(QStringLiteral("b"), emptyFields());
    QCOMPARE(module.font_style_text, QStringLiteral("<style>\r\nb {\r\n}\r\n</style>"));
}

// Unlike a build, wrapping keeps what is there and puts the two strings around it: an empty text
// gives "<b></b>", and "x" gives "<i>x</i>". Wrapping twice therefore nests, with the later pair
// outside.
void TestBuilderLogic::wrapFontTagWrapsTheCurrentText()
{
    FontModule module;
    module.WrapFontTag(QStringLiteral("<b>"), QStringLiteral("</b>"));
    QCOMPARE(module.font_tag_text, QStringLiteral("<b></b>"));
    module.font_tag_text = QStringLiteral("x");
    module.WrapFontTag(QStringLiteral("<i>"), QStringLiteral("</i>"));
    QCOMPARE(module.font_tag_text, QStringLiteral("<i>x</i>"));
}

// Each filled field gives one declaration on its own line ending in CR LF, and an empty field
// gives no line at all. The text ends directly after the closing style tag, without a line break.
void TestBuilderLogic::fontStyle_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<FontFields>("fields");
    QTest::addColumn<QString>("style");

    FontFields pArial = emptyFields();
    pArial.face = QStringLiteral("Arial");
    pArial.size = QStringLiteral("12");
    pArial.bold = true;
    QTest::newRow("p-arial-12-bold")
        << QStringLiteral("p") << pArial
        << QStringLiteral("<style>\r\np {\r\nfont-family:\"Arial\";\r\nfont-size:12pt;\r\n"
                          "font-weight:bold;\r\n}\r\n</style>");
    QTest::newRow("span-right-after-opening")
        << QStringLiteral("span") << FontFields()
        << QStringLiteral("<style>\r\nspan {\r\nfont-family:\"") + kDefaultFace
               + QStringLiteral("\";\r\n}\r\n</style>");
    QTest::newRow("span-font-cleared") << QStringLiteral("span") << emptyFields()
                                       << QStringLiteral("<style>\r\nspan {\r\n}\r\n</style>");
    // The order is family, size, color, background, weight, style. The tooltip "Hello" is in the
    // fields too but must be missing from the result.
    QTest::newRow("every-declaration-in-order-no-tooltip")
        << QStringLiteral("a:hover") << allFields()
        << QStringLiteral("<style>\r\na:hover {\r\nfont-family:\"Arial\";\r\nfont-size:12pt;\r\n"
                          "color:#FF0000;\r\nbackground-color:#00FF00;\r\nfont-weight:bold;\r\n"
                          "font-style:italic;\r\n}\r\n</style>");
    // The blank in front of the brace is written even without an object, so that line starts with
    // it.
    QTest::newRow("empty-object") << QString() << emptyFields()
                                  << QStringLiteral("<style>\r\n {\r\n}\r\n</style>");
}

void TestBuilderLogic::fontStyle()
{
    QFETCH(QString, object);
    QFETCH(FontFields, fields);
    QFETCH(QString, style);
    QCOMPARE(fontmodule::fontStyle(object, fields), style);
}

// The whole text has to equal the word, with the same case and nothing around it. The Font tool
// depends on this while the user types: the match appears at the fourth letter and is gone again
// at the fifth.
void TestBuilderLogic::rudeWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rude");
    QTest::newRow("exact") << QStringLiteral("fuck") << true;
    QTest::newRow("capital") << QStringLiteral("Fuck") << false;
    QTest::newRow("upper") << QStringLiteral("FUCK") << false;
    QTest::newRow("fifth-letter") << QStringLiteral("fucks") << false;
    QTest::newRow("blank-before") << QStringLiteral(" fuck") << false;
    QTest::newRow("line-after") << QStringLiteral("fuck\r\n") << false;
    QTest::newRow("three-letters") << QStringLiteral("fuc") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestBuilderLogic::rudeWord()
{
    QFETCH(QString, text);
    QFETCH(bool, rude);
    QCOMPARE(fontmodule::isRudeWord(text), rude);
}

// TestFontTool repeats both texts when it looks at the message boxes, so a change of wording has
// to be made in both tests. The second text is split by CR LF and not by a bare line feed.
void TestBuilderLogic::fixedMessages()
{
    QCOMPARE(fontmodule::rudeWordMessage(),
             QStringLiteral("\"Fuck\" is a very bad word. Don't use it."));
    QCOMPARE(fontmodule::tipMessage(),
             QStringLiteral("To get colors in #xxxxxx format, use Swatchly.\r\n"
                            "Do you want to start it now?"));
}

// The input is unordered and of mixed case on purpose. Sorting ignores case: "georgia" comes
// between "Courier" and "helvetica Neue", whereas a plain comparison of character codes would put
// it behind "Impact".
void TestBuilderLogic::fontListIsSortedWithTheDefaultEntry()
{
    const QStringList list = fontmodule::fontList(
        {QStringLiteral("zapf"), QStringLiteral("Arial"), QStringLiteral("helvetica Neue"),
         QStringLiteral("Courier"), QStringLiteral("Impact"), QStringLiteral("georgia"),
         QStringLiteral("hoefler")});
    // A blank sorts before the default entry's comma.
    QCOMPARE(list, QStringList({QStringLiteral("Arial"), QStringLiteral("Courier"),
                                QStringLiteral("georgia"), QStringLiteral("helvetica Neue"),
                                kDefaultFace, QStringLiteral("hoefler"), QStringLiteral("Impact"),
                                QStringLiteral("zapf")}));
    // Without any system font the list still holds the default entry, so the combo box has
    // something to start with.
    QCOMPARE(fontmodule::fontList({}), QStringList{kDefaultFace});
}

// The order is fixed by hand and not alphabetical: "a:hover" comes before "a:active", and "ul"
// before "u". The prompt's combo box is tested for 13 entries with "a" first and "u" last, so an
// added or moved object affects that test as well.
void TestBuilderLogic::cssObjectsInTheirOrder()
{
    QCOMPARE(fontmodule::cssObjects(),
             QStringList({"a", "a:hover", "a:active", "a:visited", "b", "body", "i", "ol", "p", "s",
                          "span", "ul", "u"}));
}

// All four attributes appear in each expected tag, even when their values are empty. Width and
// height are passed as text and not as numbers, which is why an empty size gives width="" and not
// width="0".
void TestBuilderLogic::imgTag_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("tag");
    QTest::newRow("no-picture")
        << QString() << "0"
        << "0"
        << "Picture cannot be displayed"
        << "<img src=\"\" width=\"0\" height=\"0\" alt=\"Picture cannot be displayed\">";
    // The path goes in as given: the blank is not turned into %20 and no file scheme is put in
    // front.
    QTest::newRow("picture-120x80")
        << "/home/u/pics/a b.gif"
        << "120"
        << "80"
        << "Logo"
        << "<img src=\"/home/u/pics/a b.gif\" width=\"120\" height=\"80\" alt=\"Logo\">";
    QTest::newRow("empty-alt") << "x.jpg"
                               << "1"
                               << "2" << QString()
                               << "<img src=\"x.jpg\" width=\"1\" height=\"2\" alt=\"\">";
    // A quote inside the path is not escaped, nor are the angle brackets and the ampersand in the
    // alt text.
    QTest::newRow("verbatim-quotes") << "a\"b"
                                     << ""
                                     << ""
                                     << "<&>"
                                     << "<img src=\"a\"b\" width=\"\" height=\"\" alt=\"<&>\">";
}

void TestBuilderLogic::imgTag()
{
    QFETCH(QString, path);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, alt);
    QFETCH(QString, tag);
    QCOMPARE(imagetool::imgTag(path, width, height, alt), tag);
}

// The format column also decides how the test makes the file: a Qt format name has QImage write
// it, an empty text writes the bytes column as it is, and "missing" writes nothing. The expected
// QSize() is Qt's invalid size of -1 by -1, which differs from a picture of 0 by 0.
void TestBuilderLogic::pictureSize_data()
{
    QTest::addColumn<QString>("format"); // "" for raw bytes
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("bmp") << "BMP" << QByteArray() << "p.bmp" << QSize(120, 80);
    QTest::newRow("jpeg") << "JPEG" << QByteArray() << "p.jpg" << QSize(120, 80);
    QTest::newRow("gif") << "" << kGif120x80 << "p.gif" << QSize(120, 80);
    // The contents decide, not the extension: GIF bytes under a .bmp name still give 120 x 80.
    QTest::newRow("gif-wrong-extension") << "" << kGif120x80 << "p.bmp" << QSize(120, 80);
    QTest::newRow("not-a-picture") << "" << QByteArray("hello, no picture") << "t.jpg" << QSize();
    QTest::newRow("empty-file") << "" << QByteArray() << "e.gif" << QSize();
    QTest::newRow("missing-file") << "missing" << QByteArray() << "none.bmp" << QSize();
}

// Creates the file in a temporary folder of its own, which is removed again at the end of the row,
// and then measures it.
void TestBuilderLogic::pictureSize()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (format == QLatin1String("missing")) {
        // nothing written
    } else if (!format.isEmpty()) {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // A resolution other than 96 dpi does not change the size in pixels.
        image.setDotsPerMeterX(2835);
        // 2835 dots per metre times 0.0254 metres per inch is about 72 dpi. Both axes get it, so
        // neither side may be scaled by 72/96, which would turn 120 into 90.
        image.setDotsPerMeterY(2835);
        QVERIFY(image.save(path, format.toLatin1().constData()));
    } else {
        // The file object lives just in this block, so it is flushed and closed before pictureSize
        // opens the same path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A short write stops the test here; otherwise a cut-off picture would look like an error
        // in the measuring.
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QCOMPARE(imagetool::pictureSize(path), size);
    // An empty path stands for no picture chosen and must give the invalid size, just like a file
    // that does not exist.
    QCOMPARE(imagetool::pictureSize(QString()), QSize());
}

// Compares the complete list, so a kind added here makes the test fail. Further kinds belong in
// addedPictureFilters, which the next test looks at.
void TestBuilderLogic::pictureFilters()
{
    QCOMPARE(imagetool::pictureFilters(),
             QStringList({"All picture files (*.bmp *.jpg *.gif)", "Bitmaps (*.bmp)",
                          "JPEGs (*.jpg)", "GIFs (*.gif)"}));
}

// The format names are in lower case because they are looked up in QImageReader's list of
// supported formats, which holds lower-case names and is compared with case.
void TestBuilderLogic::addedPictureKindsAreMeasured_data()
{
    QTest::addColumn<QString>("format"); // written by QImage, or "svg" for a drawing
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::newRow("png") << "png"
                         << "p.png"
                         << "PNG pictures (*.png)";
    QTest::newRow("jpeg") << "jpeg"
                          << "p.jpeg"
                          << "JPEG pictures (*.jpeg)";
    QTest::newRow("webp") << "webp"
                          << "p.webp"
                          << "WebP pictures (*.webp)";
    QTest::newRow("svg") << "svg"
                         << "p.svg"
                         << "SVG pictures (*.svg)";
}

// The two filter checks stand before the skip, so they count even where the plugin for the kind is
// absent. Just the measuring depends on the plugin.
void TestBuilderLogic::addedPictureKindsAreMeasured()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(QString, filter);
    // Offered after the four designed kinds, which stay as they are.
    QVERIFY(imagetool::addedPictureFilters().contains(filter));
    QVERIFY(!imagetool::pictureFilters().contains(filter));
    if (!QImageReader::supportedImageFormats().contains(format.toLatin1()))
        QSKIP("Qt's image format plugin for this kind is not installed (scripts/setup.sh)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // QImage cannot write SVG, so the drawing is written as text. Its width and height attributes
    // give the 120 x 80 that the final comparison expects.
    if (format == QLatin1String("svg")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\">"
                "<rect width=\"120\" height=\"80\" fill=\"teal\"/></svg>\n");
    } else {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(path, format.toLatin1().constData()));
    }
    QCOMPARE(imagetool::pictureSize(path), QSize(120, 80));
}

// The attribute name is itself a field, so the same function serves both name and http-equiv. The
// pattern is the attribute, the value in quotes, then content in quotes, with nothing left out for
// empty fields.
void TestBuilderLogic::metaTag_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("tag");
    QTest::newRow("name-keywords-news") << "name"
                                        << "keywords"
                                        << "news"
                                        << "<meta name=\"keywords\" content=\"news\">";
    // With no attribute chosen, its place stays empty and the equals sign follows the blank
    // directly.
    QTest::newRow("value-before-attribute") << ""
                                            << "keywords"
                                            << ""
                                            << "<meta =\"keywords\" content=\"\">";
    QTest::newRow("http-equiv") << "http-equiv"
                                << "refresh"
                                << "5; url=a.htm"
                                << "<meta http-equiv=\"refresh\" content=\"5; url=a.htm\">";
    QTest::newRow("everything-empty") << ""
                                      << ""
                                      << ""
                                      << "<meta =\"\" content=\"\">";
    // Standing in the data slot, this is checked once and not for each row. The initial result
    // "<meta>" is a text of its own: three empty fields passed to metaTag give the longer tag of
    // the row above.
    QCOMPARE(metatool::initialResult(), QStringLiteral("<meta>"));
}

void TestBuilderLogic::metaTag()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(QString, content);
    QFETCH(QString, tag);
    QCOMPARE(metatool::metaTag(attribute, value, content), tag);
}

// The layout the rows spell out: the opening tag and CR LF, then the rows, then one empty line and
// the closing tag without a line break. Within a row an empty line follows "<tr>" and another
// comes before "</tr>", with one cell per line between them.
void TestBuilderLogic::table_data()
{
    using namespace ruzedazerar;
    QTest::addColumn<TableOptions>("options");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("table");

    QTest::newRow("1x2") << tickedSpec({}) << 1 << 2
                         << "<table>\r\n<tr>\r\n\r\n<td></td>\r\n<td></td>\r\n\r\n</tr>\r\n"
                            "\r\n</table>";
    // The option fills each cell with the entity; the line structure stays the same as for empty
    // cells.
    TableOptions nbsp = tickedSpec({});
    nbsp.nbsp = true;
    const QString nbspRow = "<tr>\r\n\r\n<td>&nbsp;</td>\r\n<td>&nbsp;</td>\r\n<td>&nbsp;</td>\r\n"
                            "\r\n</tr>\r\n";
    QTest::newRow("3x3-nbsp") << nbsp << 3 << 3
                              << "<table>\r\n" + nbspRow + nbspRow + nbspRow + "\r\n</table>";
    // Without rows the number of columns has no effect, and what remains is the opening tag, the
    // empty line and the closing tag.
    QTest::newRow("rows-0") << tickedSpec({}) << 0 << 3 << "<table>\r\n\r\n</table>";
    // Rows without cells are still written, and their two empty lines then stand next to each
    // other.
    QTest::newRow("rows-2-cols-0")
        << tickedSpec({}) << 2 << 0
        << "<table>\r\n<tr>\r\n\r\n\r\n</tr>\r\n<tr>\r\n\r\n\r\n</tr>\r\n"
           "\r\n</table>";
    QTest::newRow("align-border-width")
        << tickedSpec({Align, Border, Width}) << 0 << 0
        << "<table align=\"center\" border=\"0\" width=\"100%\">\r\n\r\n</table>";
    // The attributes are ticked here in the reverse of the expected order, which shows that the
    // output follows the fixed order of the indices.
    QTest::newRow("all-eight-attributes")
        << tickedSpec({BGColor, Width, Height, Cellspacing, Cellpadding, Border, Valign, Align})
        << 0 << 0
        << "<table align=\"center\" valign=\"middle\" border=\"0\" cellpadding=\"0\" "
           "cellspacing=\"0\" height=\"100%\" width=\"100%\" bgcolor=\"green\">\r\n\r\n</table>";
    // The tick alone decides whether an attribute is written; an emptied value gives width="" and
    // does not drop the attribute.
    TableOptions emptied = tickedSpec({Width});
    emptied.attributes[Width].value.clear();
    QTest::newRow("emptied-ticked-attribute")
        << emptied << 0 << 0 << "<table width=\"\">\r\n\r\n</table>";
    // The counterpart: a changed value without its tick leaves no trace.
    TableOptions unticked = tickedSpec({});
    unticked.attributes[BGColor].value = QStringLiteral("red");
    QTest::newRow("unticked-value-left-out") << unticked << 0 << 0 << "<table>\r\n\r\n</table>";
    TableOptions verbatim = tickedSpec({BGColor});
    verbatim.attributes[BGColor].value = QStringLiteral(" \"a&b\" ");
    QTest::newRow("value-verbatim")
        << verbatim << 0 << 0 << "<table bgcolor=\" \"a&b\" \">\r\n\r\n</table>";
}

void TestBuilderLogic::table()
{
    QFETCH(TableOptions, options);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QString, table);
    QCOMPARE(mdlRuzedAzerar::tableText(options, rows, cols), table);
}

// 1000 by 1000 is the most that readCount accepts. A cell is 17 characters long, so a row has 8 +
// 17 * 1000 + 9 = 17017, and the whole table 17,017,019.
void TestBuilderLogic::largestTableIsWholeAndExact()
{
    TableOptions options = tickedSpec({});
    options.nbsp = true;
    const QString text = mdlRuzedAzerar::tableText(options, 1000, 1000);
    const QString cell = QStringLiteral("<td>&nbsp;</td>\r\n");
    const QString row = "<tr>\r\n\r\n" + cell.repeated(1000) + "\r\n</tr>\r\n";
    // The 9 is the length of "<table>" with CR LF, and the 10 that of CR LF with "</table>".
    QCOMPARE(text.size(), qsizetype(9 + 1000 * row.size() + 10));
    QVERIFY(text.startsWith("<table>\r\n" + row));
    QVERIFY(text.endsWith(row + "\r\n</table>"));
    QCOMPARE(text.count(QStringLiteral("<tr>")), qsizetype(1000));
    QCOMPARE(text.count(cell), qsizetype(1000000));
}

// generate adds its table behind the text already there, unlike the font module's builds, which
// replace theirs. take returns the whole text and empties the module, so the next table does not
// carry the previous one along.
void TestBuilderLogic::tableModuleIsEmptyAfterTake()
{
    mdlRuzedAzerar module;
    module.AppendTable(QStringLiteral("x"));
    module.generate(tickedSpec({}), 0, 0);
    QCOMPARE(module.table_text, QStringLiteral("x<table>\r\n\r\n</table>"));
    QCOMPARE(module.take(), QStringLiteral("x<table>\r\n\r\n</table>"));
    QVERIFY(module.table_text.isEmpty());
}

// The text is read as a number in the given locale, with blanks around it allowed, and the
// fraction is cut off: 2.9 gives 2. A negative number counts as 0 and is no error. Rows with
// another result than Ok carry a count of 0 that the test does not look at.
void TestBuilderLogic::readCount_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<CountResult>("result");
    QTest::addColumn<int>("count");
    const auto ok = CountResult::Ok;
    const auto nan = CountResult::NotANumber;
    const auto big = CountResult::TooLarge;
    QTest::newRow("three") << "en_US"
                           << "3" << ok << 3;
    QTest::newRow("two-and-a-half") << "en_US"
                                    << "2.5" << ok << 2;
    QTest::newRow("two-point-nine") << "en_US"
                                    << "2.9" << ok << 2;
    QTest::newRow("zero") << "en_US"
                          << "0" << ok << 0;
    QTest::newRow("half") << "en_US"
                          << "0.5" << ok << 0;
    QTest::newRow("negative") << "en_US"
                              << "-4" << ok << 0;
    QTest::newRow("blanks-around") << "en_US"
                                   << " 4 " << ok << 4;
    QTest::newRow("thousand") << "en_US"
                              << "1000" << ok << 1000;
    QTest::newRow("grouped-thousand") << "en_US"
                                      << "1,000" << ok << 1000;
    QTest::newRow("more-than-thousand") << "en_US"
                                        << "1001" << big << 0;
    // The limit applies to the number as typed, before the fraction is cut; otherwise 1000.5 would
    // pass as 1000.
    QTest::newRow("just-over-thousand") << "en_US"
                                        << "1000.5" << big << 0;
    // This is a valid number but far beyond the range of an int, so it must be compared with the
    // limit before it is converted.
    QTest::newRow("huge") << "en_US"
                          << "1e300" << big << 0;
    QTest::newRow("empty") << "en_US"
                           << "" << nan << 0;
    QTest::newRow("letters") << "en_US"
                             << "three" << nan << 0;
    QTest::newRow("number-then-letters") << "en_US"
                                         << "3x" << nan << 0;
    QTest::newRow("german-comma-fraction") << "de_DE"
                                           << "2,5" << ok << 2;
    QTest::newRow("german-grouped-thousand") << "de_DE"
                                             << "1.000" << ok << 1000;
    // In German the point groups thousands, and a single digit after it is no valid group, so this
    // is not a number at all. It is not read as 25 or as 2.
    QTest::newRow("german-point-fraction") << "de_DE"
                                           << "2.5" << nan << 0;
}

void TestBuilderLogic::readCount()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(CountResult, result);
    QFETCH(int, count);
    // Starts at a value no row expects, so a readCount that reports Ok without storing a count
    // fails the comparison below.
    int read = -1;
    QCOMPARE(ruzedazerar::readCount(text, QLocale(locale), &read), result);
    if (result == CountResult::Ok)
        QCOMPARE(read, count);
    QVERIFY(!ruzedazerar::countMessage().isEmpty());
}

// The windows fetch their captions by these numbers, so a text under the wrong number would appear
// on the wrong control. In captions "&&" shows as a plain ampersand, while a single "&" marks the
// shortcut letter, as in "&Close"; both have to be stored exactly so.
void TestBuilderLogic::numberedTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    const struct {
        int id;
        const char *text;
    } rows[] = {
        {112, "Tip"},
        {114, "Picture width:"},
        {115, "Picture height:"},
        {116, "Path:"},
        {117, "Alt text:"},
        {118, "Open a picture..."},
        {119, "Close"},
        {120, "Insert tag && close"},
        {121, "Note: Alt text replaces a picture when it cannot be displayed."},
        {122, "Add Image Tool"},
        {123, "Font Master"},
        {124, "ToolTip (tags only!)"},
        {125, "Color:"},
        {126, "Background-color (CSS only!):"},
        {127, "Bold"},
        {128, "Italic"},
        {129, "Insert as tags"},
        {130, "Insert as CSS..."},
        {131, "Font:"},
        {132, "Size:"},
        {133, "Please enter a CSS object, to which the settings will be applied (for example, "
              "P or BODY -- without < and >)"},
        {134, "Please enter a CSS object"},
        {135, "DidaVevavu Tool"},
        {136, "Attribute"},
        {137, "Value"},
        {138, "Result:"},
        {139, "&Insert tag && close"},
        {140, "&Close"},
        {142, "Select the parameters you need, and then press \"Insert\"."},
        {143, "RuzedAzerar"},
        {144, "Rows"},
        {145, "Cols"},
        {146, "Align"},
        {147, "Vertical Align"},
        {148, "Border"},
        {149, "Cellpadding"},
        {150, "Cellspacing"},
        {151, "Height"},
        {152, "Width"},
        {153, "BG Color"},
        {154, "Insert &&nbsp; to each cell"},
        {155, "Swatchly"},
        {156, "Insert"},
        {157, "Number of rows in the table"},
        {158, "Number of columns"},
        {159, "Table alignment"},
        {160, "Vertical alignment"},
        {161, "Border of table (0 for none)"},
        {162, "Space beetween border and text"},
        {163, "Space beetween cells"},
        {164, "Table's height (% or pixels)"},
        {165, "Table's width (% or pixels)"},
        {166, "Not Ozric Vell but BackGround"},
        {167, "Otherwise, if the cell is empty, its border won't be displayed"},
    };
    // The number serves as the row's name, so a failure report says at once which text differs.
    for (const auto &r : rows)
        QTest::newRow(QByteArray::number(r.id).constData()) << r.id << QString::fromUtf8(r.text);
}

void TestBuilderLogic::numberedTexts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(LoadResString(id), text);
}

// Runs on a QCoreApplication, so no display is needed. QImage works under it, but a test that
// creates a widget or a QPixmap does not belong here.
QTEST_GUILESS_MAIN(TestBuilderLogic)
#include "test_builderlogic.moc"
