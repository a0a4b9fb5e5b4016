#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class Dialogs;
class QWidget;

/**
 * Every program's command line: --help, --version, the programs' own few options and,
 * for the editor, file names. It is read before any application object exists, so
 * --version and --help need no display. File names keep their bytes (nativepath).
 */
namespace commandline {

struct ValueOption {
    QString name;      // "caption": given as --caption <value>
    QString valueName; // "text"
    QString description;
};

struct Program {
    QString name;        // the executable's name, "tagloom"
    QString description; // one line for --help
    bool takesFiles = false;
    QList<ValueOption> valueOptions;
};

struct Result {
    bool exit = false;             // true: print out/err and end with exitCode
    int exitCode = 0;              // 0 for --help and --version, 2 for a bad command line
    QString out;                   // for standard output
    QString err;                   // for standard error
    QStringList files;             // file arguments in order (nativepath form)
    QMap<QString, QString> values; // value options given, by name
};

/** The exit status of a bad command line (unknown option, stray argument). */
constexpr int kUsageError = 2;

/** argv[1..argc-1] as bytes. */
QList<QByteArray> arguments(int argc, char **argv);

/** Reads the arguments (without the program's own name). "--" ends the options: what
 *  follows is a file name even when it starts with "-". A single dash works like two
 *  ("-version"). */
Result parse(const Program &program, const QList<QByteArray> &args);

/** "tagloom 1.2.111" and the release date line. */
QString versionText(const QString &programName);

/** Prints r.out and r.err; returns r.exitCode. */
int finish(const Result &r);

/** The editor's old reading of its command line: all arguments joined by blanks are one
 *  path. Used when there are several arguments, none is "--", the joined text names an
 *  existing file and no single argument does; otherwise an empty array. Relative names
 *  are taken from cwd. */
QByteArray joinedPath(const QList<QByteArray> &args, const QByteArray &cwd);

/** path made absolute against cwd, bytes kept; an absolute path is returned as it is. */
QByteArray absolutePath(const QByteArray &path, const QByteArray &cwd);
/** The current folder as bytes. */
QByteArray currentDir();

/** Empty when the file at path (nativepath form) can be opened for reading as a regular
 *  file; otherwise the message naming it and why. */
QString unreadableMessage(const QString &path);

/** Returns path when it can be read; otherwise shows unreadableMessage() through dialogs
 *  (OK, warning icon, titled title) and returns an empty string. */
QString readableOrReport(const QString &path, Dialogs &dialogs, QWidget *parent,
                         const QString &title);

/** Starts the running program again for one file, detached and through no shell:
 *  "<own executable> -- <file>" with the file's bytes as given. */
bool startSelfFor(const QByteArray &file, QString *error);

} // namespace commandline
