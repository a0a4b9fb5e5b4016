#pragma once

// Upper halves (bytes 0x80..0xFF) of the 8-bit code pages the encoding module adds to
// the suite's own tables (common/codepagetables.h). Generated from iconv.
namespace encoding_tables {
extern const char16_t koi8_u[128];
extern const char16_t ibm866[128];
extern const char16_t iso_8859_5[128];
extern const char16_t mac_cyrillic[128];
} // namespace encoding_tables
