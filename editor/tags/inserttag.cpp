/*
 * Fits line breaks to the field's end-of-line mode and writes text over the selection. Fixed texts
 * take a short route that converts CR LF pairs only, while pasted text is walked character by
 * character because its breaks may be mixed.
 */
#include "inserttag.h"

#include "common/textfield.h"

namespace {

QString fieldBreak(const TextField &field)
{
    switch (field.eolMode()) {
    case QsciScintilla::EolUnix:
        return QStringLiteral("\n");
    case QsciScintilla::EolMac:
        return QStringLiteral("\r");
    case QsciScintilla::EolWindows:
        break;
    }
    return QStringLiteral("\r\n");
}

} // namespace

QString tagTextForField(const TextField &field, const QString &text)
{
    const QString br = fieldBreak(field);
    // A two-character break means CR LF, which fixed texts already use. Text without a CR has no
    // pair to convert, so a lone LF passes through unchanged.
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
            // Taking the LF together with its CR keeps a pair from counting as two breaks: in LF
            // mode "a\r\nb\rc" becomes "a\nb\nc".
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

void InsertTag(TextField &field, const QString &text)
{
    field.SetSelText(tagTextForField(field, text));
    field.SetFocus();
}
