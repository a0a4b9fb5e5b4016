#!/usr/bin/env python3
"""Writes the editor's two charset tables, data/charsets/koiwin and data/charsets/winkoi.

Each table has 64 lines, one per Russian letter other than Ё and ё: the 32 capitals
А..Я, then the 32 small letters а..я. A koiwin line is the letter's KOI8-R byte, "=",
its Windows-1251 byte; a winkoi line is the reverse. Lines end in CR LF. The byte values
come from Python's codecs koi8_r and cp1251, which follow the published code pages.

Usage: scripts/gen_charsets.py [output folder]   (default: data/charsets beside scripts/)
"""
import os
import sys

CAPITALS = "".join(chr(c) for c in range(0x0410, 0x0430))  # А..Я, without Ё
SMALL = "".join(chr(c) for c in range(0x0430, 0x0450))     # а..я, without ё
LETTERS = CAPITALS + SMALL


def table(source_codec, target_codec):
    lines = []
    for letter in LETTERS:
        src = letter.encode(source_codec)
        dst = letter.encode(target_codec)
        assert len(src) == 1 and len(dst) == 1, letter
        lines.append(src + b"=" + dst + b"\r\n")
    return b"".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "charsets")
    os.makedirs(out, exist_ok=True)
    assert len(LETTERS) == 64
    for name, src, dst in (("koiwin", "koi8_r", "cp1251"), ("winkoi", "cp1251", "koi8_r")):
        data = table(src, dst)
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print("%s: %d lines" % (os.path.join(out, name), data.count(b"\r\n")))


if __name__ == "__main__":
    main()
