#include "charsettable.h"

#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>

CharsetTable::ReadResult CharsetTable::fromLines(const QStringList &lines, const QString &name,
                                                 CharsetTable &table)
{
    ReadResult r;
    table = CharsetTable();
    if (lines.size() < kLines) {
        r.error = QStringLiteral("The charset table %1 has %2 lines; it needs %3.")
                      .arg(name)
                      .arg(lines.size())
                      .arg(kLines);
        return r;
    }
    CharsetTable t;
    for (int i = 0; i < kLines; ++i) {
        const QString &line = lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            r.error = QStringLiteral("Line %1 of the charset table %2 has no \"=\".")
                          .arg(i + 1)
                          .arg(name);
            return r;
        }
        const qsizetype second = line.indexOf(QLatin1Char('='), eq + 1);
        t.sources << line.left(eq);
        t.targets << line.mid(eq + 1, second < 0 ? -1 : second - eq - 1);
    }
    table = t;
    r.ok = true;
    return r;
}

CharsetTable::ReadResult CharsetTable::read(const QString &path, CharsetTable &table,
                                            const CodePage &page)
{
    table = CharsetTable();
    const QFileInfo info(path);
    QFile file(path);
    // Only a regular file is opened, so a FIFO or a device cannot block the editor.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        ReadResult r;
        const QString why = !info.exists() ? QStringLiteral("it does not exist")
                            : !info.isFile() ? QStringLiteral("it is not a regular file")
                                             : file.errorString();
        r.error = QStringLiteral("The charset table %1 could not be read: %2.").arg(path, why);
        return r;
    }
    textfile::LineReader reader(&file, page);
    QStringList lines;
    QString line;
    while (lines.size() < kLines && reader.readLine(line))
        lines << line;
    if (file.error() != QFileDevice::NoError) {
        ReadResult r;
        r.error = QStringLiteral("The charset table %1 could not be read: %2.")
                      .arg(path, file.errorString());
        return r;
    }
    return fromLines(lines, path, table);
}

CharsetMapping::CharsetMapping(const CharsetTable &table)
    : m_line(0x10000, -1), m_targets(table.targets)
{
    const int n = int(qMin(table.sources.size(), table.targets.size()));
    for (int j = 0; j < n; ++j) {
        const QString &source = table.sources.at(j);
        const QString &target = table.targets.at(j);
        // A source of other than one character never equals a character of the text, and a
        // line that gives the character back unchanged does not end the lookup.
        if (source.size() != 1 || target == source)
            continue;
        qint16 &slot = m_line[source.at(0).unicode()];
        if (slot < 0) {
            slot = qint16(j);
            if (target.size() != 1)
                m_singleUnitTargets = false;
        }
    }
    if (m_singleUnitTargets) {
        m_unit.resize(0x10000);
        for (int c = 0; c < 0x10000; ++c)
            m_unit[c] = m_line[c] < 0 ? char16_t(c) : m_targets.at(m_line[c]).at(0).unicode();
    }
}

QString CharsetMapping::apply(const QString &text, const std::function<void()> &yield) const
{
    constexpr qsizetype kChunk = 1 << 16;
    const qsizetype n = text.size();
    const char16_t *src = reinterpret_cast<const char16_t *>(text.utf16());
    if (m_singleUnitTargets) {
        QString out(n, Qt::Uninitialized);
        char16_t *dst = reinterpret_cast<char16_t *>(out.data());
        for (qsizetype from = 0; from < n; from += kChunk) {
            const qsizetype to = qMin(n, from + kChunk);
            for (qsizetype i = from; i < to; ++i)
                dst[i] = m_unit[src[i]];
            if (yield)
                yield();
        }
        return out;
    }
    QString out;
    out.reserve(n);
    for (qsizetype from = 0; from < n; from += kChunk) {
        const qsizetype to = qMin(n, from + kChunk);
        for (qsizetype i = from; i < to; ++i) {
            const qint16 line = m_line[src[i]];
            if (line < 0)
                out.append(QChar(src[i]));
            else
                out.append(m_targets.at(line));
        }
        if (yield)
            yield();
    }
    return out;
}
