// Every catalogue is what lupdate makes of the sources today: each message the sources hold
// has a Russian text, and the catalogue holds no message lupdate would drop.
#include "snipforge/shippedtexts.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Runs lupdate on a scratch copy of a catalogue and turns what differs between the original and
// the rewritten copy into a list of problem texts. problems() does the work: it reads both files
// through readCatalogue() and elementText() and words its findings with describe(), so an empty
// list means the catalogue passes. One test applies it to the real catalogues, another to a small
// made-up source folder to show that faults are caught, and a third compares the snippet files on
// disk with snippets::shippedTexts(). The first and the third find the source tree through
// TAGLOOM_SOURCE_DIR.
struct Message {
    QString context;
    QString source;
    QString type; // "", "unfinished", "obsolete", "vanished"
    QString translation;
};

/** The text of the element xml is at, with lupdate's <byte value="xd"/> for a control
 *  character read as that character. */
QString elementText(QXmlStreamReader &xml)
{
    // The reader must stand on a start element, which is why depth begins at 1; the loop ends on
    // the matching end element, so the caller goes on behind it. For Hello followed by a byte
    // element, depth goes 1, 2, 1, 0 and the text gains the control character at depth 2.
    QString text;
    int depth = 1;
    // atEnd() is also true after a parse error, so a truncated document ends the loop;
    // readCatalogue() reports the error afterwards.
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("byte")) {
                const QString value = xml.attributes().value(QLatin1String("value")).toString();
                bool ok = false;
                // A leading x means hexadecimal: "xd" is read as "d" in base 16 and gives 13, the
                // carriage return; "13" without the x gives the same.
                const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16)
                                                                     : value.toUInt(&ok, 10);
                if (ok)
                    text += QChar(char16_t(code));
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

// Reads the messages in document order. *error is written only on failure, so a caller can pass
// one variable to several reads and test it once at the end.
QList<Message> readCatalogue(const QString &path, QString *error)
{
    QList<Message> list;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return list;
    }
    QXmlStreamReader xml(&f);
    QString context;
    Message m;
    // Set between the start and the end of a message, so that a name element inside one is not
    // taken for the name of a context.
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // The message is stored at its end tag, when its parts have been read. The end tags of
        // those parts do not arrive here, because elementText() has consumed them.
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            list << m;
            inMessage = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name") && !inMessage) {
            context = elementText(xml);
        } else if (name == QLatin1String("message")) {
            // Starts from empty fields so that nothing of the previous message stays behind, for
            // instance when this one has no translation element. The context is that of the last
            // name element read.
            m = Message{context, QString(), QString(), QString()};
            inMessage = true;
        } else if (name == QLatin1String("source")) {
            // Assigns, while the comment branch below appends, so this relies on the source coming
            // before the comment within a message.
            m.source = elementText(xml);
        } else if (name == QLatin1String("comment")) {
            // A disambiguation: part of what names the message.
            m.source += QStringLiteral(" [%1]").arg(elementText(xml));
        } else if (name == QLatin1String("translation")) {
            // The type has to be read before elementText() moves the reader on, since the
            // attributes belong to the element it stands on now.
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            m.translation = elementText(xml);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return list;
}

QString describe(const Message &m)
{
    // checkFindsFaults_data() spells out this form in its expected texts, so a change here has to
    // be made there too.
    return QStringLiteral("%1: \"%2\"").arg(m.context, m.source);
}

/** The same lupdate as scripts/update_translations.sh, on a copy of the catalogue in
 *  scratch: the messages lupdate leaves unfinished and the ones the catalogue held that
 *  it drops (or would keep only as obsolete or vanished). */
QStringList problems(const QString &sourceDir, const QString &catalogue, const QStringList &folders)
{
    // Declared before the process so that it is destroyed after it: on a timeout the QProcess
    // destructor ends lupdate first, and then the folder is removed.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return {QStringLiteral("no scratch folder")};
    const QString copy = scratch.filePath(QFileInfo(catalogue).fileName());
    if (!QFile::copy(catalogue, copy))
        return {QStringLiteral("cannot copy %1").arg(catalogue)};
    // QFile::copy() carries the permissions over, so a read-only catalogue would give a copy that
    // lupdate could not rewrite.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    // The folders are passed as relative names and are resolved against this directory.
    lupdate.setWorkingDirectory(sourceDir);
    // With both channels merged, the failure text below also holds what lupdate wrote to standard
    // error.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Because of -no-obsolete, a message that has left the sources disappears from the copy, and
    // the second loop below finds it by its absence.
    QStringList args{QStringLiteral("-locations"), QStringLiteral("none"),
                     QStringLiteral("-no-obsolete"), QStringLiteral("-recursive")};
    args << folders << QStringLiteral("-ts") << copy;
    lupdate.start(QStringLiteral(TAGLOOM_LUPDATE), args);
    // waitForFinished() is also false when the program could not be started, so a missing lupdate
    // ends here as a failure and not as an empty list of problems.
    if (!lupdate.waitForFinished(120000) || lupdate.exitStatus() != QProcess::NormalExit
        || lupdate.exitCode() != 0)
        return {QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(lupdate.readAll())};

    QString error;
    const QList<Message> before = readCatalogue(catalogue, &error);
    const QList<Message> after = readCatalogue(copy, &error);
    if (!error.isEmpty())
        return {error};
    QStringList out;
    // The keys of the messages still in the copy. The null character between context and source
    // keeps pairs such as "ab" with "c" and "a" with "bc" apart.
    QSet<QString> kept;
    for (const Message &m : after) {
        kept.insert(m.context + QChar(0) + m.source);
        // A message the catalogue lacked altogether shows up here too, since lupdate adds it to
        // the copy as unfinished.
        if (m.type == QLatin1String("unfinished") || m.translation.isEmpty())
            out << QStringLiteral("no Russian for ") + describe(m);
        else if (!m.type.isEmpty())
            out << QStringLiteral("%1 kept as %2").arg(describe(m), m.type);
    }
    for (const Message &m : before) {
        // The type is tested before the absence, so an obsolete message is reported once, as
        // obsolete, although it is missing from the copy as well. An unfinished one is passed on
        // to the second test, because the loop above reports it if the sources still hold it.
        if (!m.type.isEmpty() && m.type != QLatin1String("unfinished"))
            out << QStringLiteral("%1 is %2").arg(describe(m), m.type);
        else if (!kept.contains(m.context + QChar(0) + m.source))
            out << QStringLiteral("%1 is no longer in the sources").arg(describe(m));
    }
    return out;
}

QString tsHeader()
{
    // Leaves the TS element open; the caller adds the contexts and the closing tag.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                          "<TS version=\"2.1\" language=\"ru_RU\">\n");
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void catalogueIsComplete_data();
    void catalogueIsComplete();
    void checkFindsFaults_data();
    void checkFindsFaults();
    void shippedSnippetTextsAreListed();
};

void TestCatalogues::catalogueIsComplete_data()
{
    // The program names the catalogue, translations/<program>_ru.ts, and the folders are what
    // lupdate scans for it, relative to the source tree.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("folders");
    // common/'s texts have one catalogue, which every program loads beside its own; the
    // editor's also covers its quick preview helper.
    QTest::newRow("common") << "common" << QStringList{"common"};
    QTest::newRow("tagloom") << "tagloom" << QStringList{"editor", "quickpreview"};
    for (const char *p : {"swatchly", "glyphbox", "stylewright", "snipforge", "leanpage"})
        QTest::newRow(p) << QString::fromLatin1(p) << QStringList{QString::fromLatin1(p)};
}

void TestCatalogues::catalogueIsComplete()
{
    QFETCH(QString, program);
    QFETCH(QStringList, folders);
    const QString source = qEnvironmentVariable("TAGLOOM_SOURCE_DIR");
    const QString catalogue = QDir(source).filePath(
        QStringLiteral("translations/%1_ru.ts").arg(program));
    // Checked first so that a missing catalogue is reported by its path.
    QVERIFY2(QFileInfo::exists(catalogue), qPrintable(catalogue));
    const QStringList found = problems(source, catalogue, folders);
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 (run scripts/update_translations.sh "
                                                        "and translate):\n  %2")
                                             .arg(catalogue, found.join(QStringLiteral("\n  ")))));
}

/** The check itself, on a small source folder with "Hello" and "Hello\r": a complete
 *  catalogue passes; a message without Russian, a message the sources no longer hold, and
 *  an obsolete one fail. lupdate writes a control character as <byte value="xd"/>. */
void TestCatalogues::checkFindsFaults_data()
{
    QTest::addColumn<QString>("messages"); // the catalogue's context "Probe"
    QTest::addColumn<QString>("expected"); // the problem reported, empty for none
    const QString plain = QStringLiteral("<message><source>Hello</source>"
                                         "<translation>Привет</translation></message>");
    const QString cr = QStringLiteral("<message><source>Hello<byte value=\"xd\"/></source>"
                                      "<translation>Привет<byte value=\"xd\"/></translation>"
                                      "</message>");
    // The placeholder takes the attributes of the translation: an empty string gives a finished
    // message, and a type attribute gives an obsolete one.
    const QString goodbye = QStringLiteral("<message><source>Goodbye</source>"
                                           "<translation%1>Пока</translation></message>");
    QTest::newRow("complete") << plain + cr << QString();
    // The catalogue holds only the second message here, so lupdate itself has to add "Hello" for
    // the problem to appear.
    QTest::newRow("no Russian") << cr << QStringLiteral("no Russian for Probe: \"Hello\"");
    QTest::newRow("unfinished") << QStringLiteral("<message><source>Hello</source><translation "
                                                  "type=\"unfinished\"></translation></message>")
                                       + cr
                                << QStringLiteral("no Russian for Probe: \"Hello\"");
    QTest::newRow("control character unfinished")
        << plain
               + QStringLiteral("<message><source>Hello<byte value=\"xd\"/></source>"
                                "<translation type=\"unfinished\"></translation></message>")
        << QStringLiteral("no Russian for Probe: \"Hello\r\"");
    QTest::newRow("gone from the sources")
        << plain + cr + goodbye.arg(QString())
        << QStringLiteral("Probe: \"Goodbye\" is no longer in the sources");
    QTest::newRow("obsolete") << plain + cr + goodbye.arg(QStringLiteral(" type=\"obsolete\""))
                              << QStringLiteral("Probe: \"Goodbye\" is obsolete");
}

void TestCatalogues::checkFindsFaults()
{
    QFETCH(QString, messages);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("probe")));
    // Each "\\r" reaches the written file as the two characters of an escape, which lupdate reads
    // as a carriage return. The context and texts must match the rows above.
    QVERIFY(testenv::writeAll(dir.filePath(QStringLiteral("probe/probe.cpp")),
                              "#include <QCoreApplication>\n"
                              "QString hello() { return QCoreApplication::translate(\"Probe\", "
                              "\"Hello\"); }\n"
                              "QString cr() { return QCoreApplication::translate(\"Probe\", "
                              "\"Hello\\r\"); }\n"));
    const QString ts = dir.filePath(QStringLiteral("probe_ru.ts"));
    QVERIFY(testenv::writeAll(ts, (tsHeader() + QStringLiteral("<context><name>Probe</name>")
                                   + messages + QStringLiteral("</context>\n</TS>\n"))
                                      .toUtf8()));
    const QStringList found = problems(dir.path(), ts, {QStringLiteral("probe")});
    // A row without an expected text must give no problem at all; the others need one entry equal
    // to the whole expected text, and further entries do not fail them.
    if (expected.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    else
        QVERIFY2(found.contains(expected), qPrintable(found.join(QStringLiteral("; "))));
}

/** The shipped library and the list the catalogue is made from agree: every title,
 *  comment and "(none: ...)" line of data/codes is listed, and nothing else. */
void TestCatalogues::shippedSnippetTextsAreListed()
{
    const QDir codes(
        QDir(qEnvironmentVariable("TAGLOOM_SOURCE_DIR")).filePath(QStringLiteral("data/codes")));
    QSet<QString> shipped;
    // Files are numbered from 1 without gaps; the first missing number ends the loop, so a snippet
    // behind a gap would not be looked at.
    for (int n = 1; QFileInfo::exists(codes.filePath(QString::number(n))); ++n) {
        const QStringList lines = QString::fromUtf8(
                                      testenv::readAll(codes.filePath(QString::number(n))))
                                      .split(QStringLiteral("\r\n"));
        QVERIFY(lines.size() >= 2);
        shipped.insert(lines.at(0));
        // The second line is either a tag, which is not translated, or a text such as "(none:
        // ...)", which is.
        if (!lines.at(1).startsWith(QLatin1Char('<')))
            shipped.insert(lines.at(1));
        const QString comment = codes.filePath(QString::number(n) + QStringLiteral(".cmt"));
        if (QFileInfo::exists(comment))
            shipped.insert(QString::fromUtf8(testenv::readAll(comment))
                               .split(QStringLiteral("\r\n"))
                               .constFirst());
    }
    // Without this, an empty or wrongly placed folder could agree with an empty list.
    QVERIFY(!shipped.isEmpty());
    const QStringList listed = snippets::shippedTexts();
    const QSet<QString> listedSet(listed.cbegin(), listed.cend());
    // Both directions are collected in full before either is checked, so one failure names all the
    // missing or all the extra texts.
    QStringList missing, extra;
    for (const QString &t : std::as_const(shipped)) {
        if (!listedSet.contains(t))
            missing << t;
    }
    for (const QString &t : std::as_const(listedSet)) {
        if (!shipped.contains(t))
            extra << t;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not listed: ") + missing.join(" | ")));
    QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("not shipped: ") + extra.join(" | ")));
}

// Nothing here needs a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestCatalogues)
#include "test_catalogues.moc"
