/*
 * Shows a modal message box that takes its text literally and translates the button that closed it
 * into a Dialogs answer.
 */
#include "plaintextdialogs.h"

#include <QApplication>
#include <QMessageBox>

Dialogs::Answer PlainTextDialogs::message(QWidget *parent, const QString &text,
                                          const QString &title, Buttons buttons, Icon icon)
{
    QMessageBox box(parent);
    // An empty title, as Form1 passes for a failed save, falls back to the application's display
    // name.
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    box.setTextFormat(Qt::PlainText);
    // CR LF ends a line in the suite's texts; the label breaks lines at LF alone.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default:
        // Reached for Cancel and for a box closed without Yes, No or Ok. The result then follows
        // the button set: YesNo gives No, Ok gives Ok and YesNoCancel gives Cancel, so the caller
        // gets an answer that its box offered.
        return buttons == Buttons::YesNo ? Answer::No
             : buttons == Buttons::Ok    ? Answer::Ok
                                         : Answer::Cancel;
    }
}
