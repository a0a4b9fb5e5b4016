#pragma once

#include "common/dialogs.h"

/** The real dialogs, with message texts shown as plain text: the Tip names <head> and
 *  <link ...>, which a message box left to guess would take for markup and hide. */
class PlainTextDialogs : public QtDialogs
{
public:
    Answer message(QWidget *parent, const QString &text, const QString &title, Buttons buttons,
                   Icon icon) override;
};
