// Upper, lower and random case over the selection of the main window's text field.
#include "search/casetransforms.h"
#include "search/searchcommands.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

/** Plays back a list of draws (repeating the last one) and counts seeds and draws. */
class ScriptedDigits : public RandomDigits
{
public:
    // The counters belong to the test and arrive as pointers, because script() gives the object
    // away and could not ask it for its counts later. They must outlive this source. The list must
    // hold at least one digit, since next() has no answer for an empty one.
    ScriptedDigits(QList<int> digits, int *seeds, int *draws)
        : m_digits(std::move(digits)), m_seeds(seeds), m_draws(draws)
    {}
    void reseed() override { ++*m_seeds; }
    int next() override
    {
        // The index stops at the last entry. With {0, 0, 5} the draws give 0, 0, 5, then 5 for as
        // long as more are asked for; with {0} each draw is 0.
        const int i = qMin(*m_draws, int(m_digits.size()) - 1);
        ++*m_draws;
        return m_digits.at(i);
    }

private:
    QList<int> m_digits;
    int *m_seeds;
    int *m_draws;
};

} // namespace

// Drives the case commands through their menu items on a fresh Editor for each test and data row,
// and reads the result back from the text field. Random case runs on ScriptedDigits where the
// exact outcome matters and on the clock source where limits are enough.
class TestCaseTransforms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void transformSelection_data();
    void transformSelection();
    void transformWithoutSelectionChangesNothing();

    void randomCaseDraws_data();
    void randomCaseDraws();
    void randomCaseLeavesOddOffsetsAndOutside();
    void randomCaseIsOneEditPerRewrittenCharacter();
    void undoAfterRandomTakesBackLastCharacter();
    void randomCaseEmptySelectionKeepsCaret();
    void randomCaseSkipsSurrogateHalves();
    void clockDigitsStayInRange();

private:
    TextField *txt() const { return m_editor->main()->txtMain; }
    // Start and length count UTF-16 units, so CR LF takes two and a surrogate pair takes two.
    void select(qsizetype start, qsizetype length)
    {
        txt()->SetSelStart(start);
        txt()->SetSelLength(length);
    }
    // Must run before the random command whose draws are checked. The counters go back to zero
    // here and not in trigger(), so a second trigger() in the same test goes on counting and stays
    // at the last digit of the list.
    void script(QList<int> digits)
    {
        m_seeds = m_draws = 0;
        m_editor->search()->setRandomSource(
            std::make_unique<ScriptedDigits>(std::move(digits), &m_seeds, &m_draws));
    }
    void trigger(const char *item)
    {
        m_editor->main()->menuItem(QString::fromLatin1(item))->trigger();
    }

    QTemporaryDir m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<SettingsStore> m_settings;
    // Declared after the dialogs and settings it is built from, so that it is destroyed before
    // them.
    std::unique_ptr<Editor> m_editor;
    int m_seeds = 0;
    int m_draws = 0;
};

void TestCaseTransforms::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Done once before the first init(), because each init() creates a SettingsStore.
    testenv::isolateSettings(m_home);
}

void TestCaseTransforms::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_settings = std::make_unique<SettingsStore>();
    m_editor = std::make_unique<Editor>(*m_dialogs, *m_settings, m_home.path());
}

void TestCaseTransforms::cleanup()
{
    // The editor goes first: the next init() replaces the dialogs and settings, and no editor may
    // still be using the old ones then.
    m_editor.reset();
}

void TestCaseTransforms::transformSelection_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    const QString up = QStringLiteral("mnuFunctionsCaseTransformUpperCase");
    const QString low = QStringLiteral("mnuFunctionsCaseTransformLowerCase");
    // The selection is the 13 characters between the tags. The small "b" in both tags must
    // survive, which shows that text outside the selection is left alone.
    QTest::newRow("upper-latin-and-cyrillic") << up << QStringLiteral("<b>Hello, мир ёж</b>") << 3
                                              << 13 << QStringLiteral("<b>HELLO, МИР ЁЖ</b>");
    QTest::newRow("lower-latin-and-cyrillic") << low << QStringLiteral("<B>HELLO, МИР ЁЖ</B>") << 3
                                              << 13 << QStringLiteral("<B>hello, мир ёж</B>");
    QTest::newRow("upper-whole-text-with-crlf")
        << up << QStringLiteral("a\r\nб") << 0 << 4 << QStringLiteral("A\r\nБ");
    // The command treats markup as plain text: the letters of the entity are converted too, and
    // digits and signs pass through.
    QTest::newRow("caseless-characters-stay")
        << up << QStringLiteral("12 &amp; <>") << 0 << 11 << QStringLiteral("12 &AMP; <>");
    QTest::newRow("upper-greek") << up << QStringLiteral("αβγ") << 0 << 3 << QStringLiteral("ΑΒΓ");
    // Six selected characters become seven, as ß turns into SS. The "!" lies outside the
    // selection, so the text grows from 7 to 8 and the caret must land at 7, in front of it.
    QTest::newRow("upper-sharp-s-grows")
        << up << QStringLiteral("straße!") << 0 << 6 << QStringLiteral("STRASSE!");
}

void TestCaseTransforms::transformSelection()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    txt()->SetText(text);
    select(start, length);
    QSignalSpy changes(txt(), &TextField::changed);
    m_editor->main()->menuItem(item)->trigger();
    QCOMPARE(txt()->Text(), expected);
    // The whole selection is replaced in a single edit, however many letters change.
    QCOMPARE(changes.size(), 1);
    // The caret stands after the converted text; nothing is selected.
    const qsizetype convertedLength = expected.size() - (text.size() - length);
    QCOMPARE(txt()->SelStart(), qsizetype(start) + convertedLength);
    QCOMPARE(txt()->SelLength(), qsizetype(0));
}

void TestCaseTransforms::transformWithoutSelectionChangesNothing()
{
    txt()->SetText(QStringLiteral("abc"));
    txt()->SetSelStart(1);
    QSignalSpy changes(txt(), &TextField::changed);
    trigger("mnuFunctionsCaseTransformUpperCase");
    trigger("mnuFunctionsCaseTransformLowerCase");
    // With a scripted 0 a wrongly converted character would come out as a capital for certain; the
    // clock source could hide the mistake by drawing lower case.
    script({0});
    trigger("mnuFunctionsCaseRandom");
    QCOMPARE(txt()->Text(), QStringLiteral("abc"));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(txt()->SelStart(), qsizetype(1));
}

void TestCaseTransforms::randomCaseDraws_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("digits");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("draws");
    QTest::newRow("upper-on-zero") << "abcdef" << QList<int>{0} << "AbCdEf" << 3;
    QTest::newRow("lower-on-five") << "ABCDEF" << QList<int>{5} << "aBcDeF" << 3;
    QTest::newRow("lower-on-seven") << "ABCDEF" << QList<int>{7} << "aBcDeF" << 3;
    // Ten draws fall on offsets 0, 2, 4 and so on to 18. Only 5 and 7 give a small letter: offsets
    // 10 and 14 stay "a", while 6, 8 and 9 give capitals just as 0 to 4 do.
    QTest::newRow("each-digit") << "aaaaaaaaaaaaaaaaaaaa"
                                << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                                << "AaAaAaAaAaaaAaaaAaAa" << 10;
    // A small "i" is left as it is but still uses up a draw, hence 2 draws for offsets 0 and 2.
    // The next row shows that a capital "I" gets no such exception.
    QTest::newRow("iiii-unchanged") << "iiii" << QList<int>{0} << "iiii" << 2;
    QTest::newRow("capital-I-converted") << "IIII" << QList<int>{5} << "iIiI" << 2;
    QTest::newRow("length-one") << "b" << QList<int>{3} << "B" << 1;
    QTest::newRow("odd-length") << "abcde" << QList<int>{0} << "AbCdE" << 3;
    // The draws meet г, е and Ё at offsets 0, 2 and 4; the 5 makes the last one small.
    QTest::newRow("cyrillic") << QStringLiteral("где ЁЖ") << QList<int>{0, 0, 5}
                              << QStringLiteral("ГдЕ ёЖ") << 3;
    // Here ß stays, unlike in the upper case command: a random rewrite puts one character in place
    // of one, so the length cannot grow.
    QTest::newRow("sharp-s-keeps-length")
        << QStringLiteral("ßa") << QList<int>{0} << QStringLiteral("ßa") << 1;
}

void TestCaseTransforms::randomCaseDraws()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, digits);
    QFETCH(QString, expected);
    QFETCH(int, draws);
    txt()->SetText(text);
    select(0, text.size());
    script(digits);
    trigger("mnuFunctionsCaseRandom");
    QCOMPARE(txt()->Text(), expected);
    // The source is seeded once for the command, not once for each character.
    QCOMPARE(m_seeds, 1);
    QCOMPARE(m_draws, draws);
}

void TestCaseTransforms::randomCaseLeavesOddOffsetsAndOutside()
{
    const QString before = QStringLiteral("0123456789<p>Ab\r\nCd "); // offsets 0..19
    const QString sel = QStringLiteral("aBcDeF");
    const QString after = QStringLiteral("</body>\r\nтекст");
    const QString text = before + sel + after;
    // The real clock source: whatever it draws, only offsets 20, 22 and 24 may change.
    for (int run = 0; run < 30; ++run) {
        // Each run starts from the same text, since the run before may have changed the case of
        // three letters.
        txt()->SetText(text);
        select(20, 6);
        trigger("mnuFunctionsCaseRandom");
        const QString now = txt()->Text();
        QCOMPARE(now.size(), text.size());
        QCOMPARE(now.left(20), before);
        QCOMPARE(now.mid(26), after);
        for (int k : {1, 3, 5})
            QCOMPARE(now.at(20 + k), sel.at(k));
        // Either case is right here, so both sides are compared in lower case.
        for (int k : {0, 2, 4})
            QVERIFY(now.at(20 + k).toLower() == sel.at(k).toLower());
    }
}

void TestCaseTransforms::randomCaseIsOneEditPerRewrittenCharacter()
{
    frmMain *main = m_editor->main();
    txt()->SetText(QStringLiteral("xxAbiciAx"));
    select(2, 6); // "Abici" + "A": offsets 0 A, 2 i (skipped), 4 i (skipped)
    // Cleared after SetText and select, so that the check below sees only what the command does.
    main->text_is_changed = false;
    QSignalSpy changes(main, &frmMain::textChanged);
    script({0});
    trigger("mnuFunctionsCaseRandom");
    QCOMPARE(txt()->Text(), QStringLiteral("xxAbiciAx"));
    QCOMPARE(changes.size(), 1); // "A" rewritten although its case stays
    QVERIFY(main->text_is_changed);
    // The last visited character was an "i": the whole selection is selected again.
    QCOMPARE(txt()->SelStart(), qsizetype(2));
    QCOMPARE(txt()->SelLength(), qsizetype(6));

    txt()->SetText(QStringLiteral("abcd"));
    select(0, 4);
    // Cleared after SetText, so that the two edits counted below are those at offsets 0 and 2. The
    // scripted source is still in place and goes on giving 0.
    changes.clear();
    trigger("mnuFunctionsCaseRandom");
    QCOMPARE(changes.size(), 2);
    // The last visited character was rewritten: the caret stands after it.
    QCOMPARE(txt()->SelStart(), qsizetype(3));
    QCOMPARE(txt()->SelLength(), qsizetype(0));
}

void TestCaseTransforms::undoAfterRandomTakesBackLastCharacter()
{
    txt()->SetText(QStringLiteral("abcdef"));
    select(0, 6);
    script({0});
    trigger("mnuFunctionsCaseRandom");
    QCOMPARE(txt()->Text(), QStringLiteral("AbCdEf"));
    // Each rewritten character is its own undo step, so one Undo takes back the "E" at offset 4
    // and leaves "A" and "C".
    trigger("mnuEditUndo");
    QCOMPARE(txt()->Text(), QStringLiteral("AbCdef"));
}

void TestCaseTransforms::randomCaseEmptySelectionKeepsCaret()
{
    txt()->SetText(QStringLiteral("abcdef"));
    txt()->SetSelStart(4);
    script({0});
    QSignalSpy changes(txt(), &TextField::changed);
    trigger("mnuFunctionsCaseRandom");
    QCOMPARE(changes.size(), 0);
    QCOMPARE(txt()->SelStart(), qsizetype(4));
    QCOMPARE(txt()->SelLength(), qsizetype(0));
    // With nothing to visit, no digit is drawn.
    QCOMPARE(m_draws, 0);
}

void TestCaseTransforms::randomCaseSkipsSurrogateHalves()
{
    // Offsets 0 and 2 are the first halves of two pairs; rewriting a half alone would break
    // the character, so the text stays whole.
    const QString text = QStringLiteral("\U00010428\U00010428b");
    txt()->SetText(text);
    // Five units: two pairs and the "b" at offset 4, which is the one visited character that can
    // be converted alone. The pairs do have a capital form, so a change to them would show.
    select(0, 5);
    script({0});
    trigger("mnuFunctionsCaseRandom");
    QCOMPARE(txt()->Text(), QStringLiteral("\U00010428\U00010428B"));
}

void TestCaseTransforms::clockDigitsStayInRange()
{
    ClockRandomDigits digits;
    digits.reseed();
    QList<int> seen(10, 0);
    for (int i = 0; i < 5000; ++i) {
        const int r = digits.next();
        // Checked before the count, because r is used as an index into a list of ten.
        QVERIFY(r >= 0 && r <= 9);
        ++seen[r];
    }
    // The floor of 300 leaves wide room for chance: with 5000 fair draws the spread around 500 is
    // about 21, so a sound source practically cannot fall below it.
    for (int d = 0; d < 10; ++d)
        QVERIFY2(seen.at(d) > 300, qPrintable(QString::number(d))); // about 500 each
}

QTEST_MAIN(TestCaseTransforms)
#include "test_casetransforms.moc"
