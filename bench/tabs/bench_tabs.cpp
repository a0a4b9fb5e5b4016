// Several documents in tabs, through the editor as it runs (offscreen or on a display):
//  - switching between two tabs of 50 MB each, up to the field's repaint;
//  - opening 100 files of 10 KB from one command line beside one file of 1 MB, and the
//    memory each small document adds;
//  - the timers an idle tab leaves running (none should run).
#include "documents/document.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/tabcommands.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Lists /proc/self/task, where Linux keeps one directory per thread of the process, so the number
// of entries is the number of threads; the two dot entries are filtered out.
qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// The key must include its colon, since the number is parsed from whatever follows the prefix:
// with "VmRSS:", a line "VmRSS:  5120 kB" gives 5120. The result is -1 when the file can't be
// opened or no line starts with the key.
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Repeats a 67-byte line and cuts the text to exactly the size asked: for 10240 bytes, 153 lines
// make 10251 and the last 11 bytes go. The line is plain ASCII, so the cut can't split a
// character. A failed open or short write returns a null string instead of the path.
QString makePage(const QString &dir, const QString &name, qsizetype bytes)
{
    QByteArray line("<p>Some text of a page, with <b>tags</b> and an &amp; entity.</p>\r\n");
    QByteArray text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    text.truncate(bytes);
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return QString();
    return path;
}

// Sorts its own copy, so the caller's list keeps its order. An even count gives the upper of the
// two middle values, and an empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Needs the QApplication to exist already, because applicationDirPath() depends on it.
std::unique_ptr<Editor> freshEditor(QtDialogs &dialogs, SettingsStore &settings)
{
    return std::make_unique<Editor>(dialogs, settings, QCoreApplication::applicationDirPath());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    // Both variables are set before the settings store and the editors are built, so that XDG
    // lookups made from then on lead to the temporary folder and not to the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + QStringLiteral("/state")));
    QTemporaryDir dir;
    QtDialogs dialogs;
    SettingsStore settings;

    // Switching between two tabs of 50 MB.
    {
        const QString a = makePage(dir.path(), QStringLiteral("a.html"), qsizetype(50) << 20);
        const QString b = makePage(dir.path(), QStringLiteral("b.html"), qsizetype(50) << 20);
        auto editor = freshEditor(dialogs, settings);
        editor->LoadApplication(QStringList{a, b});
        editor->main()->show();
        // Handles the events queued by show() now, so that they aren't charged to the first
        // switch.
        QCoreApplication::processEvents();
        QList<double> ms;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            editor->tabs()->NextTab();
            // repaint() paints before it returns, which puts the drawing inside the measured time;
            // update() would only queue it.
            editor->main()->txtMain->viewport()->repaint();
            ms << double(t.nsecsElapsed()) / 1e6;
            QCoreApplication::processEvents();
        }
        std::printf(
            "switch between two 50 MB tabs, to the repaint: median %.2f ms, worst %.2f ms\n",
            median(ms), *std::max_element(ms.begin(), ms.end()));
    }

    // 100 small files from one command line beside one file of 1 MB.
    {
        const QString big = makePage(dir.path(), QStringLiteral("big.html"), qsizetype(1) << 20);
        QStringList small;
        for (int i = 0; i < 100; ++i)
            small << makePage(dir.path(), QStringLiteral("s%1.html").arg(i), 10 * 1024);
        QList<double> one, hundred;
        double perDocKb = 0;
        for (int round = 0; round < 5; ++round) {
            {
                auto editor = freshEditor(dialogs, settings);
                QElapsedTimer t;
                t.start();
                editor->LoadApplication(QStringList{big});
                one << double(t.nsecsElapsed()) / 1e6;
            }
            {
                auto editor = freshEditor(dialogs, settings);
                // One small file is loaded before the baseline is taken, so the growth measured
                // below belongs to the 99 further documents alone.
                editor->LoadApplication(QStringList{small.first()});
                const qint64 before = statusKb("VmRSS:");
                const qsizetype threadsBefore = threadCount();
                QElapsedTimer t;
                t.start();
                editor->tabs()->OpenFurtherFiles(small.mid(1));
                hundred << double(t.nsecsElapsed()) / 1e6;
                // Overwritten in each round, so the figure printed is the last round's. A growth
                // of 19800 kB would give 200 kB a document.
                perDocKb = double(statusKb("VmRSS:") - before) / 99.0;
                // An idle tab runs no timer of its own.
                QCoreApplication::processEvents();
                int running = 0;
                for (Document *d : editor->documentList()->all()) {
                    // The active document is left out because only idle tabs are being checked.
                    if (d == editor->activeDocument())
                        continue;
                    for (QTimer *timer : d->findChildren<QTimer *>())
                        running += timer->isActive() ? 1 : 0;
                    for (QTimer *timer : d->field()->findChildren<QTimer *>())
                        running += timer->isActive() ? 1 : 0;
                }
                const qsizetype threadsAfter = threadCount();
                // The timer and thread counts are taken in every round but printed once.
                if (round == 0)
                    std::printf("timers running in the 99 idle tabs: %d; threads they added: %d\n",
                                running, int(threadsAfter - threadsBefore));
            }
        }
        std::printf("open one 1 MB file: median %.1f ms; 99 more files of 10 KB in tabs: "
                    "median %.1f ms (%.2fx); memory per small document %.0f kB\n",
                    median(one), median(hundred), median(hundred) / median(one), perDocKb);
    }
    return 0;
}
