#pragma once

class QString;
class TextField;

/** InsertTag: replaces the selection of the field with a text (with nothing selected, the
 *  text goes in at the caret) and gives the field the focus. Every fixed tag text reaches
 *  the document through it: the tag buttons and menus, the Insert menu and the tag
 *  builders. It touches nothing else; the field's change handling does the rest. */
void InsertTag(TextField &field, const QString &text);
