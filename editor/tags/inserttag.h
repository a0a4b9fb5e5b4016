#pragma once

class QString;
class TextField;

/** InsertTag: replaces the selection of the field with a text (with nothing selected, the
 *  text goes in at the caret) and gives the field the focus. Every fixed tag text reaches
 *  the document through it: the tag buttons and menus, the Insert menu and the tag
 *  builders. Its CR LF breaks become the document's own (see tagTextForField). It touches
 *  nothing else; the field's change handling does the rest. */
void InsertTag(TextField &field, const QString &text);

/** The "Caret Inside Inserted Tags" switch of a field: while it is on, InsertTag leaves the
 *  caret where the user types next in the inserted text (tagtexts::caretPlace) rather than
 *  after it. Off for a new field. */
void setCaretInsideInsertedTags(TextField &field, bool on);
bool caretInsideInsertedTags(const TextField &field);

/** A fixed text written with CR LF breaks, in the field's line-end style (the one Enter
 *  uses, which the document sets): unchanged in a CR LF document. */
QString tagTextForField(const TextField &field, const QString &text);

/** Every break of an outside text (CR LF, lone LF, lone CR) in the field's line-end
 *  style: for pasted text. */
QString pastedTextForField(const TextField &field, const QString &text);
