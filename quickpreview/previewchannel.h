#pragma once

#include <QByteArray>
#include <QUrl>

/**
 * The pipe between the editor and its quick preview helper: one command a line, UTF-8,
 * ended by "\n". The editor writes "show <url>" or "show <url> <folder url>" (each URL
 * percent-encoded, so it never holds a blank or a line end) to the helper's standard
 * input: the preview file, and the document's folder that the page's relative pictures,
 * stylesheets and scripts come from (none for a document without a name). The helper
 * writes "refresh" to its standard output when F12 is pressed in its window. Unknown
 * lines are ignored, so either side may learn new words later.
 */
namespace previewchannel {

struct Message {
    enum class Kind { Show, Update, Refresh, Unknown };
    Kind kind = Kind::Unknown;
    QUrl url;  // Show and Update
    QUrl base; // Show and Update: the document's folder, or empty
};

/** "show <url>\n" for a local file, or "show <url> <folder url>\n" with a folder. */
QByteArray showCommand(const QString &localPath, const QString &baseFolder = QString());
/** "update <url> [<folder url>]\n": the same page again while the window is open, without
 *  bringing the window forward or taking the focus (the live preview while typing). */
QByteArray updateCommand(const QString &localPath, const QString &baseFolder = QString());
/** "refresh\n". */
QByteArray refreshEvent();

/** One line without its "\n" (a trailing "\r" is dropped too). */
Message parse(const QByteArray &line);

/** Collects bytes as they arrive in pieces and hands out whole lines. A line longer than
 *  maxLineBytes is dropped whole, so a stray writer cannot make the buffer grow without
 *  end. */
class LineBuffer
{
public:
    static constexpr qsizetype maxLineBytes = 1 << 20;

    void append(const QByteArray &bytes);
    /** The next whole line (without "\n"); false when none is complete yet. */
    bool takeLine(QByteArray *line);

private:
    QByteArray m_pending;
    bool m_discarding = false; // inside an over-long line, until its "\n"
};

} // namespace previewchannel
