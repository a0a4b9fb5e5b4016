// The bytes a save makes block by block: every cut of the text between blocks (inside a
// run of letters, between the CR and LF of a break, before and after a byte order mark)
// gives the bytes of the whole text encoded at once, in every encoding.
#include "documents/documents.h"
#include "common/encoding.h"
#include "common/textfield.h"
#include "common/textfile.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSaveBlocks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyBlockEdgeGivesTheWholeBytes_data();
    void everyBlockEdgeGivesTheWholeBytes();
    void unencodableStopsBeforeTheFileIsReplaced_data();
    void unencodableStopsBeforeTheFileIsReplaced();
    void changeBetweenBlocksStops();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path() const { return m_dir->filePath(QStringLiteral("page.htm")); }
};

void TestSaveBlocks::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSaveBlocks::everyBlockEdgeGivesTheWholeBytes_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QByteArray>("expected"); // empty: the whole text encoded at once
    const QString cyrillic = QStringLiteral("ab\u0416\r\n\u0451\u20AC\r\r\n\ncd\u0416\u0416");
    const QString beyondBmp = QStringLiteral("x\U0001F600\r\n\u0416\U0001F600\u20AC\r\n");
    // Valid escapes of bytes that were no UTF-8 in the file come back as their bytes.
    const QString escaped = QStringLiteral("a") + QChar(0xEFFF) + QChar(0xEFC0)
                          + QStringLiteral("\r\n\u0416");
    const struct {
        Encoding::Id id;
        const char *name;
        bool bmpOnly;
    } encodings[] = {{Encoding::Utf8, "utf-8", false},
                     {Encoding::Utf8Bom, "utf-8-bom", false},
                     {Encoding::Utf16Le, "utf-16le", false},
                     {Encoding::Utf16Be, "utf-16be", false},
                     {Encoding::Windows1251, "windows-1251", true},
                     {Encoding::Koi8R, "koi8-r", true}};
    for (const auto &e : encodings) {
        const QByteArray name(e.name);
        if (e.id != Encoding::Koi8R)
            QTest::newRow(name + "-letters-and-breaks")
                << int(e.id) << cyrillic << QByteArray("\r\n") << QByteArray();
        QTest::newRow(name + "-ends-in-a-break-adds-none")
            << int(e.id) << QStringLiteral("\u0416\r\n\u0416\r\n") << QByteArray("\n")
            << QByteArray();
        QTest::newRow(name + "-final-lf")
            << int(e.id) << QStringLiteral("\u0416\u0451ab") << QByteArray("\n") << QByteArray();
        if (!e.bmpOnly) {
            QTest::newRow(name + "-four-byte-characters")
                << int(e.id) << beyondBmp << QByteArray("\r\n") << QByteArray();
        }
    }
    QTest::newRow("utf-8-escapes") << int(Encoding::Utf8) << escaped << QByteArray("\r\n")
                                   << QByteArray("a\xFF\xC0\r\n\xD0\x96\r\n");
    // The bytes spelled out, so the whole-text encoder is not the only judge.
    QTest::newRow("windows-1251-spelled-out")
        << int(Encoding::Windows1251) << QStringLiteral("a\r\n\u0416\u20AC") << QByteArray("\r\n")
        << QByteArray("a\r\n\xC6\x88\r\n");
    QTest::newRow("utf-16le-spelled-out")
        << int(Encoding::Utf16Le) << QStringLiteral("\u0416\r\n") << QByteArray("\r\n")
        << QByteArray("\xFF\xFE\x16\x04\r\0\n\0", 8);
    QTest::newRow("utf-8-bom-spelled-out")
        << int(Encoding::Utf8Bom) << QStringLiteral("\u0416") << QByteArray("\r\n")
        << QByteArray("\xEF\xBB\xBF\xD0\x96\r\n");
}

void TestSaveBlocks::everyBlockEdgeGivesTheWholeBytes()
{
    QFETCH(int, encoding);
    QFETCH(QString, text);
    QFETCH(QByteArray, lineEnd);
    QFETCH(QByteArray, expected);
    const Encoding e{Encoding::Id(encoding)};
    TextField field;
    field.SetText(text);
    const QByteArray utf8 = field.TextUtf8();
    const bool endsInBreak = utf8.endsWith('\n') || utf8.endsWith('\r');
    qsizetype bad = -1;
    const QByteArray whole = encodeDocument(utf8, e, endsInBreak ? QByteArray() : lineEnd, &bad);
    QCOMPARE(bad, qsizetype(-1));
    if (!expected.isEmpty())
        QCOMPARE(whole, expected);
    // Every block size from one byte (the smallest the source takes is four) to the text
    // and more: each block edge falls once inside each character and each CR LF.
    for (qsizetype block = 1; block <= utf8.size() + 1; ++block) {
        QVERIFY(testenv::writeAll(path(), "old"));
        FieldBlocks blocks(field, e, lineEnd, nullptr, block);
        const textfile::WriteResult w = textfile::writeBlocks(path(), blocks.source(),
                                                              textfile::WriteOptions());
        QVERIFY2(w.ok, qPrintable(w.message));
        QCOMPARE(blocks.firstUnencodable(), qsizetype(-1));
        QVERIFY(!blocks.changed());
        const QByteArray onDisk = testenv::readAll(path());
        if (onDisk != whole)
            QFAIL(qPrintable(QStringLiteral("block of %1 bytes: %2 instead of %3")
                                 .arg(block)
                                 .arg(QString::fromLatin1(onDisk.toHex(' ')),
                                      QString::fromLatin1(whole.toHex(' ')))));
    }
}

void TestSaveBlocks::unencodableStopsBeforeTheFileIsReplaced_data()
{
    QTest::addColumn<qsizetype>("block");
    QTest::newRow("in-the-first-block") << qsizetype(64);
    QTest::newRow("in-a-later-block") << qsizetype(4);
    QTest::newRow("cut-at-the-character") << qsizetype(5);
}

// The first character Windows-1251 cannot write is found at its byte offset in the text,
// and the file stays as it was.
void TestSaveBlocks::unencodableStopsBeforeTheFileIsReplaced()
{
    QFETCH(qsizetype, block);
    TextField field;
    field.SetText(QStringLiteral("abc\u0416\U0001F600x\u4E2D"));
    QVERIFY(testenv::writeAll(path(), "old"));
    FieldBlocks blocks(field, Encoding::Windows1251, "\r\n", nullptr, block);
    bool asked = false;
    const textfile::WriteResult w = textfile::writeBlocks(path(), blocks.source(),
                                                          textfile::WriteOptions(), [&] {
                                                              asked = true;
                                                              return true;
                                                          });
    QVERIFY(!w.ok);
    QVERIFY(!asked);
    QCOMPARE(blocks.firstUnencodable(), qsizetype(5));
    QCOMPARE(testenv::readAll(path()), QByteArray("old"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("page.htm")});
}

// A change of the text between two blocks: what was made is not the text, nothing is
// replaced; a change after the last block leaves the file with the text before it.
void TestSaveBlocks::changeBetweenBlocksStops()
{
    TextField field;
    // Longer than the blocks encoded at once: the change falls between two rounds.
    field.SetText(QStringLiteral("first line\r\nsecond line\r\n").repeated(40));
    QVERIFY(testenv::writeAll(path(), "old"));
    {
        FieldBlocks blocks(field, Encoding::Utf8, "\r\n", nullptr, 8);
        const auto inner = blocks.source();
        int given = 0;
        const textfile::WriteResult w = textfile::writeBlocks(
            path(),
            [&](QByteArray *block, QString *reason) {
                if (given++ == 1)
                    field.SetText(QStringLiteral("edited"));
                return inner(block, reason);
            },
            textfile::WriteOptions());
        QVERIFY(!w.ok);
        QVERIFY(blocks.changed());
        QCOMPARE(testenv::readAll(path()), QByteArray("old"));
    }
    {
        FieldBlocks blocks(field, Encoding::Utf8, "\r\n", nullptr, 1024);
        const textfile::WriteResult w =
            textfile::writeBlocks(path(), blocks.source(), textfile::WriteOptions(), [&] {
                field.SetText(QStringLiteral("typed while asked"));
                return true;
            });
        QVERIFY(w.ok);
        QVERIFY(!blocks.changed());
        QVERIFY(blocks.changedAfterEnd());
        QCOMPARE(testenv::readAll(path()), QByteArray("edited\r\n"));
    }
}

QTEST_MAIN(TestSaveBlocks)
#include "test_saveblocks.moc"
