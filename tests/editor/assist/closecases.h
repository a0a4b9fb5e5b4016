/*
 * Lists page states with the caret, the keys typed there and the page expected afterwards, as
 * plain data without test code. The rows fall into two groups: '>' may complete a start tag and
 * add its end tag behind the caret, and '/' after '<' may complete an end tag and put the caret
 * after it. Many rows expect only the typed keys, because the caret is in a comment, a script, a
 * PHP block or an attribute value, or because the element is void.
 */
#pragma once

// The rows of "Close Tags as Typed": the text before (the caret at '|'), what is typed, the
// text after, and whether "Close Tags Before Text" is on. Shared by the logic test and the
// test that types them into a real field.
struct CloseCase {
    // Used as the QTest row name, so it has to be unique within the table.
    const char *name;
    // The first '|' is taken as the caret and removed, so the page text of a row cannot contain a
    // '|' of its own before it.
    const char *before;
    // Fed in one character at a time: in "<b>" the first two keys must add nothing.
    const char *typed;
    // Compared with its '|' in place, so a wrong caret fails the row as surely as a wrong text.
    const char *after;
    bool beforeText;
};

// With inline, all sources that include this header share one array.
inline const CloseCase kCloseCases[] = {
    {"div", "<div|", ">", "<div>|</div>", false},
    {"gt-in-value", "<div class=\"a>b\"|", ">", "<div class=\"a>b\">|</div>", false},
    {"gt-in-single-quoted-value", "<a title='x>y'|", ">", "<a title='x>y'>|</a>", false},
    {"void-area", "<area|", ">", "<area>|", false},
    {"void-base", "<base|", ">", "<base>|", false},
    {"void-br", "<br|", ">", "<br>|", false},
    {"void-col", "<col|", ">", "<col>|", false},
    {"void-embed", "<embed|", ">", "<embed>|", false},
    {"void-hr", "<hr|", ">", "<hr>|", false},
    {"void-img", "<img src=\"a.png\"|", ">", "<img src=\"a.png\">|", false},
    {"void-input", "<input|", ">", "<input>|", false},
    {"void-link", "<link|", ">", "<link>|", false},
    {"void-meta", "<meta|", ">", "<meta>|", false},
    {"void-source", "<source|", ">", "<source>|", false},
    {"void-track", "<track|", ">", "<track>|", false},
    {"void-wbr", "<wbr|", ">", "<wbr>|", false},
    {"void-param", "<param|", ">", "<param>|", false},
    {"void-upper", "<BR|", ">", "<BR>|", false},
    {"self-closing", "<img/|", ">", "<img/>|", false},
    {"self-closing-space", "<p /|", ">", "<p />|", false},
    {"comment-end", "<!-- note --|", ">", "<!-- note -->|", false},
    {"doctype", "<!DOCTYPE html|", ">", "<!DOCTYPE html>|", false},
    {"xml-declaration", "<?xml version=\"1.0\"?|", ">", "<?xml version=\"1.0\"?>|", false},
    {"script-body", "<script>if (a |", ">", "<script>if (a >|", false},
    {"php-block", "<?php if ($a |", ">", "<?php if ($a >|", false},
    {"style-body", "<style>a |", ">", "<style>a >|", false},
    {"in-comment", "<!-- |", "<b>", "<!-- <b>|", false},
    {"in-script-string", "<script>var s = \"|", "<b>", "<script>var s = \"<b>|", false},
    {"in-php-string", "<?php echo '|", "<b>", "<?php echo '<b>|", false},
    {"in-attribute-value", "<a title=\"|", "<b>", "<a title=\"<b>|", false},
    {"text-after-off", "|hello", "<b>", "<b>|hello", false},
    {"text-after-on", "|hello", "<b>", "<b>|</b>hello", true},
    {"space-after", "| hello", "<b>", "<b>|</b> hello", false},
    {"tag-after", "|<i>x</i>", "<b>", "<b>|</b><i>x</i>", false},
    {"same-end-tag-after", "<p>x|</p>", "<p>", "<p>x<p>|</p>", false},
    {"after-php-block", "<?php echo 1; ?>|", "<b>", "<?php echo 1; ?><b>|</b>", false},
    {"after-script", "<script>a<b</script>|", "<b>", "<script>a<b</script><b>|</b>", false},
    {"mixed-case", "<DIV|", ">", "<DIV>|</DIV>", false},
    {"mixed-case-slash", "<Span>x<|", "/", "<Span>x</Span>|", false},
    {"slash-nested-list", "<ul><li>one</li><|", "/", "<ul><li>one</li></ul>|", false},
    {"slash-before-gt", "<p>text<|>", "/", "<p>text</p|>", false},
    {"slash-optional-li", "<ul><li>one<li>two<|", "/", "<ul><li>one<li>two</li>|", false},
    {"slash-skips-comment", "<div><!-- <p> --><|", "/", "<div><!-- <p> --></div>|", false},
    {"slash-skips-void", "<td><br><img src=x><|", "/", "<td><br><img src=x></td>|", false},
    {"slash-over-closed-end", "<div>text<|</div>", "/", "<div>text</div>|", false},
    {"slash-nothing-open", "text<|", "/", "text</|", false},
    {"slash-in-comment", "<p><!-- <|", "/", "<p><!-- </|", false},
    {"slash-in-script", "<script>if (a<|", "/", "<script>if (a</script>|", false},
    {"slash-not-after-lt", "<p>a |", "/", "<p>a /|", false},
};
