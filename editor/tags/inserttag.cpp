#include "inserttag.h"

#include "common/textfield.h"

void InsertTag(TextField &field, const QString &text)
{
    field.SetSelText(text);
    field.SetFocus();
}
