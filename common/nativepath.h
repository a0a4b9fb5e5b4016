#pragma once

#include <QByteArray>
#include <QString>

/**
 * File names as the system gives them: bytes. A name that is valid UTF-8 reads as its
 * characters; each byte that is not part of a valid UTF-8 sequence (an old page named in
 * Windows-1251 or KOI8-R) is kept as the lone surrogate U+DC00 + byte, so the name
 * converts back to exactly the same bytes. Qt's own QFile::encodeName cannot do this:
 * it turns such bytes into U+FFFD and names another file.
 */
namespace nativepath {

QString fromNative(const QByteArray &bytes);
QByteArray toNative(const QString &path);
/** True when path holds a byte kept as U+DC80..U+DCFF: only the suite's own readers and
 *  writer (textfile) can open it, not QFile. */
bool hasRawBytes(const QString &path);
/** Whether something stands at path (followed through links), whatever bytes it has. */
bool exists(const QString &path);
/** The name for messages and menus: kept bytes read in the given single-byte code page
 *  (the documents' code page), so "\xcf\xf0\xe8" shows as Cyrillic letters. */
QString display(const QString &path, const QByteArray &codePageName = QByteArray());

} // namespace nativepath
