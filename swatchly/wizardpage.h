#pragma once

#include "common/textfile.h"

#include <QString>

/** The page the colour wizard writes: seven lines with the colours on the body tag. */
namespace wizardpage {

struct PageColors {
    quint32 background = 0x000000; // colour values, red in the lowest byte
    quint32 text = 0x00FFFF;       // (255, 255, 0)
    quint32 link = 0x80FF80;       // (128, 255, 128)
    quint32 vlink = 0x00C000;      // (0, 192, 0)
};

/** The seven lines joined by CR LF, no break after the last; the title goes in as typed
 *  and the attribute values unquoted, in the order bgcolor, text, link, vlink. */
QString buildPageText(const PageColors &colors, const QString &title);

/** Writes the page plus CR LF in the code page, replacing the file safely. */
textfile::WriteResult savePage(const QString &path, const QString &pageText,
                               const CodePage &page = CodePage::system());

} // namespace wizardpage
