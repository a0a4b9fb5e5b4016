#!/usr/bin/env python3
"""Writes common/encodingstats.cpp: letter-pair statistics of Russian, Ukrainian and
Bulgarian text, which the encoding detection uses to tell the 8-bit Cyrillic code pages
apart.

Training text comes from Debian packages only (never from the benchmark's test
sentences in bench/encoding/corpus/, so the accuracy measured there is honest):
  - message catalogs /usr/share/locale/{ru,uk,bg}/LC_MESSAGES/*.mo of installed packages;
  - fortunes-ru, fortunes-bg: /usr/share/games/fortunes/{ru,bg}/;
  - manpages-uk, manpages-ru if installed: /usr/share/man/{uk,ru}/ (troff markup removed);
  - hunspell-ru, hunspell-uk, hunspell-bg: the dictionaries' word stems, for letter pairs
    the texts lack, weighted to a fifth of the text's letters.
Install them with bench/encoding/setup.sh.

The model: every character falls into one class (separator, Latin letter, each Cyrillic
letter of the three alphabets without case, opening quote, closing quote, dash, other
plausible symbol, no-break space, odd character); per language, log P(class | previous class) over the
text with runs of separators taken as one, and log P(case | previous letter's case, or a sentence's
start) for Cyrillic letters. The C++ side (common/encodingdetect.cpp) classifies by the same table.

Usage: scripts/gen_encodingstats.py > common/encodingstats.cpp
"""
import glob
import gzip
import math
import os
import re
import struct
import sys

LANGS = ["ru", "uk", "bg"]

# Class numbers; common/encodingstats.h mirrors them.
SEP, LAT = 0, 1
LETTERS = [chr(c) for c in range(0x0430, 0x0450)] + ["\u0451", "\u0456", "\u0457", "\u0454", "\u0491"]
FIRST_LETTER = 2
OPENQ = FIRST_LETTER + len(LETTERS)
CLOSEQ = OPENQ + 1
DASH = OPENQ + 2
SYMBOL = OPENQ + 3
NBSP = OPENQ + 4
ODD = OPENQ + 5
CLASSES = ODD + 1

# The low single quote U+201A is left out: Cyrillic text hardly uses it, and in
# Windows-1251 its byte is the Mac Cyrillic capital В.
OPEN_QUOTES = "\u00AB\u201E\u201C\u2018"
CLOSE_QUOTES = "\u00BB\u201D\u2019"
DASHES = "\u2013\u2014"
SYMBOLS = "\u2026\u2116\u2022\u00B7\u00A7\u00A9\u00B0\u00AD"
LATIN_EXTRA = ("".join(chr(c) for c in range(0xC0, 0x100) if c not in (0xD7, 0xF7))
               + "\u0152\u0153\u0160\u0161\u0178\u017D\u017E\u0192")


def char_class(ch):
    """(class, upper) of one character."""
    o = ord(ch)
    if o < 0x80:
        if ch.isalpha():
            return LAT, False
        return SEP, False
    low = ch.lower()
    if low in LETTERS:
        return FIRST_LETTER + LETTERS.index(low), ch != low
    if ch in OPEN_QUOTES:
        return OPENQ, False
    if ch in CLOSE_QUOTES:
        return CLOSEQ, False
    if ch in DASHES:
        return DASH, False
    if ch in SYMBOLS:
        return SYMBOL, False
    if ch == "\u00A0":
        return NBSP, False
    if ch in LATIN_EXTRA:
        return LAT, False
    return ODD, False


def mo_strings(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 28:
        return []
    magic = struct.unpack("<I", data[:4])[0]
    e = "<" if magic == 0x950412DE else ">"
    _, n, _, toff = struct.unpack(e + "4I", data[4:20])
    out = []
    for i in range(n):
        length, off = struct.unpack(e + "2I", data[toff + 8 * i:toff + 8 * i + 8])
        s = data[off:off + length].decode("utf-8", "ignore")
        if s.startswith("Project-Id-Version") or "Content-Type:" in s:
            continue
        for part in s.split("\0"):
            # Placeholders stand for names and numbers: a Latin letter, not a blank
            # (which would make a quote before a blank look common).
            part = re.sub(r"%[-+ #0-9.]*[a-zA-Z]|\$\{?\w+\}?|\{\w*\}", "x", part)
            out.append(re.sub(r"<[^>]*>|&[a-z]+;|_", " ", part))
    return out


def troff_text(raw):
    lines = []
    for line in raw.splitlines():
        if line.startswith((".", "'")):
            line = re.sub(r"^\.\S+\s*", "", line) if line.startswith((".SH", ".SS", ".B", ".I")) else ""
        line = re.sub(r"\\f\[?[A-Z]*\]?|\\\(..|\\[-&/,e]|\\.", " ", line)
        lines.append(line)
    return "\n".join(lines)


def training_text(lang):
    texts = []
    for path in sorted(glob.glob(f"/usr/share/locale/{lang}/LC_MESSAGES/*.mo")):
        texts.extend(mo_strings(path))
    for path in sorted(glob.glob(f"/usr/share/games/fortunes/{lang}/*")):
        if path.endswith((".dat", ".u8")) or os.path.islink(path):
            continue
        with open(path, "rb") as f:
            texts.append(f.read().decode("utf-8", "ignore"))
    for path in sorted(glob.glob(f"/usr/share/man/{lang}/man*/*.gz")):
        with gzip.open(path, "rb") as f:
            texts.append(troff_text(f.read().decode("utf-8", "ignore")))
    return texts


HUNSPELL = {"ru": "ru_RU", "uk": "uk_UA", "bg": "bg_BG"}


def dictionary_words(lang):
    path = f"/usr/share/hunspell/{HUNSPELL[lang]}.dic"
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="ignore") as f:
        lines = f.read().splitlines()[1:]
    return [line.split("/")[0].strip() for line in lines if line.strip()]


SENTENCE_ENDS = ".!?"


def count(texts, pair, case, weight):
    letters = 0
    for text in texts:
        # Case states: 0 no letter before, 1 after a small letter, 2 after a capital,
        # 3 at the start of a sentence (the text's start, or after . ! ? and blanks).
        prev, prev_case, sentence_start = SEP, 0, True
        for ch in text:
            cls, upper = char_class(ch)
            if cls == ODD:
                # Stray symbols of the training text count as separators, so that the odd
                # class keeps only the smoothing's small share: it marks a wrong decoding.
                cls = SEP
            if ch in SENTENCE_ENDS:
                sentence_start = True
            if cls == SEP and prev == SEP:
                continue
            pair[prev][cls] += weight
            if FIRST_LETTER <= cls < OPENQ:
                case[3 if sentence_start else prev_case][1 if upper else 0] += weight
                prev_case = 2 if upper else 1
                letters += 1
            else:
                prev_case = 0
            if cls != SEP:
                sentence_start = False
            prev = cls
    return letters


def train(texts, words):
    pair = [[0.0] * CLASSES for _ in range(CLASSES)]
    case = [[0.0, 0.0] for _ in range(4)]  # state (see count) -> lower, upper
    letters = count(texts, pair, case, 1.0)
    if words:
        dict_letters = sum(len(w) for w in words)
        count([" ".join(words)], pair, case, 0.2 * letters / dict_letters)
    # Add-half smoothing.
    lp = []
    for a in range(CLASSES):
        total = sum(pair[a]) + 0.5 * CLASSES
        lp.append([math.log((pair[a][b] + 0.5) / total) for b in range(CLASSES)])
    # After an odd character the text goes on as after a separator, at a price.
    lp[ODD] = [v - 5.0 for v in lp[SEP]]
    lc = []
    for a in range(4):
        total = sum(case[a]) + 1.0
        lc.append([math.log((case[a][b] + 0.5) / total) for b in range(2)])
    return lp, lc, letters


def main():
    out = ["// Generated by scripts/gen_encodingstats.py from Debian's message catalogs,",
           "// fortunes and manual pages; do not edit by hand.",
           '#include "encodingstats.h"', "", "namespace encoding_stats {", ""]
    # Character classes beyond ASCII, sorted by character.
    pairs = []
    for c in range(0x80, 0x10000):
        ch = chr(c)
        if 0xD800 <= c < 0xE000:
            continue
        cls, upper = char_class(ch)
        if cls != ODD:
            pairs.append((c, cls, upper))
    out.append(f"const CharClass charClasses[{len(pairs)}] = {{")
    for i in range(0, len(pairs), 4):
        out.append("    " + " ".join(f"{{0x{c:04X}, {cls}, {1 if up else 0}}}," for c, cls, up in pairs[i:i + 4]))
    out.append("};")
    out.append(f"const int charClassCount = {len(pairs)};")
    out.append("")
    out.append("const Model models[kLanguages] = {")
    for lang in LANGS:
        lp, lc, letters = train(training_text(lang), dictionary_words(lang))
        sys.stderr.write(f"{lang}: {letters} letters of training text\n")
        if letters < 100000:
            sys.stderr.write(f"too little {lang} text: install the packages named above\n")
            sys.exit(1)
        out.append(f"    {{ // {lang}: {letters} letters")
        out.append("        {")
        for row in lp:
            out.append("            {" + ", ".join(f"{v:.2f}f" for v in row) + "},")
        out.append("        },")
        out.append("        {" + ", ".join("{" + ", ".join(f"{v:.3f}f" for v in r) + "}" for r in lc) + "},")
        out.append("    },")
    out.append("};")
    out.append("")
    out.append("} // namespace encoding_stats")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
