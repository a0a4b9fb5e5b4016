/*
 * Builds the File Info report and shows it in a message box. ShowFileInfo checks the path, takes
 * time, size and attribute bits from the disk and the counts from the text field, and passes them
 * through the free functions of namespace fileinfo. These keep no state, so they work without a
 * window. FileInfo only borrows the field and the documents object, which must outlive its use of
 * them.
 */
#include "fileinfo.h"

#include "documents.h"
#include "common/dialogs.h"
#include "common/textfield.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>

namespace fileinfo {

int fileAttributes(const QString &path)
{
    struct stat st;
    // stat() follows a symbolic link, so the write bit is the target's, while the leading dot
    // below is looked for in the name as given.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // A file named .profile with mode 0444 gets 1 | 2 = 3, which FileAttributesText turns into
    // "Read-only, Hidden".
    int bits = 0;
    if (!(st.st_mode & S_IWUSR))
        bits |= ReadOnly;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
        bits |= Hidden;
    return bits;
}

QString FileAttributesText(int attributes)
{
    switch (attributes) {
    case 0:
        return QCoreApplication::translate("FileInfo", "None");
    case 1:
        return QCoreApplication::translate("FileInfo", "Read-only");
    case 2:
        return QCoreApplication::translate("FileInfo", "Hidden");
    case 3:
        return QCoreApplication::translate("FileInfo", "Read-only, Hidden");
    case 4:
        return QCoreApplication::translate("FileInfo", "System");
    case 5:
        return QCoreApplication::translate("FileInfo", "Read-only, System");
    case 6:
        return QCoreApplication::translate("FileInfo", "Hidden, System");
    case 32:
        return QCoreApplication::translate("FileInfo", "Archive");
    case 33:
        return QCoreApplication::translate("FileInfo", "Read-only, Archive");
    case 34:
        return QCoreApplication::translate("FileInfo", "Hidden, Archive");
    case 36:
        return QCoreApplication::translate("FileInfo", "System, Archive");
    default:
        return QString();
    }
}

qsizetype paragraphCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // Counts separators plus one, so a closing CR LF adds an empty last piece: "a\r\nb\r\n" gives
    // 3. A lone LF or CR does not cut.
    return text.count(QStringLiteral("\r\n")) + 1;
}

qsizetype wordCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // The paragraph count stands for the words that no blank precedes: "one two\r\nthree" has 1
    // blank and 2 paragraphs, so 3. Two blanks in a row count twice, a tab not at all.
    return text.count(QLatin1Char(' ')) + paragraphCount(text);
}

QString report(const QDateTime &lastChanged, qint64 size, const QString &attributes,
               const QString &text)
{
    const QString crlf = QStringLiteral("\r\n");
    // The lambda hands translate() a variable, so QT_TRANSLATE_NOOP marks each literal for the
    // translation tools. Each arg() binds to its own line before + joins them, so a %1 inside an
    // inserted value is not replaced by a later one.
    auto line = [](const char *source) { return QCoreApplication::translate("FileInfo", source); };
    return line(QT_TRANSLATE_NOOP("FileInfo", "Last changed: %1"))
               .arg(QLocale::system().toString(lastChanged, QLocale::ShortFormat))
         + crlf + line(QT_TRANSLATE_NOOP("FileInfo", "File size: %1 byte(s).")).arg(size) + crlf
         + line(QT_TRANSLATE_NOOP("FileInfo", "File attributes: %1")).arg(attributes) + crlf
         + line(QT_TRANSLATE_NOOP("FileInfo", "Number of paragraphs: %1")).arg(paragraphCount(text))
         + crlf
         + line(QT_TRANSLATE_NOOP("FileInfo", "Number of words (approx.): %1")).arg(wordCount(text))
         + crlf;
}

QString errorMessage()
{
    return QCoreApplication::translate(
        "FileInfo", "An error occured. Make sure that the necessary file exists.");
}

} // namespace fileinfo

FileInfo::FileInfo(Dialogs &dialogs, QWidget *window, TextField &field, const Documents &documents,
                   QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_window(window), m_field(&field),
      m_documents(&documents)
{}

void FileInfo::ShowFileInfo()
{
    ShowFileInfo(m_documents->fileName());
}

void FileInfo::ShowFileInfo(const QString &path)
{
    if (path.isEmpty())
        return;
    Dialogs &dialogs = m_dialogs;
    const QFileInfo info(path);
    const int attributes = fileinfo::fileAttributes(path);
    // Must come before the report: -1 would otherwise go through FileAttributesText as an empty
    // attribute line.
    if (attributes < 0 || !info.exists()) {
        dialogs.message(m_window, fileinfo::errorMessage(), QString(), Dialogs::Buttons::Ok,
                        Dialogs::Icon::None);
        return;
    }
    // Size and time describe the file on disk, the counts the text in the field, so with unsaved
    // changes the two can differ.
    QString text = fileinfo::report(info.lastModified(), info.size(),
                                    fileinfo::FileAttributesText(attributes), m_field->Text());
    // Ends with the document's encoding and line ends.
    text += m_documents->formatDescription() + QStringLiteral("\r\n");
    dialogs.message(m_window, text, QString(), Dialogs::Buttons::Ok, Dialogs::Icon::None);
}
