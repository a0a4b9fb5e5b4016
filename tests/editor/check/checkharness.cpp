// A window with a text field and the check commands in its menus, for the real-window
// check (the main window wires them the same way): checkharness <page.html>.
// The title shows the caret's line and column; where TAGLOOM_HARNESS_OUT names a file, each
// finished check writes there where an empty spot of the results list lies on the screen.
#include "check/checkcommands.h"
#include "check/resultspane.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeWidget>

// Sets up a main window around one text field, lets CheckCommands fill its File and Tools menus,
// and hands the commands that field before a page is loaded from the first argument. From then on
// signals do the work: caret moves retitle the window, the mouse can open the spelling menu, and a
// finished check can report to a file. The commands object is declared after the window and
// settings it is built on, so it is destroyed before them.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *field = new TextField(&window);
    field->setObjectName(QStringLiteral("txtMain"));
    window.setCentralWidget(field);
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QMenu *tools = window.menuBar()->addMenu(QStringLiteral("&Tools"));
    SettingsStore settings;
    CheckCommands commands(window, settings);
    commands.addToolsItems(tools);
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    QObject::connect(exit, &QAction::triggered, &window, &QWidget::close);
    commands.addPrintItems(file, exit);
    commands.setField(field);
    // A file that cannot be opened leaves the field empty and the commands without a file name;
    // the window still comes up.
    if (argc > 1) {
        QFile in(QString::fromLocal8Bit(argv[1]));
        if (in.open(QIODevice::ReadOnly)) {
            field->SetTextUtf8(in.readAll());
            commands.setFileName(in.fileName());
        }
    }
    auto showCaret = [&window, field] {
        using Sci = QsciScintillaBase;
        // Scintilla positions are bytes, so the column is counted in characters from the line
        // start: after "<p>Текст " that gives column 10, where bytes would give 15.
        const long pos = field->SendScintilla(Sci::SCI_GETCURRENTPOS);
        const long line = field->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos);
        const long start = field->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const long column = field->SendScintilla(Sci::SCI_COUNTCHARACTERS, start, pos);
        window.setWindowTitle(
            QStringLiteral("Check Harness - %1:%2").arg(line + 1).arg(column + 1));
    };
    QObject::connect(field, &QsciScintilla::cursorPositionChanged, &window, showCaret);
    // The signal comes only when the caret moves, so the first title is set by hand.
    showCaret();
    QObject::connect(field, &TextField::mouseUp, &window,
                     [&commands](int button, const QPoint &pos) {
                         if (button == 2)
                             commands.popupSpellingMenu(pos);
                     });
    const QString out = qEnvironmentVariable("TAGLOOM_HARNESS_OUT");
    QObject::connect(&commands, &CheckCommands::checked, &window, [&commands, out](int problems) {
        if (out.isEmpty())
            return;
        QTreeWidget *list = commands.pane()->lstResults;
        QRect below = list->viewport()->rect();
        if (list->topLevelItemCount() > 0) {
            const QRect last = list->visualItemRect(
                list->topLevelItem(list->topLevelItemCount() - 1));
            below.setTop(last.bottom() + 2);
        }
        // The spot is 12 pixels into the gap, or 2 above its bottom if the gap is shorter: with a
        // gap from 191 to 199, y is 197.
        const QPoint spot = list->viewport()->mapToGlobal(
            QPoint(below.left() + 40, qMin(below.top() + 12, below.bottom() - 2)));
        QFile f(out);
        if (f.open(QIODevice::WriteOnly))
            f.write(
                QStringLiteral("%1 %2 %3\n").arg(problems).arg(spot.x()).arg(spot.y()).toUtf8());
    });
    window.resize(900, 650);
    window.show();
    return app.exec();
}
