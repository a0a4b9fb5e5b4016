#include "clipboardcommands.h"

#include "common/textfield.h"
#include "tags/inserttag.h"

#include <QClipboard>
#include <QGuiApplication>

ClipboardCommands::ClipboardCommands(TextField &field, std::function<void()> afterPaste,
                                     QObject *parent)
    : QObject(parent), m_field(&field), m_afterPaste(std::move(afterPaste))
{}

void ClipboardCommands::CopySelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QString selected = m_field->SelText();
    // Nothing selected: the clipboard stays empty.
    if (!selected.isEmpty())
        clipboard->setText(selected);
}

void ClipboardCommands::CutSelection()
{
    CopySelection();
    m_field->SetSelText(QString());
}

void ClipboardCommands::PasteText()
{
    // Only the plain text of what the clipboard offers ("" when it has none).
    // Its line breaks become the document's own.
    const QString text = pastedTextForField(*m_field, QGuiApplication::clipboard()->text());
    m_field->SetSelText(text);
    if (m_afterPaste)
        m_afterPaste();
}
