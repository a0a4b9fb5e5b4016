/*
 * Puts up Qt's modal dialogs and turns their outcome into the plain values of the Dialogs
 * interface. Both message calls meet in showMessage() and differ in whether they name a default
 * button; both file calls meet in runFileDialog(), told apart by its save flag. Each dialog lives
 * on the stack and blocks in exec(), so nothing is kept between calls.
 */
#include "dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
QString titleOrAppName(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

QString runFileDialog(QWidget *parent, const Dialogs::FileRequest &r, bool save)
{
    QFileDialog dialog(parent, r.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // fileMustExist counts when opening; a save dialog has to accept a name that does not exist
    // yet.
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : (r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    if (!r.filters.isEmpty())
        dialog.setNameFilters(r.filters);
    // Qt asks before replacing a file unless told not to, so the option is set when the request
    // did not ask for that question.
    QFileDialog::Options options;
    if (save && !r.confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    dialog.setOptions(options);
    QString dir = r.startDir;
    // startDir wins over the folder in startName. With startDir empty, "/home/u/a.htm" opens
    // /home/u with a.htm selected; a relative "sub/a.htm" gives its bare name and leaves the
    // folder to Qt.
    if (!r.startName.isEmpty()) {
        const QFileInfo info(r.startName);
        if (dir.isEmpty() && info.isAbsolute())
            dir = info.absolutePath();
    }
    if (!dir.isEmpty())
        dialog.setDirectory(dir);
    // Selected after the folder is set, and without its path, so that startName cannot lead the
    // dialog away from the folder chosen above.
    if (!r.startName.isEmpty())
        dialog.selectFile(QFileInfo(r.startName).fileName());
    // The second test keeps constFirst() from running on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

Dialogs::Answer QtDialogs::message(QWidget *parent, const QString &text, const QString &title,
                                   Buttons buttons, Icon icon)
{
    return showMessage(parent, text, title, buttons, icon, nullptr);
}

Dialogs::Answer QtDialogs::messageWithDefault(QWidget *parent, const QString &text,
                                              const QString &title, Buttons buttons, Icon icon,
                                              Answer defaultAnswer)
{
    return showMessage(parent, text, title, buttons, icon, &defaultAnswer);
}

namespace {
QMessageBox::StandardButton standardButton(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Ok:
        return QMessageBox::Ok;
    case Dialogs::Answer::Yes:
        return QMessageBox::Yes;
    case Dialogs::Answer::No:
        return QMessageBox::No;
    case Dialogs::Answer::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}
} // namespace

// A null defaultAnswer leaves the choice of default button to Qt. The pointer is read during this
// call alone, so messageWithDefault() may pass the address of its own parameter.
Dialogs::Answer QtDialogs::showMessage(QWidget *parent, const QString &text, const QString &title,
                                       Buttons buttons, Icon icon, const Answer *defaultAnswer)
{
    QMessageBox box(parent);
    // The callers give their texts in the interface's language, through tr().
    box.setWindowTitle(titleOrAppName(title));
    // Messages quote document text such as "<pre>": never read it as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // This has to follow setStandardButtons(): Qt looks the default up among the buttons the box
    // already has.
    if (defaultAnswer)
        box.setDefaultButton(standardButton(*defaultAnswer));
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    // A click on Cancel has no case of its own: it reaches the default branch, where a box with
    // Yes, No and Cancel gives Answer::Cancel.
    switch (clicked) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Escape or the close box: the safest answer the box offers.
        return buttons == Buttons::YesNo ? Answer::No
             : buttons == Buttons::Ok    ? Answer::Ok
                                         : Answer::Cancel;
    }
}

QString QtDialogs::openFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, false);
}

QString QtDialogs::saveFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, true);
}

Dialogs::ColorResult QtDialogs::chooseColor(QWidget *parent, const QColor &initial, bool fullOpen)
{
    QColorDialog dialog(initial, parent);
    Q_UNUSED(fullOpen); // Qt's colour dialog always shows its custom-colour part.
    ColorResult r;
    r.accepted = dialog.exec() == QDialog::Accepted;
    // After Cancel the caller gets its own initial colour back, not one tried out in the dialog.
    r.color = r.accepted ? dialog.selectedColor() : initial;
    return r;
}
