#pragma once

// The encodings beyond the suite's own tables, converted by the C library's iconv: one
// table of what is offered (key, iconv name, display name, group, the labels a page may
// declare), and lossless conversion to and from UTF-8 with the escapes of encoding.h.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace encoding_external {

/** The groups of the encoding chooser, in its order after the detected encodings. */
enum class Group {
    Unicode,
    Cyrillic,
    Western,
    CentralEuropean,
    Baltic,
    Greek,
    Turkish,
    Hebrew,
    Arabic,
    Vietnamese,
    Thai,
    EastAsian,
};
constexpr int kGroupCount = int(Group::EastAsian) + 1;

struct Entry {
    const char *key;     // settings key, lower case ("iso-8859-2")
    const char *iconv;   // the name iconv knows it by ("ISO-8859-2")
    const char *display; // for menus ("ISO-8859-2 (Latin-2)")
    Group group;
    const char *labels; // further labels a declaration may give, blank-separated
};

/** Every entry of the table, whether this system's iconv has it or not. */
int tableSize();
const Entry &entry(int index);
/** Whether iconv converts both ways between this entry and UTF-8 here. */
bool isAvailable(int index);

/** The entry with this key, iconv name or label (ASCII case-insensitive), available
 *  here; -1 for none. */
int find(QByteArrayView name);

/** The bytes as UTF-8; a byte that does not decode (a broken or unknown sequence) becomes
 *  the escape U+EF00 + byte, and a decoded character of the escape block U+EF00..U+EFFF
 *  is escaped byte by byte, as encoding.h's codecs do. */
QByteArray decodeToUtf8(int index, QByteArrayView bytes);
/** UTF-8 (with escapes) in the encoding: an escape is written as its byte; a character
 *  the encoding cannot hold, or a byte that is no UTF-8, becomes '?' in the encoding and
 *  *firstBad (when given and still negative) its byte offset in utf8, plus offset. */
QByteArray encodeFromUtf8(int index, QByteArrayView utf8, qsizetype *firstBad = nullptr,
                          qsizetype offset = 0);

/** Whether every byte string comes back from decode then encode: true for an encoding of
 *  one byte per character whose 256 bytes each decode to a character of their own. */
bool isReversible(int index);

} // namespace encoding_external
