"""scripts/check_includes.py over small trees made for each case: what it resolves, what
it reports, and that a clean tree passes."""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("TAGLOOM_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
SCRIPT = os.path.join(os.path.abspath(SOURCE), "scripts", "check_includes.py")
sys.path.insert(0, os.path.dirname(SCRIPT))
import check_includes  # noqa: E402

# A tree with the target directions: shell on top, subsystems below it, common at the bottom.
CLEAN = {
    "common/textfield.h": '#include "utf8text.h"\n#include <Qsci/qsciscintilla.h>\n',
    "common/utf8text.h": "",
    "editor/main.cpp": '#include "shell/editor.h"\n',
    "editor/shell/editor.h": '#include "documents/documents.h"\n'
                             '#include "search/searchcommands.h"\n',
    "editor/shell/editor.cpp": '#include "editor.h"\n#include "../tags/tagcommands.h"\n'
                               '#include "editor.moc"\n',
    "editor/shell/strings.h": "",
    "editor/documents/documents.h": '#include "common/textfield.h"\n',
    "editor/search/searchcommands.h": '#  include "../../common/utf8text.h"\n'
                                      '#include "strings.h"\n',  # the system's <strings.h>
    "editor/tags/tagcommands.h": '#include "common/textfield.h"\n',
    "editor/preview/preview.cpp": '#include "previewchannel.h"\n',
    "quickpreview/previewchannel.h": '#include "common/utf8text.h"\n',
    "swatchly/form1.h": "",
    "leanpage/form1.h": "",
    "tests/swatchly/test_form1.cpp": '#include "form1.h"\n#include "shell/editor.h"\n',
    # A build tree inside the source tree is not part of it.
    "build/editor/shell/moc_editor.cpp": '#include "../../../editor/search/searchcommands.h"\n',
}


class Tree:
    def __init__(self, files):
        self.root = tempfile.mkdtemp(prefix="check-includes-")
        for rel, text in files.items():
            path = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)


def with_files(extra):
    """The clean tree with lines added at the end of some files."""
    files = dict(CLEAN)
    for rel, text in extra.items():
        files[rel] = files.get(rel, "") + text
    return files


def run(root, *args):
    r = subprocess.run([sys.executable, SCRIPT] + list(args) + [root],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    return r.returncode, r.stdout.decode()


class Resolution(unittest.TestCase):
    def test_includes_resolve_as_the_build_finds_them(self):
        with Tree(CLEAN) as t:
            edges = {(f, target) for f, _, _, target in check_includes.scan(t.root)}
        expected = {
            ("common/textfield.h", "common/utf8text.h"),                       # same folder
            ("editor/main.cpp", "editor/shell/editor.h"),                      # -I editor
            ("editor/shell/editor.cpp", "editor/shell/editor.h"),
            ("editor/shell/editor.cpp", "editor/tags/tagcommands.h"),          # ../
            ("editor/shell/editor.h", "editor/documents/documents.h"),
            ("editor/shell/editor.h", "editor/search/searchcommands.h"),
            ("editor/documents/documents.h", "common/textfield.h"),            # -I root
            ("editor/search/searchcommands.h", "common/utf8text.h"),           # ../../
            ("editor/tags/tagcommands.h", "common/textfield.h"),
            ("editor/preview/preview.cpp", "quickpreview/previewchannel.h"),  # a program's folder
            ("quickpreview/previewchannel.h", "common/utf8text.h"),
            ("tests/swatchly/test_form1.cpp", "swatchly/form1.h"),            # named by its path
            ("tests/swatchly/test_form1.cpp", "editor/shell/editor.h"),
        }
        # Not there: <...> includes, generated .moc files, "strings.h" of the system (there
        # is no editor/search/strings.h), the build tree.
        self.assertEqual(edges, expected)


class Checks(unittest.TestCase):
    def test_clean_tree_passes(self):
        with Tree(CLEAN) as t:
            code, out = run(t.root)
        self.assertEqual(code, 0, out)

    def test_common_including_editor_or_a_program_fails(self):
        files = with_files({"common/textfield.h": '#include "shell/strings.h"\n',
                            "common/utf8text.h": '\n\n#include "quickpreview/previewchannel.h"\n'})
        with Tree(files) as t:
            code, out = run(t.root)
        self.assertEqual(code, 1, out)
        self.assertIn('common/textfield.h:3 includes "shell/strings.h" (editor/shell/strings.h)',
                      out)
        self.assertIn('common/utf8text.h:3 includes "quickpreview/previewchannel.h"', out)
        self.assertNotIn("cycle", out)

    def test_cycles_are_listed_with_the_includes_that_make_them(self):
        files = with_files({
            # search -> shell, tags -> preview -> documents -> tags
            "editor/search/searchcommands.h": '#include "shell/strings.h"\n',
            "editor/tags/tagcommands.h": '#include "../preview/preview.h"\n',
            "editor/preview/preview.h": '#include "documents/documents.h"\n',
            "editor/documents/documents.h": '#include "tags/tagcommands.h"\n'})
        with Tree(files) as t:
            code, out = run(t.root)
        self.assertEqual(code, 1, out)
        self.assertIn("cycle: editor/search -> editor/shell -> editor/search", out)
        self.assertIn("cycle: editor/documents -> editor/tags -> editor/preview"
                      " -> editor/documents", out)
        self.assertIn("editor/search -> editor/shell: 1, "
                      'editor/search/searchcommands.h:3 "shell/strings.h"', out)
        self.assertIn("editor/tags -> editor/preview: 1, "
                      'editor/tags/tagcommands.h:2 "../preview/preview.h"', out)
        self.assertNotIn("common/ includes", out)

    def test_a_new_editor_subfolder_takes_part_in_the_cycle_check(self):
        files = with_files({"editor/resources/strings.h": '#include "shell/editor.h"\n',
                            "editor/shell/editor.h": '#include "resources/strings.h"\n'})
        with Tree(files) as t:
            code, out = run(t.root)
        self.assertEqual(code, 1, out)
        self.assertIn("cycle: editor/resources -> editor/shell -> editor/resources", out)

    def test_cycles_outside_the_editor_folders_are_no_concern(self):
        files = with_files({"swatchly/form1.h": '#include "leanpage/form1.h"\n',
                            "leanpage/form1.h": '#include "swatchly/form1.h"\n',
                            "editor/shell/strings.h": '#include "main.cpp"\n'})  # shell -> editor/
        with Tree(files) as t:
            code, out = run(t.root)
        self.assertEqual(code, 0, out)

    def test_commented_out_include_is_not_read(self):
        files = with_files({"common/utf8text.h": '// #include "shell/strings.h"\n'})
        with Tree(files) as t:
            code, out = run(t.root)
        self.assertEqual(code, 0, out)

    def test_missing_root_is_a_usage_error(self):
        code, out = run(os.path.join(tempfile.gettempdir(), "no-such-tree-for-check-includes"))
        self.assertEqual(code, 2, out)


class Graph(unittest.TestCase):
    def test_text_graph_marks_cycle_edges_and_leaves_out_tests(self):
        files = with_files({"editor/search/searchcommands.h": '#include "shell/strings.h"\n'})
        with Tree(files) as t:
            code, out = run(t.root, "--graph")
            _, everything = run(t.root, "--graph", "--all")
        self.assertEqual(code, 0, out)
        lines = out.splitlines()
        self.assertIn("editor/shell -> editor/search (1)  [cycle]", lines)
        self.assertIn("editor/search -> editor/shell (1)  [cycle]", lines)
        self.assertIn("editor/shell -> editor/documents (1)", lines)
        self.assertIn("editor/preview -> quickpreview (1)", lines)
        self.assertFalse([l for l in lines if l.startswith("tests")], out)
        self.assertIn("tests -> swatchly (1)", everything.splitlines())

    def test_mermaid_and_dot(self):
        with Tree(CLEAN) as t:
            _, mermaid = run(t.root, "--graph", "--format", "mermaid")
            _, dot = run(t.root, "--graph", "--format", "dot")
        self.assertTrue(mermaid.startswith("flowchart TD\n"), mermaid)
        self.assertIn('editor_shell["editor/shell"] --> editor_documents["editor/documents"]',
                      mermaid)
        self.assertIn('"editor/shell" -> "editor/documents";', dot)


if __name__ == "__main__":
    unittest.main()
