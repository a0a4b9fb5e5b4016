#include "clipboardcommands.h"

#include "editor.h"
#include "frmmain.h"
#include "common/textfield.h"
#include "preview/preferences.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

ClipboardCommands::ClipboardCommands(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
    frmMain *main = editor.main();
    auto wire = [this, main](const char *name, void (ClipboardCommands::*command)()) {
        if (QAction *a = main->menuItem(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, command);
    };
    wire("mnuEditCut", &ClipboardCommands::CutSelection);
    wire("mnuEditCopy", &ClipboardCommands::CopySelection);
    wire("mnuEditPaste", &ClipboardCommands::PasteText);
    wire("mnuPopUpTXTMAINCut", &ClipboardCommands::CutSelection);
    wire("mnuPopUpTXTMAINCopy", &ClipboardCommands::CopySelection);
    wire("mnuPopUpTXTMAINPaste", &ClipboardCommands::PasteText);
}

void ClipboardCommands::CopySelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QString selected = m_editor.main()->txtMain->SelText();
    // Nothing selected: the clipboard stays empty.
    if (!selected.isEmpty())
        clipboard->setText(selected);
}

void ClipboardCommands::CutSelection()
{
    CopySelection();
    m_editor.main()->txtMain->SetSelText(QString());
}

void ClipboardCommands::PasteText()
{
    // Only the plain text of what the clipboard offers ("" when it has none).
    const QString text = QGuiApplication::clipboard()->text();
    m_editor.main()->txtMain->SetSelText(text);
    m_editor.preferences()->ApplyColors();
}
