#pragma once

#include "common/dialogs.h"

#include <QList>
#include <QQueue>

#include <functional>

/** Dialogs for tests: records every question and answers from queues. An empty queue
 *  answers what Escape answers in the real box (Ok, No for Yes/No, Cancel for
 *  Yes/No/Cancel) and Cancel for file and colour dialogs, so a test never blocks. */
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Message, OpenFile, SaveFile, Color };
    struct Asked {
        Kind kind;
        QString text; // message text, or file dialog title
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        FileRequest file; // for file dialogs
        QColor initial;   // for the colour dialog
        bool fullOpen = false;
        bool hasDefault = false;           // asked through messageWithDefault
        Answer defaultAnswer = Answer::Ok; // its default button
    };

    QQueue<Answer> answers;     // for message()
    QQueue<QString> files;      // for openFile()/saveFile(); "" is Cancel
    QQueue<ColorResult> colors; // for chooseColor()
    QList<Asked> asked;
    /** Called with each message's text as it is asked (what the window shows then). */
    std::function<void(const QString &text)> onMessage;

    Answer message(QWidget *parent, const QString &text, const QString &title, Buttons buttons,
                   Icon icon) override;
    Answer messageWithDefault(QWidget *parent, const QString &text, const QString &title,
                              Buttons buttons, Icon icon, Answer defaultAnswer) override;
    QString openFile(QWidget *parent, const FileRequest &request) override;
    QString saveFile(QWidget *parent, const FileRequest &request) override;
    ColorResult chooseColor(QWidget *parent, const QColor &initial, bool fullOpen) override;

    /** The texts of all message boxes shown so far. */
    QStringList messages() const;
    int count(Kind kind) const;
    void clear()
    {
        asked.clear();
        answers.clear();
        files.clear();
        colors.clear();
    }
};
