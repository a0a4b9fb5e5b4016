// The scan's state kept at checkpoints from key to key: after edits before, at and after a
// checkpoint it must equal a fresh scan of the field's text, on a UTF-8 page and on a
// Windows-1251 page as the field holds it.
#include "assist/htmlassist.h"
#include "common/codepage.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "shell/undoredo.h"
#include "support/testenv.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

using htmlassist::ScanState;

namespace {

// Every construct the scan steps over, with elements left open across many checkpoints.
QString page()
{
    const QString block = QStringLiteral(
        "<div class=\"a>b\" title='x\"y'><p>Съешь ещё «этих» булок № %1 <b>жирный</b>\r\n"
        "<!-- note <p> and </div> --><ul><li>один<li>два</ul>\r\n"
        "<script>if (a < b && s == \"</div>\") { x = '<p>'; }</script>\r\n"
        "<style>p > a { content: \"</style\"; }</style>\r\n"
        "<?php echo \"?> <b>\"; $a = '</p>'; ?><![CDATA[ <i> ]]>\r\n"
        "<table><tr><td>ячейка<td>ещё</table><img src=\"a.png\"><br/></div>\r\n");
    QString text = QStringLiteral("<!DOCTYPE html>\r\n<html><body>\r\n");
    for (int i = 0; text.size() < 40000; ++i) {
        if (i % 12 == 0)
            text += QStringLiteral("<section id=\"s%1\">\r\n").arg(i);
        text += block.arg(i);
        if (i % 12 == 7)
            text += QStringLiteral("</section>\r\n");
    }
    return text + QStringLiteral("</body></html>\r\n");
}

QByteArray describe(const ScanState &s)
{
    QByteArray out = "context " + QByteArray::number(int(s.context)) + " raw " + s.rawElement
                   + "\nopen:";
    for (qsizetype i = 0; i < s.open.size(); ++i)
        out += ' ' + s.names.value(i) + '@' + QByteArray::number(s.open[i].start) + '-'
             + QByteArray::number(s.open[i].startEnd);
    auto tag = [](const std::optional<htmlscan::Tag> &t) -> QByteArray {
        if (!t)
            return "none";
        return QByteArray::number(t->start) + '-' + QByteArray::number(t->end) + " name@"
             + QByteArray::number(t->nameStart) + '+' + QByteArray::number(t->nameLength)
             + (t->closing ? " closing" : "");
    };
    return out + "\ntag " + tag(s.tag) + "\nprevious " + tag(s.previous);
}

} // namespace

class TestScanCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cachedEqualsFresh_data();
    void cachedEqualsFresh();

private:
    QTemporaryDir m_dir;
};

void TestScanCache::initTestCase()
{
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_dir);
}

void TestScanCache::cachedEqualsFresh_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<QByteArray>("removed");
    const CodePage *cp1251 = CodePage::byName(QStringLiteral("windows-1251"));
    QVERIFY(cp1251);
    const QString p = page();
    const QByteArray cp1251Bytes = cp1251->encode(p);
    QVERIFY(cp1251Bytes.size() == p.size()); // one byte a character: every one encodable
    const std::pair<const char *, QByteArray> pages[] = {{"utf8", p.toUtf8()},
                                                         {"cp1251",
                                                          cp1251->decodeToUtf8(cp1251Bytes)}};
    const QByteArray pieces[] = {"<",   ">",        "\"",        "'",     "<!--",
                                 "-->", "<script>", "</script>", "<?php", "</div>"};
    for (const auto &[encoding, text] : pages) {
        for (const char *where : {"before", "at", "after"}) {
            for (const QByteArray &piece : pieces) {
                QTest::addRow("%s-insert-%s-%s", encoding, piece.constData(), where)
                    << text << QString::fromLatin1(where) << piece << QByteArray();
                QTest::addRow("%s-delete-%s-%s", encoding, piece.constData(), where)
                    << text << QString::fromLatin1(where) << QByteArray() << piece;
            }
        }
    }
}

// The checkpoints are laid by asking along the page; then one edit is made through the
// field near a checkpoint: an insertion just before it (inside the tag it follows), at it,
// or just after it; or a removal of the nearest piece before it, of the bytes at it, or of
// the nearest piece after it. Checkpoints up to the edit stay, and the state asked for
// around the edit, and after Undo, is that of a fresh scan.
void TestScanCache::cachedEqualsFresh()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, where);
    QFETCH(QByteArray, inserted);
    QFETCH(QByteArray, removed);

    SettingsStore settings;
    TextField field;
    QAction undoItem;
    QAction redoItem;
    UndoRedo undo(field, &undoItem, &redoItem, nullptr);
    connect(&field, &TextField::changed, &undo, &UndoRedo::RecordUndo);
    HtmlAssist assist(settings);
    assist.setField(&field);
    field.SetTextUtf8(text);
    QCOMPARE(field.TextUtf8(), text);

    auto fieldBytes = [&] { return field.TextUtf8(); };
    // Along the page, and into bodies of scripts and styles (checkpoints in them).
    QList<qsizetype> walk;
    for (qsizetype q = 0; q < text.size(); q += 3000)
        walk.append(q);
    for (const char *body : {"<script>", "<style>"})
        for (qsizetype q = text.indexOf(body); q >= 0; q = text.indexOf(body, q + 1))
            walk.append(q + qstrlen(body) + 3);
    std::sort(walk.begin(), walk.end());
    for (qsizetype q : walk)
        assist.scanStateAt(q);
    const QList<qsizetype> before = assist.scanCache().checkpoints();
    QVERIFY(before.size() > 4);
    const qsizetype c = before[before.size() / 2];

    qsizetype at = c;
    qsizetype length = 0;
    if (!inserted.isEmpty()) {
        at = where == QLatin1String("before") ? c - 1 : where == QLatin1String("at") ? c : c + 1;
    } else {
        length = removed.size();
        at = where == QLatin1String("before") ? text.lastIndexOf(removed, c - removed.size())
           : where == QLatin1String("at")     ? c
                                              : text.indexOf(removed, c + 1);
        QVERIFY2(at >= 0, "the piece occurs on both sides of the checkpoint");
        if (where == QLatin1String("at")) // as many whole characters
            length = field.positionFromOffset(field.offsetFromPosition(c) + removed.size()) - c;
    }
    const qsizetype from = field.offsetFromPosition(at);
    field.SetSelStart(from);
    field.SetSelLength(field.offsetFromPosition(at + length) - from);
    field.SetSelText(QString::fromUtf8(inserted));
    QByteArray edited = text;
    edited.replace(at, length, inserted);
    QCOMPARE(fieldBytes(), edited);

    // What lay at or before the edit was kept; nothing after it was.
    const QList<qsizetype> kept = assist.scanCache().checkpoints();
    for (qsizetype p : before)
        if (p <= at)
            QVERIFY2(kept.contains(p), qPrintable(QStringLiteral("checkpoint %1 kept").arg(p)));
    QVERIFY(kept.isEmpty() || kept.last() <= at);

    auto compareAround = [&](const QByteArray &now) {
        QList<qsizetype> places;
        for (qsizetype d : {-9000, -5000, -1, 0, 1, 2, 5, 9, 2000, 9000})
            places.append(qBound<qsizetype>(0, at + d, now.size()));
        places.append(now.size());
        QList<qsizetype> backwards(places.rbegin(), places.rend());
        for (const QList<qsizetype> &order : {places, backwards}) {
            for (qsizetype q : order) {
                const ScanState cached = assist.scanStateAt(q);
                // A page under the look-behind is scanned from its start.
                QCOMPARE(assist.scanCache().origin(), qsizetype(0));
                const QByteArray fresh = describe(htmlassist::scanState(now, 0, q));
                if (describe(cached) != fresh)
                    qWarning("at %lld", static_cast<long long>(q));
                QCOMPARE(describe(cached), fresh);
                QVERIFY(cached == htmlassist::scanState(now, 0, q));
            }
        }
    };
    compareAround(edited);
    if (QTest::currentTestFailed())
        return;
    undo.UndoChange();
    QCOMPARE(fieldBytes(), text);
    compareAround(text);
}

QTEST_MAIN(TestScanCache)
#include "test_scancache.moc"
