#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace glyphbox {

/** One line of the character list: the name (in English) and the reference text it yields. */
struct Entity {
    QString label;
    QString text;
};

/** The 55 entries in list order (index 0 to 54); the list shows them unsorted. */
const QList<Entity> &entities();

/** The entry's name as the list shows it, in the interface's language. */
QString shownLabel(const Entity &entity);

/** The reference text for a list index, or nothing for an index outside the table
 *  (-1 when no entry is selected). */
std::optional<QString> textForIndex(int index);

/** What the text box holds before any selection. */
QString initialText();

} // namespace glyphbox
