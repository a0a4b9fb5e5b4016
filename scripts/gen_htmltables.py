#!/usr/bin/env python3
"""Writes editor/assist/htmltables.cpp, the element and attribute tables of HTML assistance.

The element names, the attributes of each element (and the global ones) and the void
elements come from three npm packages that follow the WHATWG HTML standard:
html-tag-names, html-element-attributes and html-void-elements (all MIT, by Titus
Wormer). The script installs them with npm into a temporary folder, reads them with node,
and records each package's name, version and licence in the generated file. The values
offered inside a few attributes (type=, rel=, target=, method=, charset= ...) are the
keywords the standard defines for them, listed below, since no such package carries them.

Usage: scripts/gen_htmltables.py [output file]   (default: editor/assist/htmltables.cpp)
Needs npm and node (Debian: npm).
"""
import json
import os
import subprocess
import sys
import tempfile

PACKAGES = ["html-tag-names", "html-element-attributes", "html-void-elements"]

# Attribute keywords of the HTML standard: (element or "*", attribute) -> values.
VALUES = {
    ("input", "type"): "button checkbox color date datetime-local email file hidden image "
                       "month number password radio range reset search submit tel text "
                       "time url week",
    ("button", "type"): "button reset submit",
    ("ol", "type"): "1 a A i I",
    ("script", "type"): "module importmap text/javascript",
    ("style", "type"): "text/css",
    ("link", "rel"): "alternate author canonical dns-prefetch help icon license manifest "
                     "modulepreload next pingback preconnect prefetch preload prev search "
                     "stylesheet",
    ("a", "rel"): "alternate author bookmark external help license next nofollow "
                  "noopener noreferrer opener prev search tag",
    ("area", "rel"): "alternate author bookmark external help license next nofollow "
                     "noopener noreferrer opener prev search tag",
    ("form", "rel"): "external help license next nofollow noopener noreferrer opener prev "
                     "search",
    ("*", "target"): "_blank _self _parent _top",
    ("form", "method"): "get post dialog",
    ("*", "formmethod"): "get post dialog",
    ("form", "enctype"): "application/x-www-form-urlencoded multipart/form-data text/plain",
    ("*", "charset"): "utf-8 windows-1251 koi8-r iso-8859-1 windows-1252",
    ("*", "dir"): "ltr rtl auto",
    ("*", "draggable"): "true false",
    ("*", "contenteditable"): "true false plaintext-only",
    ("*", "spellcheck"): "true false",
    ("*", "translate"): "yes no",
    ("*", "hidden"): "hidden until-found",
    ("*", "loading"): "eager lazy",
    ("*", "decoding"): "sync async auto",
    ("*", "crossorigin"): "anonymous use-credentials",
    ("*", "referrerpolicy"): "no-referrer no-referrer-when-downgrade origin "
                             "origin-when-cross-origin same-origin strict-origin "
                             "strict-origin-when-cross-origin unsafe-url",
    ("*", "autocomplete"): "on off",
    ("*", "inputmode"): "none text decimal numeric tel search email url",
    ("*", "enterkeyhint"): "enter done go next previous search send",
    ("*", "preload"): "none metadata auto",
    ("meta", "name"): "application-name author description generator keywords referrer "
                      "theme-color color-scheme viewport robots",
    ("meta", "http-equiv"): "content-type default-style refresh x-ua-compatible "
                            "content-security-policy",
    ("th", "scope"): "row col rowgroup colgroup",
    ("area", "shape"): "circle default poly rect",
    ("track", "kind"): "subtitles captions descriptions chapters metadata",
    ("textarea", "wrap"): "soft hard",
}

READER = """
import {htmlTagNames} from 'html-tag-names';
import {htmlElementAttributes} from 'html-element-attributes';
import {htmlVoidElements} from 'html-void-elements';
import {readFileSync} from 'node:fs';
const meta = %s.map(n => {
  const p = JSON.parse(readFileSync('node_modules/' + n + '/package.json'));
  return {name: p.name, version: p.version, license: p.license,
          repository: typeof p.repository === 'string' ? p.repository : p.repository.url};
});
console.log(JSON.stringify({tags: htmlTagNames, attributes: htmlElementAttributes,
                            voids: htmlVoidElements, meta}));
"""


def read_packages():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["npm", "init", "-y"], cwd=tmp, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["npm", "install", "--no-audit", "--no-fund"] + PACKAGES, cwd=tmp,
                       check=True, stdout=subprocess.DEVNULL)
        out = subprocess.run(["node", "--input-type=module", "-e",
                              READER % json.dumps(PACKAGES)],
                             cwd=tmp, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def c_list(words):
    return "{" + ", ".join('"%s"' % w for w in words) + "}"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(
        os.path.join(here, "..", "editor", "assist", "htmltables.cpp"))
    data = read_packages()
    tags = sorted(set(data["tags"]))
    voids = sorted(set(data["voids"]))
    attrs = data["attributes"]
    lines = ["// Generated by scripts/gen_htmltables.py; do not edit by hand.", "// Sources:"]
    for m in data["meta"]:
        lines.append("//   %s %s (%s licence), %s" % (m["name"], m["version"], m["license"],
                                                      m["repository"]))
    lines += ['#include "htmltables.h"', "", "namespace htmltables {", ""]
    lines.append("const char *const kElements[] = %s;" % c_list(tags))
    lines.append("const qsizetype kElementCount = %d;" % len(tags))
    lines.append("const char *const kVoidElements[] = %s;" % c_list(voids))
    lines.append("const qsizetype kVoidElementCount = %d;" % len(voids))
    lines.append("")
    lines.append("const ElementAttributes kAttributes[] = {")
    for name in sorted(attrs):
        lines.append('    {"%s", "%s"},' % ("" if name == "*" else name,
                                            " ".join(sorted(set(attrs[name])))))
    lines.append("};")
    lines.append("const qsizetype kAttributeCount = %d;" % len(attrs))
    lines.append("")
    lines.append("const AttributeValues kValues[] = {")
    for (element, attribute), values in sorted(VALUES.items()):
        lines.append('    {"%s", "%s", "%s"},' % ("" if element == "*" else element, attribute,
                                                  " ".join(values.split())))
    lines.append("};")
    lines.append("const qsizetype kValueCount = %d;" % len(VALUES))
    lines += ["", "} // namespace htmltables", ""]
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
