/*
 * Compares the entity table with a separate list of expected entries, then checks rules that span
 * the table: distinct labels, texts made of whole references, and no text for an index outside it.
 * The tests share no state and open no window, so they run without an application object.
 */
#include "entities.h"

#include "expectedtable.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using glyphbox::entities;
using glyphbox::textForIndex;

class TestEntities : public QObject
{
    Q_OBJECT
private slots:
    void entryHasLabelAndText_data();
    void entryHasLabelAndText();
    void tableHoldsExactlyTheListedEntries();
    void outsideIndexYieldsNothing_data();
    void outsideIndexYieldsNothing();
    void textsAreCompleteReferences();
    void initialTextIsLessThan();
};

void TestEntities::entryHasLabelAndText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    for (const ExpectedEntry &e : kExpectedEntries)
        QTest::addRow("%d-%s", e.index, e.label)
            << e.index << QString::fromLatin1(e.label) << QString::fromLatin1(e.text);
}

void TestEntities::entryHasLabelAndText()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    QFETCH(QString, text);
    // Guards the at() calls below, which must not be given an index past the end.
    QVERIFY(index < entities().size());
    QCOMPARE(entities().at(index).label, label);
    QCOMPARE(entities().at(index).text, text);
    QCOMPARE(textForIndex(index), std::optional<QString>(text));
}

void TestEntities::tableHoldsExactlyTheListedEntries()
{
    // The cast is needed because std::size is unsigned and QCOMPARE wants the same type on both
    // sides.
    QCOMPARE(entities().size(), qsizetype(std::size(kExpectedEntries)));
    // A fixed count catches an entry lost from both tables at once, which the comparison above
    // would let through.
    QCOMPARE(entities().size(), 55);
    // The diamond suit is named like the other three suits.
    QCOMPARE(entities().at(50).label, QStringLiteral("Diamonds"));
    // A set drops duplicates, so equal sizes mean that no label occurs twice.
    QSet<QString> labels;
    for (const glyphbox::Entity &e : entities())
        labels.insert(e.label);
    QCOMPARE(labels.size(), entities().size());
}

void TestEntities::outsideIndexYieldsNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("nothing-selected") << -1;
    QTest::newRow("far-negative") << -1000;
    // Valid indexes run from 0 to 54, which makes 55 the first one outside.
    QTest::newRow("one-past-end") << 55;
    QTest::newRow("far-past-end") << (1 << 30);
}

void TestEntities::outsideIndexYieldsNothing()
{
    QFETCH(int, index);
    QCOMPARE(textForIndex(index), std::nullopt);
}

// "&laquo;&raquo;" passes as two references, while a numeric one such as "&#169;" fails because #
// is not among the allowed characters.
void TestEntities::textsAreCompleteReferences()
{
    // Every text is one or more whole references "&name;", nothing around them.
    const QRegularExpression whole(QStringLiteral("^(&[A-Za-z0-9]+;)+$"));
    for (const glyphbox::Entity &e : entities())
        QVERIFY2(whole.match(e.text).hasMatch(), qPrintable(e.label));
}

void TestEntities::initialTextIsLessThan()
{
    QCOMPARE(glyphbox::initialText(), QStringLiteral("&lt;"));
}

QTEST_APPLESS_MAIN(TestEntities)
#include "test_entities.moc"
