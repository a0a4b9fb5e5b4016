"""scripts/ts_carry.py over small catalogues written for each case: what it fills, from
where, what it leaves alone, and that the rest of the file keeps its bytes."""
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("TAGLOOM_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
SCRIPT = os.path.join(os.path.abspath(SOURCE), "scripts", "ts_carry.py")

HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="ru_RU">\n'
TAIL = "</TS>\n"


def message(source, translation=None, unfinished=False, comment=None, numerus=None):
    out = "    <message%s>\n        <source>%s</source>\n" % (
        ' numerus="yes"' if numerus is not None else "", source)
    if comment is not None:
        out += "        <comment>%s</comment>\n" % comment
    attributes = ' type="unfinished"' if unfinished else ""
    if numerus is not None:
        forms = "".join("\n            <numerusform>%s</numerusform>" % f for f in numerus)
        out += "        <translation%s>%s\n        </translation>\n" % (attributes, forms)
    else:
        out += "        <translation%s>%s</translation>\n" % (attributes, translation or "")
    return out + "    </message>\n"


def context(name, *messages):
    return "<context>\n    <name>%s</name>\n%s</context>\n" % (name, "".join(messages))


def catalogue(*contexts):
    return HEAD + "".join(contexts) + TAIL


class Carry(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return path

    def run_carry(self, target_text, *older_texts):
        target = self.write("target.ts", target_text)
        olders = [self.write("old%d.ts" % i, t) for i, t in enumerate(older_texts)]
        done = subprocess.run([sys.executable, SCRIPT, target] + olders,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(target, encoding="utf-8", newline="") as f:
            return f.read(), done.stdout

    def test_fills_from_any_context_and_says_how_many(self):
        target = catalogue(context("frmMain", message("&amp;File", unfinished=True),
                                   message("Brand new", unfinished=True)))
        old = catalogue(context("Tagloom", message("&amp;File", "&amp;Файл")))
        got, out = self.run_carry(target, old)
        self.assertEqual(got, catalogue(context("frmMain", message("&amp;File", "&amp;Файл"),
                                                message("Brand new", unfinished=True))))
        self.assertIn("1 filled, 1 unfinished", out)

    def test_same_context_wins_then_the_files_in_order(self):
        target = catalogue(context("A", message("Open", unfinished=True)),
                           context("B", message("Open", unfinished=True)))
        first = catalogue(context("Other", message("Open", "Открыть")))
        second = catalogue(context("B", message("Open", "Открыть файл")))
        got, _ = self.run_carry(target, first, second)
        self.assertEqual(got, catalogue(context("A", message("Open", "Открыть")),
                                        context("B", message("Open", "Открыть файл"))))

    def test_finished_translations_stay_and_unfinished_old_ones_are_not_carried(self):
        target = catalogue(context("A", message("Cut", "Вырезать!"),
                                   message("Copy", unfinished=True),
                                   message("Paste", unfinished=True)))
        old = catalogue(context("A", message("Cut", "Вырезать"),
                                message("Copy", "Черновик", unfinished=True),
                                message("Paste", "")))
        got, out = self.run_carry(target, old)
        self.assertEqual(got, target)
        self.assertIn("0 filled, 2 unfinished", out)

    def test_the_comment_tells_two_sources_apart(self):
        target = catalogue(context("A", message("Open", unfinished=True, comment="verb"),
                                   message("Open", unfinished=True)))
        old = catalogue(context("A", message("Open", "Открыть", comment="verb"),
                                message("Open", "Открытый")))
        got, _ = self.run_carry(target, old)
        self.assertEqual(got, catalogue(context("A", message("Open", "Открыть", comment="verb"),
                                                message("Open", "Открытый"))))

    def test_sources_match_however_they_are_escaped(self):
        # lupdate writes a carriage return as <byte .../>, an older file may have &#xd;;
        # quotes may be entities or plain. What is carried is written the way lupdate writes it.
        target = catalogue(context("A", message('Line<byte value="xd"/>\nnext', unfinished=True),
                                   message("Say &quot;hi&quot;", unfinished=True)))
        old = catalogue(context("A", message("Line&#xd;\nnext", "Строка&#xd;\nдальше"),
                                message('Say "hi"', "Скажи «привет»")))
        got, _ = self.run_carry(target, old)
        self.assertEqual(got, catalogue(context(
            "A", message('Line<byte value="xd"/>\nnext', 'Строка<byte value="xd"/>\nдальше'),
            message("Say &quot;hi&quot;", "Скажи «привет»"))))

    def test_plural_forms_are_carried_whole(self):
        target = catalogue(context("A", message("%n files", unfinished=True, numerus=["", "", ""])))
        old = catalogue(context("B", message("%n files", numerus=["%n файл", "%n файла", "%n файлов"])))
        got, _ = self.run_carry(target, old)
        self.assertIn("<numerusform>%n файлов</numerusform>", got)
        self.assertNotIn("unfinished", got)

    def test_usage_error_without_an_older_file(self):
        target = self.write("target.ts", catalogue())
        done = subprocess.run([sys.executable, SCRIPT, target], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("usage", done.stderr)


if __name__ == "__main__":
    unittest.main()
