/*
 * Puts text into a text field with its line breaks turned into the field's own style. InsertTag
 * converts the text, replaces the selection, places the caret if the field's switch asks for it
 * and takes the focus. The switch is a dynamic property of the field, so it needs no storage here.
 */
#include "inserttag.h"

#include "tagtexts.h"

#include "common/textfield.h"

#include <QVariant>

namespace {

QString fieldBreak(const TextField &field)
{
    switch (field.eolMode()) {
    case QsciScintilla::EolUnix:
        return QStringLiteral("\n");
    case QsciScintilla::EolMac:
        return QStringLiteral("\r");
    case QsciScintilla::EolWindows:
        // Shares the return below with a mode that matches none of the cases.
        break;
    }
    return QStringLiteral("\r\n");
}

} // namespace

QString tagTextForField(const TextField &field, const QString &text)
{
    const QString br = fieldBreak(field);
    // Only CR LF pairs are converted, so a lone LF in the text stays as it is.
    if (br.size() == 2 || !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), br);
}

QString pastedTextForField(const TextField &field, const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    const QString br = fieldBreak(field);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // A CR LF pair counts as one break, so its LF is skipped. CR CR LF gives two breaks.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += br;
        } else if (c == QLatin1Char('\n')) {
            out += br;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// Kept on the field itself, so every document's field has its own and every caller of
// InsertTag (the tag buttons, the menus, the builders) follows it.
const char *const kCaretInsideProperty = "tagloomCaretInsideInsertedTags";
} // namespace

void setCaretInsideInsertedTags(TextField &field, bool on)
{
    field.setProperty(kCaretInsideProperty, on);
}

bool caretInsideInsertedTags(const TextField &field)
{
    // A field without the property yields an invalid QVariant, which toBool reads as false.
    return field.property(kCaretInsideProperty).toBool();
}

void InsertTag(TextField &field, const QString &text)
{
    const QString inserted = tagTextForField(field, text);
    // Read before SetSelText, which changes the selection. The caret's offset is taken from the
    // converted text, because a CR LF that became one character moves what follows it: start 10
    // and place 3 put the caret at 13.
    const qsizetype start = field.SelStart();
    field.SetSelText(inserted);
    if (caretInsideInsertedTags(field))
        field.SetSelStart(start + tagtexts::caretPlace(inserted));
    field.SetFocus();
}
