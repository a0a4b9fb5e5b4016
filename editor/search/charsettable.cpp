#include "charsettable.h"

#include "common/piecesink.h"

#include "common/textfile.h"
#include "common/utf8text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CharsetTable::ReadResult CharsetTable::fromLines(const QStringList &lines, const QString &name,
                                                 CharsetTable &table)
{
    ReadResult r;
    table = CharsetTable();
    if (lines.size() < kLines) {
        r.error = QCoreApplication::translate("CharsetTable",
                                              "The charset table %1 has %2 lines; it needs %3.")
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
            r.error = QCoreApplication::translate("CharsetTable",
                                                  "Line %1 of the charset table %2 has no \"=\".")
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
        const QString why = !info.exists()
                              ? QCoreApplication::translate("CharsetTable", "it does not exist")
                          : !info.isFile() ? QCoreApplication::translate("CharsetTable",
                                                                         "it is not a regular file")
                                           : file.errorString();
        r.error = QCoreApplication::translate("CharsetTable",
                                              "The charset table %1 could not be read: %2.")
                      .arg(path, why);
        return r;
    }
    textfile::LineReader reader(&file, page);
    QStringList lines;
    QString line;
    while (lines.size() < kLines && reader.readLine(line))
        lines << line;
    if (file.error() != QFileDevice::NoError) {
        ReadResult r;
        r.error = QCoreApplication::translate("CharsetTable",
                                              "The charset table %1 could not be read: %2.")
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
        m_bytewise = true;
        m_asciiKept = true;
        for (int c = 0; c < 0x10000; ++c) {
            if (m_unit[c] == c)
                continue;
            if (QChar::isSurrogate(char16_t(c)) || QChar::isSurrogate(m_unit[c]))
                m_bytewise = false;
            if (c < 0x80)
                m_asciiKept = false;
        }
        // The result of every character below U+0800 as bytes, and whether any character
        // takes more bytes than it had.
        m_small.resize(0x800);
        for (int c = 0; c < 0x10000; ++c) {
            const char16_t u = m_unit[c];
            const int from = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
            const int to = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
            if (!QChar::isSurrogate(char16_t(c)) && to > from)
                m_growsBytes = true;
            if (from == 2 && to != 2)
                m_pairsStay = false;
            if (c >= 0x800)
                continue;
            quint32 e = 0;
            if (to == 1)
                e = u;
            else if (to == 2)
                e = quint32(0xC0 | (u >> 6)) | (quint32(0x80 | (u & 0x3F)) << 8);
            else
                e = quint32(0xE0 | (u >> 12)) | (quint32(0x80 | ((u >> 6) & 0x3F)) << 8)
                  | (quint32(0x80 | (u & 0x3F)) << 16);
            m_small[c] = e | (quint32(to) << 24);
        }
    }
}

QByteArray CharsetMapping::applyUtf8(QByteArrayView utf8, const std::function<void()> &yield) const
{
    const std::function<bool()> goOn = [&yield] {
        if (yield)
            yield();
        return true;
    };
    return *applyUtf8While(utf8, goOn);
}

std::optional<QByteArray> CharsetMapping::applyUtf8While(QByteArrayView utf8,
                                                         const std::function<bool()> &goOn) const
{
    // A character grows at most threefold (ASCII to three bytes); with no character that
    // grows the text keeps its length, and room is made once.
    PieceSink out(m_growsBytes ? utf8.size() + 3 * qMin(utf8.size(), kChunkBytes) + 64
                               : utf8.size() + 64);
    if (!applyUtf8Into(utf8, out, goOn))
        return std::nullopt;
    return out.takeWhole();
}

bool CharsetMapping::applyUtf8Into(QByteArrayView utf8, PieceSink &out,
                                   const std::function<bool()> &goOn) const
{
    qsizetype done = 0;
    if (m_bytewise) {
        bool stopped = false;
        done = mapBytes(utf8, out, goOn, &stopped);
        if (stopped)
            return false;
    }
    if (done < utf8.size()) {
        // The text route for the rest (bytes that are not plain valid UTF-8 from there on):
        // each character maps on its own, so the rest converts as it would within the whole.
        bool stopped = false;
        const QString converted = apply(utf8text::decode(utf8.sliced(done)), [&goOn, &stopped] {
            if (!stopped && goOn)
                stopped = !goOn();
        });
        if (stopped)
            return false;
        out.append(converted.toUtf8());
    }
    out.finish();
    return true;
}

qsizetype CharsetMapping::mapBytes(QByteArrayView utf8, PieceSink &out,
                                   const std::function<bool()> &goOn, bool *stopped) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    const char16_t *map = m_unit.data();
    const quint32 *small = m_small.data();
    unsigned char *d = nullptr;
    qsizetype o = 0;
    const auto put = [&d, &o](char16_t u) {
        if (u < 0x80) {
            d[o++] = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            d[o++] = static_cast<unsigned char>(0xC0 | (u >> 6));
            d[o++] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else {
            d[o++] = static_cast<unsigned char>(0xE0 | (u >> 12));
            d[o++] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            d[o++] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
    };
    // An entry of the table of characters below U+0800: up to three bytes of the result,
    // the count in the top byte.
    const auto putSmall = [&d, &o](quint32 e) {
        const int len = int(e >> 24);
        d[o] = static_cast<unsigned char>(e);
        d[o + 1] = static_cast<unsigned char>(e >> 8);
        d[o + 2] = static_cast<unsigned char>(e >> 16);
        o += len;
    };
    qsizetype i = 0;
    while (i < n) {
        const qsizetype to = qMin(n, i + kChunkBytes);
        // A chunk reads at most 16 bytes past `to` (a block, or a character that ends
        // there), and writes at most three bytes for one, plus a block's store.
        d = reinterpret_cast<unsigned char *>(
            out.room((m_growsBytes ? 3 : 1) * (to - i + 24) + 16));
        o = 0;
        qsizetype scalarUntil = i;
        while (i < to) {
#if defined(__SSE2__)
            if (m_pairsStay && m_asciiKept && i >= scalarUntil && i + 16 <= n) {
                // Sixteen bytes of ASCII and two-byte letters (a Russian page is made of those)
                // are copied at once, and then each letter is put right: the text keeps its
                // length. A lead byte at the block's end goes on into the next block.
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
                const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
                const auto cont = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(-64), v)));
                const auto lead = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)),
                                                    _mm_cmpgt_epi8(_mm_set1_epi8(-32), v))));
                if ((high & ~(cont | lead)) == 0 && cont == ((lead << 1) & 0xFFFF)) {
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(d + o), v);
                    const qsizetype len = (lead & 0x8000) ? 15 : 16;
                    for (unsigned m = lead & 0x7FFF; m; m &= m - 1) {
                        const int k = __builtin_ctz(m);
                        const quint32 e = small[((p[i + k] & 0x1F) << 6) | (p[i + k + 1] & 0x3F)];
                        d[o + k] = static_cast<unsigned char>(e);
                        d[o + k + 1] = static_cast<unsigned char>(e >> 8);
                    }
                    i += len;
                    o += len;
                    continue;
                }
                // Anything else: a character at a time past this block.
                scalarUntil = i + 16;
            }
#endif
            const unsigned char c = p[i];
            if (c < 0x80) {
                if (m_asciiKept) {
                    // Runs of ASCII, kept as they are, sixteen bytes at a time.
                    while (i + 16 <= to) {
                        quint64 w[2];
                        std::memcpy(w, p + i, 16);
                        if (((w[0] | w[1]) & 0x8080808080808080ULL) != 0)
                            break;
                        std::memcpy(d + o, w, 16);
                        o += 16;
                        i += 16;
                    }
                    if (i < n && p[i] < 0x80) {
                        d[o++] = p[i++];
                    }
                    continue;
                }
                putSmall(small[c]);
                i += 1;
                continue;
            }
            if (c >= 0xC2 && c < 0xE0 && i + 1 < n && utf8text::isContinuation(p[i + 1])) {
                putSmall(small[((c & 0x1F) << 6) | (p[i + 1] & 0x3F)]);
                i += 2;
                continue;
            }
            const utf8text::Step st = utf8text::step(p + i, n - i);
            if (st.length == 3) {
                put(map[st.code]);
            } else if (st.length == 4) {
                // Outside the Basic Multilingual Plane: both halves of the pair stay as they
                // are (the map changes no surrogate), so the bytes do too.
                std::memcpy(d + o, p + i, 4);
                o += 4;
            } else {
                out.commit(o);
                return i; // not plain valid UTF-8 from here on
            }
            i += st.length;
        }
        out.commit(o);
        if (goOn && !goOn()) {
            *stopped = true;
            return i;
        }
    }
    return n;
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
