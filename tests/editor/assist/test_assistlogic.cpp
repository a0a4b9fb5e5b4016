/*
 * Tests the HTML assistance functions on plain byte strings, without an editor field. Most rows
 * carry the caret and the expected ranges as marker characters inside the page text; the test
 * strips them, turning each into an offset, calls the function and compares. Offsets count bytes
 * of UTF-8, not characters, which is why many tests have rows with Cyrillic text. The tests share
 * no state, and the close-tag rows come from a table used elsewhere as well.
 */
#include "assist/assistlogic.h"
#include "assist/htmltables.h"
#include "closecases.h"

#include <QTest>

using namespace htmlassist;

namespace {
// The Cyrillic text of a Windows-1251 page, as the field holds it (UTF-8).
const QByteArray kCyrillic = QByteArray("Привет, мир! ");

struct Split {
    QByteArray before;
    QByteArray after;
};
// The text has to contain a '|'; the first one is taken and belongs to neither half.
Split atCaret(const QByteArray &text)
{
    const qsizetype bar = text.indexOf('|');
    return {text.left(bar), text.mid(bar + 1)};
}
} // namespace

class TestAssistLogic : public QObject
{
    Q_OBJECT

private slots:
    void closeTags_data();
    void closeTags();
    void lookBehindIsBounded();
    void matchingTag_data();
    void matchingTag();
    void elementAround_data();
    void elementAround();
    void foldLevels_data();
    void foldLevels();
    void completionAt_data();
    void completionAt();
    void completionWords();
    void tables();
};

void TestAssistLogic::closeTags_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("beforeText");
    for (const CloseCase &c : kCloseCases) {
        QTest::newRow(c.name) << QByteArray(c.before) << QByteArray(c.typed) << QByteArray(c.after)
                              << c.beforeText;
        // Each row runs a second time behind Cyrillic text of 13 characters but 22 bytes, so a
        // result counted in characters instead of bytes would be 9 off.
        QTest::addRow("%s-cyrillic", c.name)
            << kCyrillic + c.before << QByteArray(c.typed) << kCyrillic + c.after << c.beforeText;
    }
}

// Types the keys one by one as the field would hear them, applying each insertion.
void TestAssistLogic::closeTags()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, after);
    QFETCH(bool, beforeText);
    Split text = atCaret(before);
    for (char ch : typed) {
        // The key goes into the text before the function is asked, because the functions expect to
        // find the typed character already before the caret.
        text.before += ch;
        std::optional<Insertion> ins;
        if (ch == '>')
            ins = endTagOnGreaterThan(text.before, text.after, beforeText);
        else if (ch == '/')
            ins = endTagOnSlash(text.before, text.after);
        if (ins) {
            // An insertion may first take back bytes just before the caret, including ones that
            // were typed.
            text.before.chop(ins->removeBefore);
            const QByteArray whole = text.before + ins->text + text.after;
            // The insertion's caret counts from the start of its text. For "<div>" with "</div>"
            // added, caret 0 leaves it between the two tags. It may also lie beyond the inserted
            // text, as when it steps over an end tag that was already there, so the split is made
            // on the whole page.
            const qsizetype caret = text.before.size() + ins->caret;
            text = {whole.left(caret), whole.mid(caret)};
        }
    }
    QCOMPARE(text.before + '|' + text.after, after);
}

void TestAssistLogic::lookBehindIsBounded()
{
    // The caller passes at most kLookBehindBytes before the caret: an element opened
    // farther back is not found, and nothing is inserted for it.
    QByteArray page = "<section>" + QByteArray(kLookBehindBytes, 'x') + "<";
    // The window keeps the '<' and the last kLookBehindBytes - 1 of the 'x' bytes, so all of
    // "<section>" falls outside it.
    const QByteArray window = page.right(kLookBehindBytes) + '/';
    QVERIFY(!endTagOnSlash(window, {}));
    // Given the whole page, the same call finds the element: the bound comes from the text passed
    // in. Only "section>" is inserted, as "</" is already typed.
    QCOMPARE(endTagOnSlash(page + '/', {})->text, QByteArray("section>"));
}

void TestAssistLogic::matchingTag_data()
{
    // The caret at '|'; the tag the caret is in between [ and ], the other one between
    // { and }; no braces: none.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("start-tag") << QByteArray("[<d|iv>]x{</div>}");
    QTest::newRow("end-tag") << QByteArray("{<div>}x[</d|iv>]");
    // Both edges belong to the tag: a caret right before '<' or right after '>' still counts as
    // being in it.
    QTest::newRow("caret-at-lt") << QByteArray("{<div>}x[|</div>]");
    QTest::newRow("caret-after-gt") << QByteArray("[<div>|]x{</div>}");
    // The inner pair has to be counted and skipped; taking the first </div> would match the wrong
    // one.
    QTest::newRow("nested-same-name") << QByteArray("[<div| id=a>]<div>x</div>{</div>}");
    QTest::newRow("nested-inner") << QByteArray("<div>[<di|v>]x{</div>}</div>");
    QTest::newRow("void") << QByteArray("<p>[<b|r>]</p>");
    QTest::newRow("self-closing") << QByteArray("<p>[<sp|an/>]</p>");
    QTest::newRow("unclosed-p") << QByteArray("<body>[<p|>]x</body>");
    // The body that is left open does not keep the p inside it from being matched.
    QTest::newRow("unclosed-ancestor") << QByteArray("<body>{<p>}x[</|p>]");
    QTest::newRow("commented-end-ignored") << QByteArray("[<d|iv>]<!-- </div> -->{</div>}");
    QTest::newRow("in-script-ignored") << QByteArray("[<d|iv>]<script>'</div>'</script>{</div>}");
    QTest::newRow("gt-in-value") << QByteArray("[<a ti|tle=\">\">]x{</a>}");
    QTest::newRow("mixed-case") << QByteArray("[<D|IV>]x{</div>}");
    QTest::newRow("cyrillic") << QByteArray("[<p|>]Привет{</p>}");
}

void TestAssistLogic::matchingTag()
{
    QFETCH(QByteArray, text);
    QByteArray plain;
    // -1 means that the marker did not occur. Without braces otherStart stays -1, and the test
    // then expects no other tag.
    qsizetype caret = -1, tagStart = -1, tagEnd = -1, otherStart = -1, otherEnd = -1;
    // A marker stands for the length of the text collected so far. "[<d|iv>]x{</div>}" gives the
    // tag 0 to 5, the caret 2 and the other tag 6 to 12, with the ends exclusive.
    for (char c : text) {
        switch (c) {
        case '|':
            caret = plain.size();
            break;
        case '[':
            tagStart = plain.size();
            break;
        case ']':
            tagEnd = plain.size();
            break;
        case '{':
            otherStart = plain.size();
            break;
        case '}':
            otherEnd = plain.size();
            break;
        default:
            plain += c;
        }
    }
    // The namespace has to be written out, since the test slot of the same name would hide the
    // function.
    const std::optional<TagMatch> m = htmlassist::matchingTag(plain, caret);
    QVERIFY(m);
    QCOMPARE(m->tag, (Span{tagStart, tagEnd}));
    QCOMPARE(m->other.has_value(), otherStart >= 0);
    if (m->other)
        QCOMPARE(*m->other, (Span{otherStart, otherEnd}));
}

void TestAssistLogic::elementAround_data()
{
    // The selection between [ and ] (or the caret at '|'); the element expected between
    // { and }; how many times Select Element is asked.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("times");
    QTest::newRow("text-in-p") << QByteArray("<body>{<p>x|y</p>}</body>") << 1;
    QTest::newRow("again-is-parent") << QByteArray("{<div><p>x|y</p></div>}") << 2;
    // When the selection is exactly an element, that element is no answer; its parent is.
    QTest::newRow("parent-of-selection") << QByteArray("{<div>[<p>xy</p>]</div>}") << 1;
    QTest::newRow("unclosed-body") << QByteArray("<body>{<p>|x</p>}") << 1;
    // An element without an end tag, such as this body, reaches to the end of the text.
    QTest::newRow("unclosed-body-parent") << QByteArray("{<body><p>|x</p>}") << 2;
    QTest::newRow("caret-in-start-tag") << QByteArray("<div>{<p c|lass=a>x</p>}</div>") << 1;
    QTest::newRow("caret-in-end-tag") << QByteArray("<div>{<p>x</|p>}</div>") << 1;
    // The first li ends where the next one starts, since its end tag may be left out.
    QTest::newRow("implied-li-end") << QByteArray("<ul>{<li>o|ne}<li>two</ul>") << 1;
    QTest::newRow("commented-tags") << QByteArray("{<div><!-- <p> -->x|</div>}") << 1;
    QTest::newRow("void-caret") << QByteArray("<p>{<b|r>}</p>") << 1;
    QTest::newRow("cyrillic") << QByteArray("<div>{<p>При|вет</p>}</div>") << 1;
}

void TestAssistLogic::elementAround()
{
    QFETCH(QByteArray, text);
    QFETCH(int, times);
    QByteArray plain;
    qsizetype from = -1, to = -1, start = -1, end = -1;
    for (char c : text) {
        switch (c) {
        case '|':
            from = to = plain.size();
            break;
        case '[':
            from = plain.size();
            break;
        case ']':
            to = plain.size();
            break;
        case '{':
            start = plain.size();
            break;
        case '}':
            end = plain.size();
            break;
        default:
            plain += c;
        }
    }
    std::optional<Span> span;
    // Each result becomes the next selection, as when the command is repeated. In again-is-parent
    // the caret 9 first gives the p at 5 to 14, and that selection then gives the div at 0 to 20.
    for (int i = 0; i < times; ++i) {
        span = htmlassist::elementAround(plain, from, to);
        QVERIFY(span);
        from = span->start;
        to = span->end;
    }
    QCOMPARE(*span, (Span{start, end}));
}

void TestAssistLogic::foldLevels_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QList<int>>("depths"); // per line; negative: a header line of -depth-1
    // The line that closes an element still has the depth of its content, and the line end after
    // the last tag leaves an empty sixth line at depth 0.
    QTest::newRow("nested") << QByteArray("<div>\n<p>\nx\n</p>\n</div>\n")
                            << QList<int>{-1, -2, 2, 2, 1, 0};
    // The optional end tags of <p>, <li> and <td> end where a browser ends them, so </body>
    // and what follows are back at their level.
    QTest::newRow("optional-end-tags")
        << QByteArray("<html>\r\n<body>\r\n<p>one\r\n<p>two\r\n<ul>\r\n<li>a\r\n<li>b\r\n</ul>\r\n"
                      "<table><tr><td>1\r\n<td>2\r\n</table>\r\n</body>\r\n</html>\r\n")
        << QList<int>{-1, -2, 2, 2, -3, 3, 3, 3, -3, 4, 3, 2, 1, 0};
    QTest::newRow("lone-cr") << QByteArray("<div>\rx\r</div>") << QList<int>{-1, 1, 1};
    // An element that opens and closes on one line makes no header, as there would be nothing to
    // fold.
    QTest::newRow("same-line") << QByteArray("<b>x</b>\n<i>y</i>") << QList<int>{0, 0};
    QTest::newRow("comment-folds-tags-in-it-ignored")
        << QByteArray("<!-- <div>\n-->\n<p>x</p>") << QList<int>{-1, 1, 0};
    QTest::newRow("script-braces")
        << QByteArray("<script>\nif (a) {\nb();\n}\n</script>\n") << QList<int>{-1, -2, 2, 2, 1, 0};
    // The first line opens both the style element and the brace, so the depth goes from 0 to 2 in
    // one step.
    QTest::newRow("style-braces") << QByteArray("<style>p {\ncolor: red;\n}</style>\nx")
                                  << QList<int>{-1, 2, 2, 0};
    // The "?>" inside the quotes must not end the block; if it did, the third line would be at
    // depth 0.
    QTest::newRow("php-block") << QByteArray("<?php\necho '?>';\n?>\n<p>")
                               << QList<int>{-1, 1, 1, 0};
    // A stray '}' does not lower the depth, and a '{' still open at </script> makes no header and
    // does not reach into the lines after the script.
    QTest::newRow("stray-and-open-braces")
        << QByteArray("<script>}\n{\n</script>\n<div>\nx\n</div>")
        << QList<int>{-1, 1, 1, -1, 1, 1};
}

void TestAssistLogic::foldLevels()
{
    QFETCH(QByteArray, page);
    QFETCH(QList<int>, depths);
    // Zero cannot carry a sign, so headers are shifted by one: -1 is a header at depth 0. A 2
    // becomes 0x402, and a -2 becomes 0x401 with the header flag, 0x2401.
    QList<int> expected;
    for (int d : depths)
        expected.append(d < 0 ? (0x400 + (-d - 1)) | 0x2000 : 0x400 + d);
    QCOMPARE(htmlassist::foldLevels(page), expected);
}

void TestAssistLogic::completionAt_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("attribute");
    QTest::newRow("element") << QByteArray("<p><d") << int(Completion::Element) << QByteArray("d")
                             << QByteArray() << QByteArray();
    // The element name comes back in lower case, however it was typed.
    QTest::newRow("attribute-of-a") << QByteArray("<A ") << int(Completion::Attribute)
                                    << QByteArray() << QByteArray("a") << QByteArray();
    QTest::newRow("attribute-prefix")
        << QByteArray("<a href=\"x\" hr") << int(Completion::Attribute) << QByteArray("hr")
        << QByteArray("a") << QByteArray();
    QTest::newRow("value-of-input-type")
        << QByteArray("<input type=\"") << int(Completion::Value) << QByteArray()
        << QByteArray("input") << QByteArray("type");
    // Spaces around '=' and single quotes are accepted, and the prefix starts after the quote.
    QTest::newRow("value-prefix") << QByteArray("<a target = '_b") << int(Completion::Value)
                                  << QByteArray("_b") << QByteArray("a") << QByteArray("target");
    // The prefix leaves out the '&', just as an element's prefix leaves out the '<'.
    QTest::newRow("entity") << QByteArray("Привет &co") << int(Completion::Entity)
                            << QByteArray("co") << QByteArray() << QByteArray();
    QTest::newRow("nothing-in-text") << QByteArray("<p>hello") << int(Completion::None)
                                     << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("nothing-in-comment") << QByteArray("<!-- <d") << int(Completion::None)
                                        << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("nothing-in-script") << QByteArray("<script>a <d") << int(Completion::None)
                                       << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("nothing-in-end-tag") << QByteArray("</div ") << int(Completion::None)
                                        << QByteArray() << QByteArray() << QByteArray();
}

void TestAssistLogic::completionAt()
{
    QFETCH(QByteArray, before);
    QFETCH(int, kind);
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, attribute);
    const Completion c = htmlassist::completionAt(before);
    QCOMPARE(int(c.kind), kind);
    QCOMPARE(c.prefix, prefix);
    QCOMPARE(c.element, element);
    QCOMPARE(c.attribute, attribute);
}

void TestAssistLogic::completionWords()
{
    Completion tag{Completion::Element, "d", {}, {}};
    const QStringList elements = htmlassist::completionWords(tag);
    // Only some expected words are looked for, so the table may grow without breaking the test.
    for (const char *e : {"div", "details", "dialog", "a", "template", "search"})
        QVERIFY2(elements.contains(QLatin1String(e)), e);

    Completion attr{Completion::Attribute, {}, "a", {}};
    const QStringList ofA = htmlassist::completionWords(attr);
    for (const char *a : {"href", "target", "rel", "download", "class", "id", "title"})
        QVERIFY2(ofA.contains(QLatin1String(a)), a);
    QVERIFY(!ofA.contains(QLatin1String("src")));
    // Accepting an attribute adds ="" to it; caret 6 of these 7 bytes lies between the quotes,
    // ready for the value.
    QCOMPARE(htmlassist::acceptedText(attr, "href"), (Insertion{"href=\"\"", 6}));

    Completion value{Completion::Value, {}, "input", "type"};
    const QStringList types = htmlassist::completionWords(value);
    for (const char *t : {"text", "checkbox", "email", "submit", "hidden"})
        QVERIFY2(types.contains(QLatin1String(t)), t);
    Completion buttonType{Completion::Value, {}, "button", "type"};
    // This list is compared whole, so its order counts too.
    QCOMPARE(htmlassist::completionWords(buttonType), (QStringList{"button", "reset", "submit"}));

    Completion entity{Completion::Entity, "co", {}, {}};
    const QStringList entities = htmlassist::completionWords(entity);
    QVERIFY(entities.contains(QLatin1String("copy;")));
    // nbsp; is expected although the prefix is "co": the list is not narrowed by the prefix.
    QVERIFY(entities.contains(QLatin1String("nbsp;")));
    QVERIFY(!entities.contains(QLatin1String("copy")));
    QVERIFY(entities.size() > 2000);
    // An entity is inserted as it stands, with the caret after its semicolon.
    QCOMPARE(htmlassist::acceptedText(entity, "copy;"), (Insertion{"copy;", 5}));
}

void TestAssistLogic::tables()
{
    // Sorted, so the lookups may search them.
    for (qsizetype i = 1; i < htmltables::kElementCount; ++i)
        QVERIFY(qstrcmp(htmltables::kElements[i - 1], htmltables::kElements[i]) < 0);
    // Comparing each neighbouring pair with a strict "less than", here and in the loop above,
    // rules out duplicates as well as a wrong order.
    for (qsizetype i = 1; i < htmltables::kVoidElementCount; ++i)
        QVERIFY(qstrcmp(htmltables::kVoidElements[i - 1], htmltables::kVoidElements[i]) < 0);
    QCOMPARE(htmltables::kAttributes[0].element, "");
}

QTEST_APPLESS_MAIN(TestAssistLogic)
#include "test_assistlogic.moc"
