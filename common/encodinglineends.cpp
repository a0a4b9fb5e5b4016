/*
 * Sets the field's line-end mode, then rewrites its text only if the conversion alters it.
 */
#include "encodinglineends.h"

#include "textfield.h"

namespace lineends {

bool convertField(TextField &field, encoding::LineEnd end)
{
    switch (end) {
    case encoding::LineEnd::CrLf:
        field.setEolMode(QsciScintilla::EolWindows);
        break;
    case encoding::LineEnd::Lf:
        field.setEolMode(QsciScintilla::EolUnix);
        break;
    case encoding::LineEnd::Cr:
        field.setEolMode(QsciScintilla::EolMac);
        break;
    }
    const QByteArray text = field.TextUtf8();
    const QByteArray converted = encoding::convertLineEnds(text, end);
    if (converted == text)
        return false;
    // Read before the text is replaced. Line and column still fit afterwards, while a byte offset
    // would shift as CR LF becomes LF.
    int line = 0, index = 0;
    field.getCursorPosition(&line, &index);
    field.SetTextUtf8(converted);
    field.setCursorPosition(line, index);
    return true;
}

} // namespace lineends
