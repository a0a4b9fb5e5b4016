#pragma once

#include <QString>
#include <QStringList>

namespace pagecheck {
struct Problem;
}

/**
 * tidy's messages in Russian, keyed by tidy's own message keys (MISSING_ENDTAG_BEFORE,
 * ...). A Russian format holds %1, %2, ... for tidy's arguments in the order tidy gives
 * them (element names, attribute names, values), so a translation may move them about.
 */
namespace tidymessages {

/** The Russian format for tidy's message key, "" when the table has none. */
QString russianFormat(const QString &key);
/** Every key the Russian table holds. */
QStringList russianKeys();

/** format with each %N (1 to 9) replaced by arguments[N-1] in one pass, so an argument
 *  that itself holds "%2" stays as it is. "" when format asks for an argument beyond
 *  those given. */
QString fill(const QString &format, const QStringList &arguments);

/** The problem's message in Russian with tidy's arguments filled in; tidy's English when
 *  the key has no Russian or the arguments do not fit it. */
QString russian(const pagecheck::Problem &problem);
/** "Ошибка", "Предупреждение", "Сведения" for the severity's English name. */
QString russianSeverity(const QString &englishName);

} // namespace tidymessages
