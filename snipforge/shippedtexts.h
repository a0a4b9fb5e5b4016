#pragma once

#include <QString>
#include <QStringList>

/** The texts of the shipped snippet library that are shown rather than copied: titles,
 *  the "(none: ...)" must-be-inside line and comments. Codes and tags never change. */
namespace snippets {

/** Every such text in English, as the shipped files hold it. */
QStringList shippedTexts();

/** text in the interface's language when it is one of the shipped texts; any other text
 *  (a user's own snippet, a tag) as it is. */
QString shownText(const QString &text);

} // namespace snippets
