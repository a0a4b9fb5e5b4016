/*
 * Turns four colour values and a title into a small HTML page and writes it to a file. Building
 * the text is separate from saving it, so the same page can also go to the clipboard.
 */
#include "wizardpage.h"

#include "module1.h"

#include <QStringList>

namespace wizardpage {

QString buildPageText(const PageColors &colors, const QString &title)
{
    // Gives six digits without the "#", which the literals below supply: 0x00FFFF becomes "FFFF",
    // then "FFFF00".
    const auto code = [](quint32 value) {
        return Module1::hex_to_rgb(Module1::hexText(value), QStringLiteral("NORMAL"));
    };
    const QStringList lines = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>") + title + QStringLiteral("</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=#") + code(colors.background) + QStringLiteral(" text=#")
            + code(colors.text) + QStringLiteral(" link=#") + code(colors.link)
            + QStringLiteral(" vlink=#") + code(colors.vlink) + QStringLiteral(">"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

textfile::WriteResult savePage(const QString &path, const QString &pageText, const CodePage &page)
{
    return textfile::writeText(path, pageText, true, page);
}

} // namespace wizardpage
