#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

/** Every modal question of the suite goes through this interface, so tests can script it. */
class Dialogs
{
public:
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Answer { Ok, Yes, No, Cancel };

    struct FileRequest {
        QString title;
        QStringList filters; // Qt name filters, e.g. "HTML files (*.htm *.html)"; empty: none
        QString startName;   // proposed file name or full path
        QString startDir;
        bool fileMustExist = false;
        bool pathMustExist = false;
        bool confirmOverwrite = false; // save dialogs: ask before replacing
        bool hideReadOnly = false;
    };

    struct ColorResult {
        bool accepted = false;
        QColor color; // the dialog's value, also after Cancel
    };

    virtual ~Dialogs() = default;

    /** A message box; an empty title shows the program's own name. */
    virtual Answer message(QWidget *parent, const QString &text, const QString &title = QString(),
                           Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;
    /** message() whose default button (the one Enter presses) is defaultAnswer, one of the
     *  box's buttons. Escape still gives the safest answer, as in message(). */
    virtual Answer messageWithDefault(QWidget *parent, const QString &text, const QString &title,
                                      Buttons buttons, Icon icon, Answer defaultAnswer)
    {
        Q_UNUSED(defaultAnswer);
        return message(parent, text, title, buttons, icon);
    }
    /** The chosen path, or an empty string for Cancel. */
    virtual QString openFile(QWidget *parent, const FileRequest &request) = 0;
    virtual QString saveFile(QWidget *parent, const FileRequest &request) = 0;
    virtual ColorResult chooseColor(QWidget *parent, const QColor &initial, bool fullOpen) = 0;
};

/** The real dialogs: QMessageBox, QFileDialog, QColorDialog. */
class QtDialogs : public Dialogs
{
public:
    Answer message(QWidget *parent, const QString &text, const QString &title, Buttons buttons,
                   Icon icon) override;
    Answer messageWithDefault(QWidget *parent, const QString &text, const QString &title,
                              Buttons buttons, Icon icon, Answer defaultAnswer) override;
    QString openFile(QWidget *parent, const FileRequest &request) override;
    QString saveFile(QWidget *parent, const FileRequest &request) override;
    ColorResult chooseColor(QWidget *parent, const QColor &initial, bool fullOpen) override;

private:
    Answer showMessage(QWidget *parent, const QString &text, const QString &title, Buttons buttons,
                       Icon icon, const Answer *defaultAnswer);
};
