// A 200 MB document opens and saves whole in the editor: byte for byte, plus the CR LF
// the save adds (the text ends without a break, and CR LF wins the three styles' tie). One case only, as it needs about 2 GB of memory for a short while.
#include "documents/documents.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qint64 kSize = qint64(200) << 20;

// 200 MB of lines of mixed letters and upper-half bytes, with CR LF, lone CR and lone LF.
QByteArray line(int i)
{
    QByteArray l = "<p class=\"x\">line " + QByteArray::number(i)
                 + " \xCF\xF0\xE8\xE2\xE5\xF2 &amp; ";
    l += (i % 3 == 0) ? "\r\n" : (i % 3 == 1) ? "\r" : "\n";
    return l;
}

QByteArray hashOf(const QString &path, qint64 *size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    *size = f.size();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

} // namespace

class TestBigDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAndSavesWhole();

private:
    QTemporaryDir m_config;
    QTemporaryDir m_dir;
};

void TestBigDocument::initTestCase()
{
    qunsetenv("TAGLOOM_CODEPAGE");
    QVERIFY(m_config.isValid());
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_config);
}

void TestBigDocument::opensAndSavesWhole()
{
    const QString p = m_dir.filePath(QStringLiteral("big.htm"));
    QCryptographicHash expected(QCryptographicHash::Sha256);
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray block;
        qint64 written = 0;
        for (int i = 0; written < kSize; ++i) {
            block += line(i);
            if (block.size() >= (1 << 20) || written + block.size() >= kSize) {
                block.truncate(qsizetype(qMin<qint64>(block.size(), kSize - written)));
                QCOMPARE(f.write(block), qint64(block.size()));
                expected.addData(block);
                written += block.size();
                block.clear();
            }
        }
    }
    expected.addData(QByteArrayView("\r\n"));

    ScriptedDialogs dialogs;
    SettingsStore store;
    Editor editor(dialogs, store, m_dir.path());
    editor.documents()->OpenCommandLineFile(p);
    QCOMPARE(editor.documents()->fileName(), p);
    QCOMPARE(editor.main()->txtMain->length(), kSize);
    QVERIFY(!editor.main()->text_is_changed);
    QVERIFY(editor.documents()->SaveDocument());
    QVERIFY(dialogs.messages().isEmpty());
    qint64 size = 0;
    const QByteArray saved = hashOf(p, &size);
    QCOMPARE(size, kSize + 2);
    QVERIFY(saved == expected.result());
}

QTEST_MAIN(TestBigDocument)
#include "test_bigdocument.moc"
