/*
 * Checks the functions that turn slider positions, hex texts and colours into one another, with
 * tables of inputs and exact results. Two hex orders meet here: a shown code is red, green, blue
 * after a "#", while a colour value has blue in its highest byte and loses leading zeros when
 * written as text. Texts that match no rule give an empty string, 0 or the unchanged input,
 * depending on the function. The tables run without a window or application object.
 */
#include "module1.h"

#include <QtTest>

/** The colour code rules: slider steps, the named colours, hex_to_rgb. */
class TestModule1 : public QObject
{
    Q_OBJECT
private slots:
    void stepTable_data();
    void stepTable();
    void stepOutsideRange_data();
    void stepOutsideRange();
    void intensityOfOtherTexts_data();
    void intensityOfOtherTexts();
    void namedColors_data();
    void namedColors();
    void hexToRgb_data();
    void hexToRgb();
    void colorValueOrder_data();
    void colorValueOrder();
};

// One step is 51, or 33 in hex, so position 4 gives 4 * 51 = 204 and the text CC.
void TestModule1::stepTable_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("intensity");
    QTest::newRow("0") << 0 << "00" << 0;
    QTest::newRow("1") << 1 << "33" << 51;
    QTest::newRow("2") << 2 << "66" << 102;
    QTest::newRow("3") << 3 << "99" << 153;
    QTest::newRow("4") << 4 << "CC" << 204;
    QTest::newRow("5") << 5 << "FF" << 255;
}

// Follows both halves of the way a slider position takes: position to two-digit text, then that
// text to intensity.
void TestModule1::stepTable()
{
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(int, intensity);
    QCOMPARE(Module1::stepText(position), text);
    QCOMPARE(Module1::stepIntensity(text), intensity);
}

// The two values just past the ends of the range 0 to 5.
void TestModule1::stepOutsideRange_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("below") << -1;
    QTest::newRow("above") << 6;
}

void TestModule1::stepOutsideRange()
{
    QFETCH(int, position);
    // QString() equals an empty string in this comparison, so a null and an empty result both
    // pass.
    QCOMPARE(Module1::stepText(position), QString());
}

// The text has to equal one of the six step texts exactly, upper case included. "80" is good hex
// but no step, so it gives 0 and not 128.
void TestModule1::intensityOfOtherTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lower-case-cc") << "cc";
    QTest::newRow("lower-case-ff") << "ff";
    QTest::newRow("not-a-step") << "80";
    QTest::newRow("empty") << "";
    QTest::newRow("three-digits") << "FFF";
}

void TestModule1::intensityOfOtherTexts()
{
    QFETCH(QString, text);
    // 0 is also the answer for "00", so a caller cannot tell an unknown text from the lowest step
    // by the result.
    QCOMPARE(Module1::stepIntensity(text), 0);
}

// Fourteen codes have a name. The match covers the whole text and minds case, spaces and the "#";
// whatever does not match comes back unchanged.
void TestModule1::namedColors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("black") << "#000000"
                           << "black";
    QTest::newRow("white") << "#FFFFFF"
                           << "white";
    QTest::newRow("red") << "#FF0000"
                         << "red";
    QTest::newRow("fuchsia") << "#FF00FF"
                             << "fuchsia";
    QTest::newRow("maroon") << "#800000"
                            << "maroon";
    QTest::newRow("purple") << "#800080"
                            << "purple";
    QTest::newRow("navy") << "#000080"
                          << "navy";
    QTest::newRow("blue") << "#0000FF"
                          << "blue";
    QTest::newRow("aqua") << "#00FFFF"
                          << "aqua";
    QTest::newRow("green") << "#008000"
                           << "green";
    QTest::newRow("lime") << "#00FF00"
                          << "lime";
    QTest::newRow("teal") << "#008080"
                          << "teal";
    QTest::newRow("yellow") << "#FFFF00"
                            << "yellow";
    QTest::newRow("olive") << "#808000"
                           << "olive";
    QTest::newRow("lower-case-stays") << "#ff0000"
                                      << "#ff0000";
    QTest::newRow("not-named") << "#330000"
                               << "#330000";
    // Silver is a standard web colour name, yet it has no entry here and keeps its code.
    QTest::newRow("silver-not-in-list") << "#C0C0C0"
                                        << "#C0C0C0";
    QTest::newRow("trailing-space") << "#FF0000 "
                                    << "#FF0000 ";
    QTest::newRow("leading-space") << " #000000"
                                   << " #000000";
    // The text begins with a listed code but is not equal to it, so it stays. Replacing the code
    // inside the text would wrongly give "red1".
    QTest::newRow("longer-text") << "#FF00001"
                                 << "#FF00001";
    QTest::newRow("without-hash") << "FF0000"
                                  << "FF0000";
    // A name is no code, so applying the function to its own result changes nothing.
    QTest::newRow("name-itself") << "red"
                                 << "red";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("hash-alone") << "#"
                                << "#";
}

void TestModule1::namedColors()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Module1::applyNamedColors(text), shown);
}

// The hex text is a number with blue highest and red lowest, and missing digits on the left count
// as zeros. "C000" is read as 00C000: blue 00, green C0, red 00. The selector picks one part, and
// "normal" gives the parts in the order red, green, blue without a "#".
void TestModule1::hexToRgb_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("result");
    // FF is a value with red only: its text lists blue first.
    QTest::newRow("FF-red") << "FF"
                            << "red"
                            << "FF";
    QTest::newRow("FF-green") << "FF"
                              << "green"
                              << "00";
    QTest::newRow("FF-blue") << "FF"
                             << "blue"
                             << "00";
    QTest::newRow("FF-normal") << "FF"
                               << "normal"
                               << "FF0000";
    QTest::newRow("C000-red") << "C000"
                              << "red"
                              << "00";
    QTest::newRow("C000-green") << "C000"
                                << "green"
                                << "C0";
    QTest::newRow("C000-blue") << "C000"
                               << "blue"
                               << "00";
    QTest::newRow("C000-NORMAL") << "C000"
                                 << "NORMAL"
                                 << "00C000";
    QTest::newRow("80FF80-red") << "80FF80"
                                << "red"
                                << "80";
    QTest::newRow("80FF80-green") << "80FF80"
                                  << "green"
                                  << "FF";
    QTest::newRow("80FF80-blue") << "80FF80"
                                 << "blue"
                                 << "80";
    QTest::newRow("80FF80-NORMAL") << "80FF80"
                                   << "NORMAL"
                                   << "80FF80";
    // Read as blue FF, green 00, red 00, so the usual order gives 0000FF.
    QTest::newRow("blue-first-NORMAL") << "FF0000"
                                       << "NORMAL"
                                       << "0000FF";
    QTest::newRow("yellow-NORMAL") << "FFFF"
                                   << "NORMAL"
                                   << "FFFF00";
    // Three different parts make the reversal visible: blue 56, green 34 and red 12 come out as
    // 123456.
    QTest::newRow("562341-NORMAL") << "563412"
                                   << "NORMAL"
                                   << "123456";
    // A single digit is padded to 000005. It lies in the lowest byte, so red is 05 and the full
    // result is 050000.
    QTest::newRow("5-red") << "5"
                           << "red"
                           << "05";
    QTest::newRow("5-NORMAL") << "5"
                              << "NORMAL"
                              << "050000";
    QTest::newRow("0-red") << "0"
                           << "red"
                           << "00";
    QTest::newRow("0-green") << "0"
                             << "green"
                             << "00";
    QTest::newRow("0-blue") << "0"
                            << "blue"
                            << "00";
    QTest::newRow("0-NORMAL") << "0"
                              << "NORMAL"
                              << "000000";
    // Seven digits do not fit three two-digit parts, so the result is empty for the three colour
    // selectors and for "NORMAL" alike, not cut down to six digits.
    QTest::newRow("seven-digits-red") << "1000000"
                                      << "red"
                                      << "";
    QTest::newRow("seven-digits-green") << "1000000"
                                        << "green"
                                        << "";
    QTest::newRow("seven-digits-blue") << "1000000"
                                       << "blue"
                                       << "";
    QTest::newRow("seven-digits-NORMAL") << "1000000"
                                         << "NORMAL"
                                         << "";
    // The selector ignores case, unlike the texts given to stepIntensity() and applyNamedColors().
    QTest::newRow("selector-mixed-case") << "80FF80"
                                         << "Green"
                                         << "FF";
    QTest::newRow("selector-upper-RED") << "FF"
                                        << "RED"
                                        << "FF";
    // A selector that names no part gives an empty result, not 00, so it differs from a part that
    // is really zero. A trailing space is enough to miss, as nothing is trimmed.
    QTest::newRow("selector-unknown") << "80FF80"
                                      << "alpha"
                                      << "";
    QTest::newRow("selector-empty") << "80FF80"
                                    << ""
                                    << "";
    QTest::newRow("selector-with-space") << "80FF80"
                                         << "red "
                                         << "";
}

void TestModule1::hexToRgb()
{
    QFETCH(QString, hex);
    QFETCH(QString, part);
    QFETCH(QString, result);
    // The copies are what the arguments are compared with afterwards.
    const QString hexBefore = hex;   // NOLINT(performance-unnecessary-copy-initialization)
    const QString partBefore = part; // NOLINT(performance-unnecessary-copy-initialization)
    // hex and part are plain variables here, so a function taking them by non-const reference
    // could alter them; the two comparisons after the call rule that out.
    QCOMPARE(Module1::hex_to_rgb(hex, part), result);
    QCOMPARE(hex, hexBefore);
    QCOMPARE(part, partBefore);
}

// The value is red + 256 * green + 65536 * blue. For the colour 18, 52, 86, in hex 12, 34, 56,
// that gives 0x563412, whose code is #123456.
void TestModule1::colorValueOrder_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("hexText");
    QTest::addColumn<QString>("code");
    QTest::newRow("red") << QColor(255, 0, 0) << quint32(0xFF) << "FF"
                         << "#FF0000";
    QTest::newRow("yellow") << QColor(255, 255, 0) << quint32(0xFFFF) << "FFFF"
                            << "#FFFF00";
    QTest::newRow("blue") << QColor(0, 0, 255) << quint32(0xFF0000) << "FF0000"
                          << "#0000FF";
    QTest::newRow("123456") << QColor(18, 52, 86) << quint32(0x563412) << "563412"
                            << "#123456";
    // The number text is not padded, so black is a single "0", while its code still has six
    // digits.
    QTest::newRow("black") << QColor(0, 0, 0) << quint32(0) << "0"
                           << "#000000";
    QTest::newRow("white") << QColor(255, 255, 255) << quint32(0xFFFFFF) << "FFFFFF"
                           << "#FFFFFF";
}

// Checks the way from colour to value and back, then the two texts made from the same value.
// Comparing QColor objects includes the alpha part, so colorFromValue() has to return an opaque
// colour.
void TestModule1::colorValueOrder()
{
    QFETCH(QColor, color);
    QFETCH(quint32, value);
    QFETCH(QString, hexText);
    QFETCH(QString, code);
    QCOMPARE(Module1::colorValue(color), value);
    QCOMPARE(Module1::colorFromValue(value), color);
    QCOMPARE(Module1::hexText(value), hexText);
    QCOMPARE(Module1::codeFromValue(value), code);
}

// No application object is created, so what is tested here has to work without one.
QTEST_APPLESS_MAIN(TestModule1)
#include "test_module1.moc"
