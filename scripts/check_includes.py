#!/usr/bin/env python3
"""Checks which folder of the tree includes which.

Reads every #include "..." of the tree's C++ sources and fails (exit 1), listing what it
found, when
  - a file in common/ includes a file of ours outside common/ (common/ is the shared
    layer every program links; it depends on Qt and QScintilla only), or
  - the editor's subfolders (editor/shell, documents, search, tags, builders, preview,
    resources, and any new one) include each other in a cycle.

An include is resolved as the compiler finds it here: beside the including file first
(so "x.h" and "../x.h" work), then from the source root ("common/x.h"), editor/
("shell/editor.h") and tests/ ("support/testenv.h"), then from the program folders whose
libraries publish them ("previewchannel.h"). Includes that name no file of the tree
(generated .moc files, headers of other libraries) are left out.

    scripts/check_includes.py [ROOT]     check; exit 0 when clean, 1 when not
    scripts/check_includes.py --graph [--format text|mermaid|dot] [--all] [ROOT]
                                         print the folder graph and exit 0; edges of a
                                         cycle are marked; --all adds tests/, bench/, fuzz/
"""
import argparse
import os
import re
import sys
from collections import defaultdict, deque


SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")
# The folders the build passes with -I, after the including file's own folder.
INCLUDE_DIRS = ("", "editor", "tests")
# Each program's library also publishes its own folder ("previewchannel.h", "form1.h"); a
# name several of them hold goes to the one the including file's path names (tests/swatchly).
PROGRAM_DIRS = ("quickpreview", "swatchly", "glyphbox", "stylewright", "snipforge", "leanpage")
# Folders that hold checks and measurements of the programs rather than the programs.
SUPPORT_FOLDERS = ("tests", "bench", "fuzz")

INCLUDE_RE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"\n]+)"', re.M)


def is_build_tree(path, name):
    return (name.startswith(".") or name == "build" or name.startswith("build-")
            or os.path.exists(os.path.join(path, "CMakeCache.txt")))


def source_files(root):
    """Every C++ source of the tree, as paths relative to root with "/" separators."""
    found = set()
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not is_build_tree(os.path.join(folder, d), d))
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                rel = os.path.relpath(os.path.join(folder, name), root)
                found.add(rel.replace(os.sep, "/"))
    return found


def includes_of(root, rel):
    """(line number, included text) of every quoted include in a file."""
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        text = f.read()
    out = []
    for m in INCLUDE_RE.finditer(text):
        out.append((text.count("\n", 0, m.start()) + 1, m.group(1)))
    return out


def resolve(including, name, files):
    """The tree file an include names, or None."""
    def found(base):
        candidate = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
        return candidate if not candidate.startswith("../") and candidate in files else None

    for base in [os.path.dirname(including)] + list(INCLUDE_DIRS):
        if found(base):
            return found(base)
    programs = [d for d in PROGRAM_DIRS if found(d)]
    if len(programs) > 1:
        programs = [d for d in programs if d in including.split("/")]
    return found(programs[0]) if len(programs) == 1 else None


def folder_of(rel):
    """The folder a file belongs to: editor/<subsystem> inside the editor, else the first
    part of its path ("common", "swatchly", "tests", ...)."""
    parts = rel.split("/")
    if len(parts) >= 3 and parts[0] == "editor":
        return "editor/" + parts[1]
    return parts[0] if len(parts) > 1 else "."


class Edge:
    """Every include from one folder to another."""

    def __init__(self):
        self.includes = []  # (file, line, text, target)

    def example(self):
        f, line, text, _ = self.includes[0]
        return '%s:%d "%s"' % (f, line, text)


def scan(root):
    """The file-level includes that resolved: list of (file, line, text, target)."""
    files = source_files(root)
    edges = []
    for rel in sorted(files):
        for line, name in includes_of(root, rel):
            target = resolve(rel, name, files)
            if target:
                edges.append((rel, line, name, target))
    return edges


def folder_graph(file_edges, keep=lambda folder: True):
    graph = defaultdict(Edge)
    for inc in file_edges:
        a, b = folder_of(inc[0]), folder_of(inc[3])
        if a != b and keep(a) and keep(b):
            graph[(a, b)].includes.append(inc)
    return dict(graph)


def strongly_connected(nodes, graph):
    """Tarjan's components, each a sorted list of nodes."""
    succ = defaultdict(list)
    for a, b in sorted(graph):
        succ[a].append(b)
    index, low, stack, on_stack, comps = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in succ[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.append(w)
                if w == v:
                    break
            comps.append(sorted(comp))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return comps


def shortest_path(graph, start, goal, allowed):
    succ = defaultdict(list)
    for a, b in sorted(graph):
        if a in allowed and b in allowed:
            succ[a].append(b)
    came = {start: None}
    queue = deque([start])
    while queue:
        v = queue.popleft()
        if v == goal:
            path = []
            while v is not None:
                path.append(v)
                v = came[v]
            return path[::-1]
        for w in succ[v]:
            if w not in came:
                came[w] = v
                queue.append(w)
    return None


def subsystem_cycles(graph):
    """(components with more than one folder, the shortest cycle through each edge inside
    them, the edges inside them), over the editor's subsystem folders."""
    # Every subfolder of the editor takes part, whatever its name.
    editor = {f for pair in graph for f in pair if f.startswith("editor/")}
    sub = {e: v for e, v in graph.items() if e[0] in editor and e[1] in editor}
    comps = [c for c in strongly_connected(editor, sub) if len(c) > 1]
    cycles, inner = [], []
    for comp in comps:
        members = set(comp)
        for (a, b) in sorted(sub):
            if a in members and b in members:
                inner.append((a, b))
                back = shortest_path(sub, b, a, members)
                cycle = [a] + back
                # One spelling per cycle: start at its smallest folder.
                body = cycle[:-1]
                i = body.index(min(body))
                body = body[i:] + body[:i]
                if body + [body[0]] not in cycles:
                    cycles.append(body + [body[0]])
    return comps, cycles, inner


def check(root):
    """The problems found, as lines of text; empty when the tree is clean."""
    file_edges = scan(root)
    problems = []
    outside = [inc for inc in file_edges
               if folder_of(inc[0]) == "common" and folder_of(inc[3]) != "common"]
    if outside:
        problems.append("common/ includes files outside common/:")
        for f, line, text, target in outside:
            problems.append('  %s:%d includes "%s" (%s)' % (f, line, text, target))
    graph = folder_graph(file_edges)
    comps, cycles, inner = subsystem_cycles(graph)
    if comps:
        problems.append("include cycles among the editor's folders (%s):"
                        % "; ".join(", ".join(c) for c in comps))
        for cycle in sorted(cycles, key=lambda c: (len(c), c)):
            problems.append("  cycle: " + " -> ".join(cycle))
        problems.append("  the includes that make them (count, first one):")
        for a, b in inner:
            e = graph[(a, b)]
            problems.append("    %s -> %s: %d, %s" % (a, b, len(e.includes), e.example()))
    return problems


def node_id(folder):
    return re.sub(r"[^A-Za-z0-9]", "_", folder) or "root"


def print_graph(root, fmt, everything, out=sys.stdout):
    keep = (lambda f: True) if everything else (lambda f: f not in SUPPORT_FOLDERS)
    graph = folder_graph(scan(root), keep)
    _, _, inner = subsystem_cycles(graph)
    in_cycle = set(inner)
    edges = sorted(graph.items())
    if fmt == "text":
        for (a, b), e in edges:
            mark = "  [cycle]" if (a, b) in in_cycle else ""
            out.write("%s -> %s (%d)%s\n" % (a, b, len(e.includes), mark))
    elif fmt == "mermaid":
        out.write("flowchart TD\n")
        for (a, b), e in edges:
            arrow = "-.->|cycle|" if (a, b) in in_cycle else "-->"
            out.write('  %s["%s"] %s %s["%s"]\n' % (node_id(a), a, arrow, node_id(b), b))
    else:
        out.write("digraph includes {\n  rankdir=TB;\n")
        for (a, b), e in edges:
            style = ' [color=red, label="cycle"]' if (a, b) in in_cycle else ""
            out.write('  "%s" -> "%s"%s;\n' % (a, b, style))
        out.write("}\n")


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Check the include directions of the tree.")
    ap.add_argument("root", nargs="?", default=os.path.dirname(here),
                    help="the source tree (default: the one this script is in)")
    ap.add_argument("--graph", action="store_true",
                    help="print the folder graph instead of checking")
    ap.add_argument("--format", default="text", choices=("text", "mermaid", "dot"),
                    help="with --graph: plain lines, a Mermaid flowchart or Graphviz dot")
    ap.add_argument("--all", action="store_true",
                    help="with --graph: also show tests/, bench/ and fuzz/")
    args = ap.parse_args(argv)
    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        print("check_includes: no such folder: %s" % root, file=sys.stderr)
        return 2
    if args.graph:
        print_graph(root, args.format, args.all)
        return 0
    problems = check(root)
    if problems:
        print("check_includes: FAILED")
        print("\n".join(problems))
        return 1
    print("check_includes: common/ keeps to itself and the editor's folders have no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
