#pragma once

// Upper halves (bytes 0x80..0xFF) of the known single-byte code pages.
namespace codepage_tables {
struct Table {
    const char *name;
    const char16_t *upper; // 128 entries
};
extern const Table all[];
extern const int count;
} // namespace codepage_tables
