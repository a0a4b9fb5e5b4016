// The charset table reader over arbitrary file contents: reading the file agrees with
// reading the same text split in memory, and a table that reads converts any text exactly
// as trying its 64 lines in order for every character does. The same bytes taken as the
// text field's UTF-8: the conversion on the bytes agrees with the one on the decoded text,
// and the strict UTF-8 decoder with Qt's.
#include "search/charsettable.h"
#include "common/codepage.h"
#include "common/textfile.h"
#include "common/utf8text.h"
#include "fuzzcheck.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString referenceConvert(const CharsetTable &t, const QString &text)
{
    QString out;
    for (const QChar c : text) {
        int hit = -1;
        for (int j = 0; j < CharsetTable::kLines && hit < 0; ++j) {
            const QString &source = t.sources.at(j);
            if (source.size() == 1 && source.at(0) == c && t.targets.at(j) != source)
                hit = j;
        }
        if (hit < 0)
            out += c;
        else
            out += t.targets.at(hit);
    }
    return out;
}

/** A table of 64 one-character lines: the Cyrillic letters A to ya in reverse order, or
 *  with asciiToo a few ASCII characters among them (so the ASCII run is no shortcut). */
CharsetMapping fixedMapping(bool asciiToo)
{
    CharsetTable t;
    for (int j = 0; j < CharsetTable::kLines; ++j) {
        t.sources << QString(QChar(char16_t(0x410 + j)));
        t.targets << QString(QChar(char16_t(0x44F - j)));
    }
    if (asciiToo) {
        t.sources[0] = QStringLiteral("a");
        t.sources[1] = QStringLiteral("\n");
        t.targets[2] = QStringLiteral("\u20AC");
    }
    return CharsetMapping(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir(fuzzTempTemplate());
    static const QString path = dir.path() + QStringLiteral("/koiwin");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    const CodePage &page = *CodePage::byName(QStringLiteral("windows-1251"));

    static const CharsetMapping cyrillic = fixedMapping(false);
    static const CharsetMapping withAscii = fixedMapping(true);
    for (const CharsetMapping *m : {&cyrillic, &withAscii})
        FUZZ_CHECK(m->applyUtf8(bytes) == m->apply(utf8text::decode(bytes)).toUtf8());
    QStringDecoder strict(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom
                                                      | QStringConverter::Flag::Stateless);
    const QString strictText = strict.decode(bytes);
    FUZZ_CHECK(utf8text::isValid(bytes) == !strict.hasError());
    if (!strict.hasError())
        FUZZ_CHECK(strictText == utf8text::decode(bytes));

    CharsetTable fromFile;
    const CharsetTable::ReadResult r = CharsetTable::read(path, fromFile, page);
    CharsetTable fromText;
    const CharsetTable::ReadResult m =
        CharsetTable::fromLines(textfile::splitLines(page.decode(bytes)), path, fromText);
    FUZZ_CHECK(r.ok == m.ok);
    FUZZ_CHECK(r.error == m.error);
    FUZZ_CHECK(fromFile.sources == fromText.sources);
    FUZZ_CHECK(fromFile.targets == fromText.targets);
    if (!r.ok) {
        FUZZ_CHECK(!r.error.isEmpty());
        FUZZ_CHECK(fromFile.sources.isEmpty() && fromFile.targets.isEmpty());
        return 0;
    }
    FUZZ_CHECK(fromFile.sources.size() == CharsetTable::kLines);
    FUZZ_CHECK(fromFile.targets.size() == CharsetTable::kLines);
    for (int j = 0; j < CharsetTable::kLines; ++j) {
        FUZZ_CHECK(!fromFile.sources.at(j).contains(QLatin1Char('=')));
        FUZZ_CHECK(!fromFile.targets.at(j).contains(QLatin1Char('=')));
    }

    // Convert the table's own text and the file's bytes read as UTF-16.
    const CharsetMapping mapping(fromFile);
    const QString text = page.decode(bytes);
    int yields = 0;
    FUZZ_CHECK(mapping.apply(text, [&yields] { ++yields; }) == referenceConvert(fromFile, text));
    QString wide(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < wide.size(); ++i)
        wide[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    FUZZ_CHECK(mapping.apply(wide) == referenceConvert(fromFile, wide));
    return 0;
}
