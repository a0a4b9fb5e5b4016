// The dark look: what the choice and the desktop decide, the application palette, and every
// text field's paper, text, caret, fold margin and indicators, with a user's colours
// winning and light staying the look the programs had before.
#include "common/darklook.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/testenv.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using darklook::Choice;
using darklook::FieldColors;

// Qt Test carries table cells in QVariant, so Choice has to be a declared metatype before
// addColumn<Choice> and QFETCH can use it.
Q_DECLARE_METATYPE(darklook::Choice)

namespace {

using Sci = QsciScintillaBase;

quint32 styleFore(TextField &f, int style)
{
    // Scintilla packs a colour as 0xBBGGRR in a wider integer. The mask keeps those 24 bits, so
    // the result compares directly with the quint32 constants in the tables.
    return quint32(f.SendScintilla(Sci::SCI_STYLEGETFORE, style)) & 0xFFFFFF;
}

quint32 styleBack(TextField &f, int style)
{
    return quint32(f.SendScintilla(Sci::SCI_STYLEGETBACK, style)) & 0xFFFFFF;
}

int lightnessOf(quint32 bgr)
{
    // Red sits in the lowest byte and blue in the third, the reverse of QRgb. For 0xC06000 this
    // gives red 0, green 0x60 and blue 0xC0, and an HSL lightness of (192 + 0) / 2 = 96 on the 0
    // to 255 scale.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)).lightness();
}

// The fold margin's pixels in a rendering of the field: what the margin shows.
QColor foldMarginPixel(TextField &f)
{
    // Margins lie side by side from the left edge, so the widths of margins 0 and 1 add up to
    // where margin 2 begins. The caller must have put the folding in margin 2, otherwise the
    // sampled point is not in a fold margin.
    const int left = int(f.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0L))
                   + int(f.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1L));
    const int width = int(f.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 2L));
    // grab() renders the widget even when it was never shown, so callers need only resize the
    // field. It must be tall enough that its text ends above the sampled row, five pixels from the
    // bottom.
    const QImage shot = f.viewport()->grab().toImage();
    // Below the last line, where no fold mark is drawn.
    return shot.pixelColor(left + width / 2, shot.height() - 5);
}

} // namespace

// The slots work on one process-wide Look and on the application's palette and style, so whatever
// one test switches would reach the next. initTestCase records the starting state once, and
// cleanup puts the look back after each test and each table row.
class TestDarkLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void choiceIsReadAsStored_data();
    void choiceIsReadAsStored();
    void choiceIsRememberedInItsOwnSection();
    void desktopHints_data();
    void desktopHints();
    void choiceAndDesktopGiveTheLook_data();
    void choiceAndDesktopGiveTheLook();
    void shownColours_data();
    void shownColours();
    void readableOnDarkKeepsTheHue_data();
    void readableOnDarkKeepsTheHue();

    void fieldsFollowTheLook_data();
    void fieldsFollowTheLook();
    void chosenColoursWinOverTheLook_data();
    void chosenColoursWinOverTheLook();
    void lightIsTheFormerLookExactly();
    void indicatorsAreReadableOnDarkAndComeBack();

private:
    // Holds the settings the tests write. The directory is deleted with this object, so it has to
    // live as long as the test class does.
    QTemporaryDir m_home;
    // The palette and style name as they were before the look was first touched.
    // lightIsTheFormerLookExactly compares against them, so nothing may overwrite them after
    // initTestCase.
    QPalette m_startPalette;
    QString m_startStyle;
};

// Settings are redirected before the look is first asked for, so that a choice stored on the
// machine cannot decide the outcome. The palette and style are copied next, before any switch can
// alter them.
void TestDarkLook::initTestCase()
{
    QVERIFY(m_home.isValid());
    testenv::isolateSettings(m_home);
    m_startPalette = QGuiApplication::palette();
    m_startStyle = QApplication::style()->name();
    // Made now, while the palette is the platform's.
    darklook::Look::instance().setDesktopDark(false);
    // A failure in initTestCase makes Qt Test skip the remaining tests. That is wanted here, since
    // a run starting dark would have no light state to compare with.
    QVERIFY(!darklook::inForce());
}

// Qt Test calls this after each row, also after a failed check. Both inputs are reset because both
// decide the look: with AlwaysDark left behind, the next test would start dark whatever the
// desktop says.
void TestDarkLook::cleanup()
{
    darklook::Look::instance().setChoice(Choice::FollowDesktop);
    darklook::Look::instance().setDesktopDark(false);
}

void TestDarkLook::choiceIsReadAsStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Choice>("choice");
    QTest::newRow("nothing") << QString() << Choice::FollowDesktop;
    QTest::newRow("desktop") << "desktop" << Choice::FollowDesktop;
    QTest::newRow("light") << "light" << Choice::AlwaysLight;
    QTest::newRow("dark") << "dark" << Choice::AlwaysDark;
    // The stored word is trimmed and compared without regard to case, so a hand-edited setting
    // still counts.
    QTest::newRow("dark-any-case-and-blanks") << " Dark " << Choice::AlwaysDark;
    QTest::newRow("unknown") << "black" << Choice::FollowDesktop;
    // A number is not taken as an index into the enum. Like other unknown text it falls back to
    // following the desktop.
    QTest::newRow("number") << "2" << Choice::FollowDesktop;
}

void TestDarkLook::choiceIsReadAsStored()
{
    QFETCH(QString, stored);
    QFETCH(Choice, choice);
    // The round trip is asked of the choice and not of the string: "black" and an empty setting
    // both come to FollowDesktop and need not be written back as they were.
    QCOMPARE(darklook::choiceFromSetting(stored), choice);
    // What is written reads back as the same choice.
    QCOMPARE(darklook::choiceFromSetting(darklook::settingOf(choice)), choice);
}

void TestDarkLook::choiceIsRememberedInItsOwnSection()
{
    SettingsStore store;
    for (Choice c : {Choice::AlwaysDark, Choice::AlwaysLight, Choice::FollowDesktop}) {
        darklook::storeChoice(store, c);
        // A fresh store reads the value, so the check goes by what was stored and not by the state
        // of the object that wrote it. The section and key names are spelled out because changing
        // them would lose the choices users have already stored.
        QCOMPARE(SettingsStore().ReadSetting(QStringLiteral("Tagloom"), QStringLiteral("DarkLook"),
                                             QStringLiteral("Look"), QString()),
                 darklook::settingOf(c));
        QCOMPARE(darklook::readChoice(SettingsStore()), c);
    }
    // A start puts the stored choice in force.
    darklook::storeChoice(store, Choice::AlwaysDark);
    // The loop ended on FollowDesktop, so dark had to be stored again for start() to have a
    // visible effect.
    darklook::Look::instance().start(SettingsStore());
    QCOMPARE(darklook::Look::instance().choice(), Choice::AlwaysDark);
    QVERIFY(darklook::inForce());
}

// The rows fix the order of precedence. A dark window colour wins over a light scheme, while a
// light one settles nothing: a theme name is asked next, and the scheme counts only when no theme
// is named.
void TestDarkLook::desktopHints_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("gtkTheme");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<bool>("dark");
    const QColor light(0xEF, 0xEF, 0xEF);
    const QColor dark(0x30, 0x30, 0x30);
    // A default QColor is invalid and stands for a palette that is not known. With no hint at all
    // the answer is light.
    QTest::newRow("nothing-known") << QString() << QString() << QColor() << false;
    QTest::newRow("light-palette") << QString() << QString() << light << false;
    QTest::newRow("dark-palette") << QString() << QString() << dark << true;
    QTest::newRow("dark-palette-beats-light-scheme")
        << "'prefer-light'" << QString() << dark << true;
    QTest::newRow("gtk-dark-variant") << QString() << "Adwaita:dark" << light << true;
    QTest::newRow("gtk-dark-name") << QString() << "Yaru-Dark" << light << true;
    // Naming a theme is itself an answer. Plain "Adwaita" has no dark marker, so it says light
    // even though the scheme prefers dark.
    QTest::newRow("gtk-light-name-beats-scheme") << "'prefer-dark'"
                                                 << "Adwaita" << light << false;
    // The single quotes belong to the value, in the form gsettings prints a string.
    QTest::newRow("gnome-prefer-dark") << "'prefer-dark'" << QString() << light << true;
    QTest::newRow("gnome-default") << "'default'" << QString() << light << false;
    QTest::newRow("gnome-prefer-light") << "'prefer-light'" << QString() << light << false;
}

void TestDarkLook::desktopHints()
{
    QFETCH(QString, scheme);
    QFETCH(QString, gtkTheme);
    QFETCH(QColor, window);
    QFETCH(bool, dark);
    QCOMPARE(darklook::desktopIsDark({scheme, gtkTheme, window}), dark);
}

// All six pairings of choice and desktop, where only FollowDesktop lets the desktop column matter.
// fieldsFollowTheLook_data uses the same rows, so a change here reaches the field test too.
void TestDarkLook::choiceAndDesktopGiveTheLook_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<bool>("dark");
    QTest::newRow("desktop/light-desktop") << Choice::FollowDesktop << false << false;
    QTest::newRow("desktop/dark-desktop") << Choice::FollowDesktop << true << true;
    QTest::newRow("light/light-desktop") << Choice::AlwaysLight << false << false;
    QTest::newRow("light/dark-desktop") << Choice::AlwaysLight << true << false;
    QTest::newRow("dark/light-desktop") << Choice::AlwaysDark << false << true;
    QTest::newRow("dark/dark-desktop") << Choice::AlwaysDark << true << true;
}

void TestDarkLook::choiceAndDesktopGiveTheLook()
{
    QFETCH(Choice, choice);
    QFETCH(bool, desktopDark);
    QFETCH(bool, dark);
    QCOMPARE(darklook::resolve(choice, desktopDark), dark);
}

void TestDarkLook::shownColours_data()
{
    QTest::addColumn<quint32>("text");
    QTest::addColumn<quint32>("back");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<quint32>("shownText");
    QTest::addColumn<quint32>("shownBack");
    const FieldColors d = darklook::kDarkColors;
    QTest::newRow("designed/light") << 0x000000u << 0xFFFFFFu << false << 0x000000u << 0xFFFFFFu;
    // Black on white is the designed pair and the only light pair that gets replaced in the dark
    // look. The dark values come from kDarkColors, so retuning them leaves this table valid.
    QTest::newRow("designed/dark") << 0x000000u << 0xFFFFFFu << true << d.text << d.back;
    // A start in the dark look stores the dark pair; light shows the designed one again.
    QTest::newRow("dark-pair/light") << d.text << d.back << false << 0x000000u << 0xFFFFFFu;
    QTest::newRow("chosen/light") << 0x00FFFFu << 0x800000u << false << 0x00FFFFu << 0x800000u;
    QTest::newRow("chosen/dark") << 0x00FFFFu << 0x800000u << true << 0x00FFFFu << 0x800000u;
    // Only one of the pair chosen: both stand, so that the text stays readable.
    QTest::newRow("chosen-paper-only/dark")
        << 0x000000u << 0xC0FFFFu << true << 0x000000u << 0xC0FFFFu;
    QTest::newRow("chosen-text-only/dark")
        << 0x0000FFu << 0xFFFFFFu << true << 0x0000FFu << 0xFFFFFFu;
}

void TestDarkLook::shownColours()
{
    QFETCH(quint32, text);
    QFETCH(quint32, back);
    QFETCH(bool, dark);
    QFETCH(quint32, shownText);
    QFETCH(quint32, shownBack);
    // The pair is passed and judged as a whole, because changing one half alone could put light
    // text on light paper.
    const FieldColors shown = darklook::shownColors({text, back}, dark);
    QCOMPARE(shown.text, shownText);
    QCOMPARE(shown.back, shownBack);
}

void TestDarkLook::readableOnDarkKeepsTheHue_data()
{
    QTest::addColumn<quint32>("bgr");
    // Lightness 96, so this one has to be lifted. The red in the next row has (224 + 0) / 2 = 112
    // and is lifted too.
    QTest::newRow("tidy-blue") << 0xC06000u;
    QTest::newRow("spelling-red") << 0x0000E0u;
    QTest::newRow("black") << 0x000000u;
    // Red and green 255 with blue 160 give a lightness of 207, which is readable already and must
    // come back unchanged.
    QTest::newRow("already-light") << 0xA0FFFFu;
    QTest::newRow("white") << 0xFFFFFFu;
}

void TestDarkLook::readableOnDarkKeepsTheHue()
{
    QFETCH(quint32, bgr);
    const quint32 lifted = darklook::readableOnDark(bgr);
    // The floor of 165 lies a little below the 170 from which a colour must stay untouched, which
    // leaves room for rounding when a lifted colour is turned back into bytes.
    QVERIFY2(lightnessOf(lifted) >= 165, qPrintable(QString::number(lifted, 16)));
    const QColor before(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    const QColor after(int(lifted & 0xFF), int((lifted >> 8) & 0xFF), int((lifted >> 16) & 0xFF));
    // Black and other greys have no hue, and hslHue() gives -1 for them, so the hue is compared
    // only where there is saturation. Two degrees allow for rounding to 8-bit channels.
    if (before.lightness() >= 170)
        QCOMPARE(lifted, bgr);
    else if (before.hslSaturation() > 0)
        QVERIFY(qAbs(before.hslHue() - after.hslHue()) <= 2);
}

void TestDarkLook::fieldsFollowTheLook_data()
{
    choiceAndDesktopGiveTheLook_data();
}

void TestDarkLook::fieldsFollowTheLook()
{
    QFETCH(Choice, choice);
    QFETCH(bool, desktopDark);
    QFETCH(bool, dark);
    darklook::Look &look = darklook::Look::instance();
    // A field made before the switch and one made after.
    TextField before;
    before.resize(300, 200);
    // The fold margin has to be number 2, the one foldMarginPixel measures.
    before.setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    look.setDesktopDark(desktopDark);
    look.setChoice(choice);
    TextField after;
    after.resize(300, 200);
    after.setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    QCOMPARE(darklook::inForce(), dark);
    // Comparing the test "darker than 128" with the expected flag checks both directions: dark
    // rows need a dark palette and light rows a light one.
    QCOMPARE(QGuiApplication::palette().color(QPalette::Window).lightness() < 128, dark);
    QCOMPARE(QGuiApplication::palette().color(QPalette::Base).lightness() < 128, dark);
    const FieldColors want = dark ? darklook::kDarkColors : darklook::kDesignedColors;
    for (TextField *f : {&before, &after}) {
        QCOMPARE(f->darkLook(), dark);
        QCOMPARE(f->shownTextColor(), want.text);
        QCOMPARE(f->shownBackColor(), want.back);
        // The chosen colours are still the designed ones: nothing is stored dark.
        QCOMPARE(f->TextColor(), quint32(0x000000));
        QCOMPARE(f->BackColor(), quint32(0xFFFFFF));
        QCOMPARE(styleFore(*f, Sci::STYLE_DEFAULT), want.text);
        QCOMPARE(styleBack(*f, Sci::STYLE_DEFAULT), want.back);
        // Style 0 is checked as well because Scintilla draws unstyled text with it. Changing
        // STYLE_DEFAULT alone would leave the visible paper as it was.
        QCOMPARE(styleBack(*f, 0), want.back);
        QCOMPARE(quint32(f->SendScintilla(Sci::SCI_GETCARETFORE)) & 0xFFFFFF, want.text);
        // The fold margin is drawn dark, or in the light margin shade it had.
        QCOMPARE(foldMarginPixel(*f).lightness() < 100, dark);
    }
}

void TestDarkLook::chosenColoursWinOverTheLook_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::newRow("dark") << Choice::AlwaysDark;
    QTest::newRow("light") << Choice::AlwaysLight;
}

void TestDarkLook::chosenColoursWinOverTheLook()
{
    QFETCH(Choice, choice);
    TextField f;
    // The colours are chosen before the look changes, so the switch itself must leave them alone.
    // In BGR order they are yellow text on dark blue paper.
    f.SetBackColor(0x800000);
    f.SetSelStart(0);
    f.SetSelLength(f.length());
    f.SetSelColor(0x00FFFF);
    darklook::Look::instance().setChoice(choice);
    QCOMPARE(f.shownTextColor(), quint32(0x00FFFF));
    QCOMPARE(f.shownBackColor(), quint32(0x800000));
    QCOMPARE(styleBack(f, Sci::STYLE_DEFAULT), quint32(0x800000));
    QCOMPARE(styleFore(f, Sci::STYLE_DEFAULT), quint32(0x00FFFF));
    // The designed pair chosen again follows the look once more.
    f.SetBackColor(0xFFFFFF);
    // Selecting from 0 through length() asks for the colour over the whole text. Text and paper
    // must both be back at the designed values, since the pair is replaced only as a whole.
    f.SetSelStart(0);
    f.SetSelLength(f.length());
    f.SetSelColor(0x000000);
    const bool dark = choice == Choice::AlwaysDark;
    QCOMPARE(styleBack(f, Sci::STYLE_DEFAULT), dark ? darklook::kDarkColors.back : 0xFFFFFFu);
}

void TestDarkLook::lightIsTheFormerLookExactly()
{
    TextField f;
    f.resize(300, 200);
    f.setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    // Taken while light is in force, which cleanup or initTestCase has seen to. This is the
    // reference for the last comparison.
    const QImage lightShot = f.grab().toImage();
    darklook::Look::instance().setChoice(Choice::AlwaysDark);
    // Dark must really have changed the palette and the drawing. Otherwise the checks for a full
    // return to light would pass without showing anything.
    QVERIFY(QGuiApplication::palette() != m_startPalette);
    QVERIFY(f.grab().toImage() != lightShot);
    darklook::Look::instance().setChoice(Choice::AlwaysLight);
    QCOMPARE(QGuiApplication::palette(), m_startPalette);
    QCOMPARE(QApplication::style()->name(), m_startStyle);
    QCOMPARE(styleFore(f, Sci::STYLE_DEFAULT), quint32(0x000000));
    QCOMPARE(styleBack(f, Sci::STYLE_DEFAULT), quint32(0xFFFFFF));
    // Pixel for pixel the field of before: paper, margins, fold marks.
    QCOMPARE(f.grab().toImage(), lightShot);
}

void TestDarkLook::indicatorsAreReadableOnDarkAndComeBack()
{
    TextField f;
    const int squiggle = 20;
    const int box = 21;
    f.SendScintilla(Sci::SCI_INDICSETSTYLE, squiggle, long(Sci::INDIC_SQUIGGLE));
    // Both colours start below the floor of 165, this one at 96 and the box's 0x0080FF at 127, so
    // both need lifting for the checks to pass.
    f.SendScintilla(Sci::SCI_INDICSETFORE, squiggle, 0xC06000L);
    f.SendScintilla(Sci::SCI_INDICSETSTYLE, box, long(Sci::INDIC_ROUNDBOX));
    f.SendScintilla(Sci::SCI_INDICSETFORE, box, 0x0080FFL);
    // Asks Scintilla anew on each call, so every check sees the colour in force at that moment.
    const auto fore = [&f](int i) {
        return quint32(f.SendScintilla(Sci::SCI_INDICGETFORE, i)) & 0xFFFFFF;
    };
    darklook::Look::instance().setChoice(Choice::AlwaysDark);
    QVERIFY(lightnessOf(fore(squiggle)) >= 165);
    QVERIFY(lightnessOf(fore(box)) >= 165);
    // An owner that sets its colour while dark has it kept as its own, and lifted.
    f.SendScintilla(Sci::SCI_INDICSETFORE, squiggle, 0x0000E0L);
    // The colour was set by a raw Scintilla message. Showing the field and changing its text gives
    // it occasion to notice, and QTRY_VERIFY runs the event loop while it waits for the lifted
    // colour.
    f.show();
    f.SetText(QStringLiteral("text"));
    QTRY_VERIFY(fore(squiggle) != 0x0000E0u);
    QVERIFY(lightnessOf(fore(squiggle)) >= 165);
    darklook::Look::instance().setChoice(Choice::AlwaysLight);
    // Going back to light restores the colour last set by the owner, 0x0000E0, and neither its
    // lifted form nor the first 0xC06000. The box was not touched in between and gets its starting
    // colour.
    QCOMPARE(fore(squiggle), quint32(0x0000E0));
    QCOMPARE(fore(box), quint32(0x0080FF));
}

// Fields, palette and style need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestDarkLook)
#include "test_darklook.moc"
