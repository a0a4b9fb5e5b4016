// Bytes made a stretch at a time, kept whole or handed on in pieces: the pieces join to
// what the whole buffer holds, a long stretch passes without a copy, and nothing is
// handed on before something is appended.
#include "common/piecesink.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

class TestPieceSink : public QObject
{
    Q_OBJECT

private slots:
    void piecesJoinToTheWholeResult_data();
    void piecesJoinToTheWholeResult();
    void longStretchPassesWithoutACopy();
    void nothingIsHandedOnForNothing();
};

void TestPieceSink::piecesJoinToTheWholeResult_data()
{
    QTest::addColumn<qsizetype>("wholeSize");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("room-made-once") << qsizetype(8 << 20) << quint32(1);
    QTest::newRow("growing-from-nothing") << qsizetype(0) << quint32(2);
    QTest::newRow("growing-from-too-little") << qsizetype(1000) << quint32(3);
}

void TestPieceSink::piecesJoinToTheWholeResult()
{
    QFETCH(qsizetype, wholeSize);
    QFETCH(quint32, seed);
    QByteArray joined;
    qsizetype largestPiece = 0;
    PieceSink pieces([&](QByteArrayView piece) {
        QVERIFY(!piece.isEmpty());
        joined += piece;
        largestPiece = qMax(largestPiece, piece.size());
    });
    PieceSink whole(wholeSize);
    QByteArray expected;
    QRandomGenerator rng(seed);
    // Short stretches, stretches written straight into the room, and long ones, to about
    // six megabytes.
    while (expected.size() < (6 << 20)) {
        const int kind = rng.bounded(10);
        const qsizetype n = kind < 6 ? rng.bounded(1, 200)
                          : kind < 9 ? rng.bounded(1, 70000)
                                     : rng.bounded(PieceSink::kPieceBytes / 2, 3 << 20);
        QByteArray stretch(n, char('a' + rng.bounded(26)));
        expected += stretch;
        if (kind % 2) {
            for (PieceSink *s : {&pieces, &whole}) {
                std::memcpy(s->room(n + 16), stretch.constData(), size_t(n));
                s->commit(n);
            }
        } else {
            pieces.append(stretch);
            whole.append(stretch);
        }
        QCOMPARE(pieces.size(), expected.size());
        QCOMPARE(whole.size(), expected.size());
    }
    pieces.finish();
    QCOMPARE(joined, expected);
    QCOMPARE(whole.takeWhole(), expected);
    // Pieces stay near their size: a short stretch never makes one of the whole.
    QVERIFY(largestPiece <= qMax<qsizetype>(3 << 20, PieceSink::kPieceBytes + 70016));
}

void TestPieceSink::longStretchPassesWithoutACopy()
{
    const QByteArray big(PieceSink::kPieceBytes, 'x');
    QList<QByteArrayView> heard;
    PieceSink pieces([&heard](QByteArrayView piece) { heard << piece; });
    pieces.append("head");
    pieces.append(big);
    pieces.finish();
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard.at(0), QByteArrayView("head"));
    QCOMPARE(heard.at(1).data(), big.constData());
    QCOMPARE(heard.at(1).size(), big.size());
}

void TestPieceSink::nothingIsHandedOnForNothing()
{
    int heard = 0;
    PieceSink pieces([&heard](QByteArrayView) { ++heard; });
    pieces.append(nullptr, 0);
    pieces.room(100);
    pieces.commit(0);
    pieces.finish();
    QCOMPARE(heard, 0);
    QCOMPARE(pieces.size(), 0);
    PieceSink whole;
    QVERIFY(whole.takeWhole().isEmpty());
}

QTEST_MAIN(TestPieceSink)
#include "test_piecesink.moc"
