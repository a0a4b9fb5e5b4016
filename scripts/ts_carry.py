#!/usr/bin/env python3
"""Fill unfinished messages of a Qt Linguist catalogue from older catalogues.

    scripts/ts_carry.py translations/tagloom_ru.ts old1.ts [old2.ts ...]

Each message of the first file whose translation is unfinished gets the translation of a
message with the same source text (and the same disambiguation comment) from the older
files: one of the same context first, else one of any context; the older files are asked
in the order given. Translations that are themselves unfinished or empty are never
carried. The file is rewritten in place, byte for byte as before except for the filled
translations, so lupdate's layout stays and the diff shows only what was carried.
Prints how many messages were filled and how many stay unfinished.
"""

import re
import sys
from xml.sax.saxutils import unescape

CONTEXT_RE = re.compile(r"<context>(.*?)</context>", re.S)
NAME_RE = re.compile(r"<name>(.*?)</name>", re.S)
MESSAGE_RE = re.compile(r"<message\b[^>]*>.*?</message>", re.S)
SOURCE_RE = re.compile(r"<source>(.*?)</source>", re.S)
COMMENT_RE = re.compile(r"<comment>(.*?)</comment>", re.S)
TRANSLATION_RE = re.compile(r"<translation\b([^>]*?)(?:/>|>(.*?)</translation>)", re.S)

ENTITIES = {"&quot;": '"', "&apos;": "'"}


def text_of(raw):
    """The text an escaped XML character run stands for (numeric references, and lupdate's
    <byte value="xd"/> for control characters, included)."""
    raw = re.sub(r'<byte value="x([0-9a-fA-F]+)"\s*/>', lambda m: chr(int(m.group(1), 16)), raw)
    raw = re.sub(r"&#x([0-9a-fA-F]+);", lambda m: chr(int(m.group(1), 16)), raw)
    raw = re.sub(r"&#([0-9]+);", lambda m: chr(int(m.group(1))), raw)
    return unescape(raw, ENTITIES)


def key_of(message):
    source = SOURCE_RE.search(message)
    if not source:
        return None
    comment = COMMENT_RE.search(message)
    return (text_of(source.group(1)), text_of(comment.group(1)) if comment else "")


def lupdate_style(inner):
    """inner with control characters written as lupdate writes them (<byte value="xd"/>),
    so that the next lupdate run leaves the carried translation as it is."""

    def byte(m):
        code = int(m.group(1), 16) if m.group(1) else int(m.group(2))
        if code < 0x20 and code not in (0x09, 0x0A):
            return '<byte value="x%x"/>' % code
        return m.group(0)

    return re.sub(r"&#x([0-9a-fA-F]+);|&#([0-9]+);", byte, inner)


def is_unfinished(attributes):
    return 'type="unfinished"' in attributes


def has_text(inner):
    """Whether a translation's inner XML holds a text (numerus forms: every form)."""
    if inner is None:
        return False
    forms = re.findall(r"<numerusform>(.*?)</numerusform>", inner, re.S)
    if forms:
        return all(f.strip() for f in forms)
    return inner.strip() != ""


def known_translations(path):
    """(context, key) -> inner XML and key -> inner XML of every finished translation."""
    with open(path, encoding="utf-8") as f:
        data = f.read()
    by_context, anywhere = {}, {}
    for context in CONTEXT_RE.finditer(data):
        name_match = NAME_RE.search(context.group(1))
        name = text_of(name_match.group(1)) if name_match else ""
        for m in MESSAGE_RE.finditer(context.group(1)):
            message = m.group(0)
            key = key_of(message)
            t = TRANSLATION_RE.search(message)
            if key is None or not t:
                continue
            attributes, inner = t.group(1), t.group(2)
            if is_unfinished(attributes) or not has_text(inner):
                continue
            by_context.setdefault((name, key), inner)
            anywhere.setdefault(key, inner)
    return by_context, anywhere


def carry(target, olders):
    sources = [known_translations(p) for p in olders]
    with open(target, encoding="utf-8", newline="") as f:
        data = f.read()
    filled = 0
    left = 0

    def fill_context(context_match):
        nonlocal filled, left
        body = context_match.group(1)
        name_match = NAME_RE.search(body)
        name = text_of(name_match.group(1)) if name_match else ""

        def fill_message(m):
            nonlocal filled, left
            message = m.group(0)
            t = TRANSLATION_RE.search(message)
            key = key_of(message)
            if not t or key is None or not is_unfinished(t.group(1)):
                return message
            found = None
            for by_context, _ in sources:
                found = by_context.get((name, key))
                if found is not None:
                    break
            if found is None:
                for _, anywhere in sources:
                    found = anywhere.get(key)
                    if found is not None:
                        break
            if found is None:
                left += 1
                return message
            attributes = re.sub(r'\s*type="unfinished"', "", t.group(1))
            filled += 1
            replacement = "<translation%s>%s</translation>" % (attributes, lupdate_style(found))
            return message[: t.start()] + replacement + message[t.end() :]

        return "<context>" + MESSAGE_RE.sub(fill_message, body) + "</context>"

    data = CONTEXT_RE.sub(fill_context, data)
    with open(target, "w", encoding="utf-8", newline="") as f:
        f.write(data)
    return filled, left


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: ts_carry.py TARGET.ts OLDER.ts [OLDER.ts ...]\n")
        return 2
    filled, left = carry(argv[1], argv[2:])
    print("%s: %d filled, %d unfinished" % (argv[1], filled, left))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
