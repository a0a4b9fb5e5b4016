#pragma once

// File > Line Ends over the text field: every line break of the document made one kind.
#include "common/encoding.h"

class TextField;

namespace lineends {

/**
 * Makes every line break in the field (CR LF, a lone CR, a lone LF) the given one, in one
 * whole-text write, so that the field reports one change and the undo records take it as
 * one step; Enter inserts that break from then on. The caret stays on its line and column.
 * Returns whether the text changed (false: it held only that kind of break, or none).
 * The caller keeps the document's line-end style (what the status line shows and a save
 * appends) in step.
 */
bool convertField(TextField &field, encoding::LineEnd end);

} // namespace lineends
