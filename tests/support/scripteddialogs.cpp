/*
 * Each call appends its record to asked before taking the oldest queued reply, so cancelled
 * dialogs count too. Open and save requests draw on one queue, which must be filled in the order
 * the dialogs appear.
 */
#include "scripteddialogs.h"

Dialogs::Answer ScriptedDialogs::message(QWidget *, const QString &text, const QString &title,
                                         Buttons buttons, Icon icon)
{
    Asked a{Kind::Message, text, title, buttons, icon, {}, {}, false};
    asked << a;
    // Runs before the queue is checked, so the callback can still queue the answer to this very
    // message.
    if (onMessage)
        onMessage(text);
    if (!answers.isEmpty())
        return answers.dequeue();
    // What Escape answers in the real box.
    return buttons == Buttons::Ok    ? Answer::Ok
         : buttons == Buttons::YesNo ? Answer::No
                                     : Answer::Cancel;
}

Dialogs::Answer ScriptedDialogs::messageWithDefault(QWidget *parent, const QString &text,
                                                    const QString &title, Buttons buttons,
                                                    Icon icon, Answer defaultAnswer)
{
    // The default button does not affect the reply: with nothing queued, Yes/No gives No even if
    // the default is Yes.
    const Answer a = message(parent, text, title, buttons, icon);
    // message() has just appended this record, so last() is the right one provided onMessage opens
    // no dialog itself.
    asked.last().hasDefault = true;
    asked.last().defaultAnswer = defaultAnswer;
    return a;
}

QString ScriptedDialogs::openFile(QWidget *, const FileRequest &request)
{
    Asked a{Kind::OpenFile, request.title, QString(), Buttons::Ok, Icon::None, request, {}, false};
    asked << a;
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedDialogs::saveFile(QWidget *, const FileRequest &request)
{
    Asked a{Kind::SaveFile, request.title, QString(), Buttons::Ok, Icon::None, request, {}, false};
    asked << a;
    return files.isEmpty() ? QString() : files.dequeue();
}

Dialogs::ColorResult ScriptedDialogs::chooseColor(QWidget *, const QColor &initial, bool fullOpen)
{
    Asked a{Kind::Color, QString(), QString(), Buttons::Ok, Icon::None, {}, initial, fullOpen};
    asked << a;
    if (!colors.isEmpty())
        return colors.dequeue();
    return ColorResult{false, initial};
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    // The kind test is needed because file dialogs keep their title in text.
    for (const Asked &a : asked)
        if (a.kind == Kind::Message)
            out << a.text;
    return out;
}

int ScriptedDialogs::count(Kind kind) const
{
    int n = 0;
    // The comparison adds 1 or 0: Message, Color, Message gives 2 for Message.
    for (const Asked &a : asked)
        n += a.kind == kind;
    return n;
}
