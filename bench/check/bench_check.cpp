// What checking the page costs:
//  - pagecheck::check (tidy) on a 100 KB and a 10 MB page, median wall time;
//  - the longest the event loop stood still while CheckCommands checks a 10 MB page on its
//    worker (the window must answer within 100 ms);
//  - CPU of the interface thread per keystroke in a 10 MB page, with Check Spelling as I
//    Type on beside off (the target: within 1.2x), and the cost of one screenful's check,
//    which runs once typing pauses.
//
//   bench_check [keystrokes]
#include "check/checkcommands.h"
#include "check/pagecheck.h"
#include "check/spellmarker.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

QString makePage(qsizetype units)
{
    const QString rows[] = {
        QStringLiteral(
            "<p class=\"x\">Съешь же ещё этих мягких французских булок, да выпей чаю.</p>\n"),
        QStringLiteral(
            "<ul><li><a href=\"page.html\">The quick brown fox &amp; the lazy dog</a></li></ul>\n"),
        QStringLiteral(
            "<div><img src=\"a.png\" alt=\"A picture\"> В чащах юга жил бы цитрус</div>\n"),
    };
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\"><head><title>Bench</title></head><body>\n");
    page.reserve(units + 200);
    for (int i = 0; page.size() < units; ++i)
        page += rows[i % 3];
    page += QStringLiteral("<p><b>unclosed</p>\n</body></html>\n");
    return page;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void pressKey(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(w, &release);
}

void benchTidy(const char *label, qsizetype units, int runs)
{
    const QByteArray utf8 = makePage(units).toUtf8();
    std::vector<double> times;
    int problems = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        problems = int(pagecheck::check(utf8).problems.size());
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("check page %-6s (%lld bytes): %9.1f ms median of %d, %d problem(s)\n", label,
                static_cast<long long>(utf8.size()), median(times), runs, problems);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int keys = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;

    benchTidy("100KB", 100 * 1024, 9);
    benchTidy("10MB", 10 * 1024 * 1024, 3);

    QMainWindow window;
    auto *field = new TextField(&window);
    window.setCentralWidget(field);
    window.resize(1000, 700);
    window.show();
    SettingsStore settings;
    CheckCommands commands(window, settings);
    commands.setField(field);
    field->SetText(makePage(10 * 1024 * 1024));
    QApplication::processEvents();

    // The window's answer while the 10 MB check runs on its worker.
    {
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker,
                         [&] { longest = std::max(longest, sinceTick.restart()); });
        bool done = false;
        QObject::connect(&commands, &CheckCommands::checked, &ticker, [&] { done = true; });
        QElapsedTimer total;
        total.start();
        sinceTick.start();
        ticker.start(5);
        commands.CheckPage();
        while (!done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ticker.stop();
        std::printf(
            "check page 10MB in the window: %lld ms, longest event loop stand-still %lld ms\n",
            static_cast<long long>(total.elapsed()), static_cast<long long>(longest));
    }

    // Keystroke CPU, spelling as you type off and on: rounds off, on, off, on, each on the
    // page as loaded (typing gets dearer as a run goes on, so each round starts afresh).
    const QString page = makePage(10 * 1024 * 1024);
    std::vector<double> samples[2];
    for (int round = 0; round < 4; ++round) {
        const int on = round % 2;
        commands.spellMarker().setAsYouType(false);
        field->SetText(page);
        field->SetSelStart(field->length() / 2);
        commands.spellMarker().setAsYouType(on == 1);
        QApplication::processEvents();
        for (int i = 0; i < keys; ++i) {
            const double before = threadCpuMs();
            pressKey(field);
            QApplication::processEvents();
            samples[on].push_back(threadCpuMs() - before);
        }
    }
    const double perKey[2] = {median(samples[0]), median(samples[1])};
    for (int on = 0; on < 2; ++on)
        std::printf("keystroke at 10MB, spelling as you type %-3s: %7.3f ms CPU (median of %d)\n",
                    on ? "on" : "off", perKey[on], int(samples[on].size()));
    std::printf("keystroke ratio on/off: %.2fx (target <= 1.2x)\n",
                perKey[0] > 0 ? perKey[1] / perKey[0] : 0.0);
    std::vector<double> screens;
    for (int i = 0; i < 20; ++i) {
        const double before = threadCpuMs();
        commands.spellMarker().markScreen();
        screens.push_back(threadCpuMs() - before);
    }
    std::printf("one screenful's spelling check (after a pause of %d ms): %.3f ms CPU\n",
                SpellMarker::kDelayMs, median(screens));
    return 0;
}
