// Every encoding, in the pieces a large open or save goes in: bytes decoded to UTF-8 block
// by block (cut with decodeCut) give the whole file's text, and the field's UTF-8 encoded
// block by block (cut with utf8Cut) into one buffer gives the same bytes and the same
// first unencodable place as in one piece, and the file back byte for byte. The first input
// byte chooses the block size, so cuts fall everywhere.
#include "common/encoding.h"
#include "fuzzcheck.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray decodeInBlocks(Encoding e, const QByteArray &bytes, qsizetype block)
{
    QByteArray joined;
    qsizetype done = 0;
    const qsizetype mark = bytes.startsWith(e.bom()) ? e.bom().size() : 0;
    while (done < bytes.size()) {
        const qsizetype end = e.decodeCut(bytes, qMin(bytes.size(), qMax(mark, done + block)));
        FUZZ_CHECK(end > done);
        const QByteArray piece = bytes.sliced(done, end - done);
        joined += done == 0 ? e.decodeFileToUtf8(piece) : e.decodeToUtf8(piece);
        done = end;
    }
    return joined;
}

QByteArray encodeInBlocks(Encoding e, const QByteArray &utf8, const QByteArray &tail,
                          qsizetype block, qsizetype *bad)
{
    *bad = -1;
    QByteArray out = e.bom();
    out.reserve(out.size() + e.maxBytesFromUtf8(utf8.size() + tail.size()));
    qsizetype done = 0;
    while (done < utf8.size()) {
        const qsizetype end = Encoding::utf8Cut(utf8, qMin(utf8.size(), done + block));
        FUZZ_CHECK(end > done);
        e.appendFromUtf8(QByteArrayView(utf8).sliced(done, end - done), &out, bad, done);
        done = end;
    }
    e.appendFromUtf8(tail, &out, bad, utf8.size());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype block = 4 + data[0] % 29;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QByteArray tail = (data[0] & 0x80) ? QByteArray("\r\n") : QByteArray();
    for (const Encoding e : Encoding::all()) {
        // Open: the file's bytes to the field's text, whole and in blocks.
        const QByteArray text = e.decodeFileToUtf8(bytes);
        FUZZ_CHECK(decodeInBlocks(e, bytes, block) == text);

        // Save of that text: in blocks as in one piece, and the file comes back.
        qsizetype wholeBad = 7;
        const QByteArray whole = e.encodeFileFromUtf8(QByteArrayView(text), QByteArrayView(),
                                                      &wholeBad);
        qsizetype piecesBad = 7;
        FUZZ_CHECK(encodeInBlocks(e, text, QByteArray(), block, &piecesBad) == whole);
        FUZZ_CHECK(piecesBad == wholeBad);
        if (!bytes.startsWith(e.bom()) || e.bom().isEmpty()) {
            // The mark is written on save: a file without one comes back with it.
            FUZZ_CHECK(wholeBad == -1);
            FUZZ_CHECK(whole == e.bom() + bytes);
        } else {
            FUZZ_CHECK(wholeBad == -1);
            FUZZ_CHECK(whole == bytes);
        }

        // The input as the field's UTF-8 itself (maybe not valid), with a final break.
        qsizetype rawBad = 7;
        const QByteArray raw = e.encodeFileFromUtf8(QByteArrayView(bytes), QByteArrayView(tail),
                                                    &rawBad);
        FUZZ_CHECK(raw.size() <= e.bom().size() + e.maxBytesFromUtf8(bytes.size() + tail.size()));
        FUZZ_CHECK(raw == e.encodeFileFromUtf8(bytes + tail));
        qsizetype rawPiecesBad = 7;
        FUZZ_CHECK(encodeInBlocks(e, bytes, tail, block, &rawPiecesBad) == raw);
        FUZZ_CHECK(rawPiecesBad == rawBad);
    }
    return 0;
}
