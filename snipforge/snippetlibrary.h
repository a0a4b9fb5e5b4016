#pragma once

#include "common/codepage.h"

#include <QList>
#include <QString>
#include <QStringList>

/** The snippet library read from the folder `codes`: numbered files 1 .. 100, each with a
 *  title line, a must-be-inside line and the code, and an optional one-line comment file
 *  named like it with ".cmt" added. */
namespace snippets {

/** Files numbered above this are never read. */
constexpr int kMaxSnippets = 100;

struct Entry {
    QString title;
    QString insideTag; // the tag the code belongs inside
    QString code;      // every code line followed by CR LF
    QString comment;   // the first line of the comment file
};

struct Library {
    /** In list order: entry i is snippet number i + 1. A file that ended after its title
     *  line is the last entry, with empty texts. */
    QList<Entry> entries;
    /** True when at least one file was read past its must-be-inside line; only then is the
     *  first entry selected at start. */
    bool selectFirst = false;
};

/** The path of snippet file n in the folder (the comment file adds ".cmt"). */
/** A snippet file's lines in its own encoding (a UTF-8 file is read as UTF-8; where
 *  nothing tells otherwise, in the library's code page), cut by the suite's line rule:
 *  CR LF, a lone CR and a lone LF each end a line. */
QStringList snippetLines(const QByteArray &bytes, const CodePage &page);

QString snippetPath(const QString &codesDir, int n);

/** Reads the library. The first number whose file is missing, empty, or cannot be read
 *  (no permission, not a regular file) ends it; the entries read before stay, nothing is
 *  reported, no file is written. A comment file that cannot be read gives an empty comment. */
Library loadLibrary(const QString &codesDir, const CodePage &page = CodePage::system());

/** The shipped library and the user's own ($XDG_DATA_HOME/tagloom/codes): each folder is
 *  read by the rules above with its own numbers from 1, and its entries are listed after
 *  those of the folders before it; the user's snippet 1 comes after the last shipped one
 *  and replaces none. All folders together hold at most kMaxSnippets entries. */
Library loadLibrary(const QStringList &codesDirs, const CodePage &page = CodePage::system());

/** The code box's text as it goes to the clipboard: its line breaks become CR LF, the
 *  suite's line end, so an unedited code is copied exactly as it was read. */
QString clipboardText(const QString &boxText);

} // namespace snippets
