/*
 * Opens the tag-builder windows on demand and turns their fields into markup. Each window sits in
 * a QPointer, which turns null when the window is deleted, so null means not loaded and the next
 * request creates a new one. The font builds pass the Font tool's fields to m_module1 and leave
 * the text there, whereas InsertTable generates its text in m_table and writes it straight into
 * the current text field.
 */
#include "builders.h"

#include "frmdidavevavutool.h"
#include "frmduraviritool.h"
#include "frmfonttool.h"
#include "frmruzedazerar.h"
#include "common/dialogs.h"
#include "common/textfield.h"
#include "tags/inserttag.h"

#include <QComboBox>
#include <QLineEdit>

Builders::Builders(Dialogs &dialogs, QWidget *window, TextField &field,
                   std::function<void()> startColorPicker, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_window(window), m_field(&field),
      m_startColorPicker(std::move(startColorPicker))
{}

// Deletes the windows in the body, while the members they reach through their Builders reference
// still exist. A window already gone reads as null, and deleting null does nothing.
Builders::~Builders()
{
    delete m_fontTool.data();
    delete m_enterObject.data();
    delete m_durAviri.data();
    delete m_didaVevavu.data();
    delete m_ruzedAzerar.data();
}

void Builders::openTool(Tool tool)
{
    // Each Tool value must set this in its case; a new value without one would reach show() with a
    // null pointer.
    QWidget *window = nullptr;
    switch (tool) {
    case Tool::Font:
        // A tool that was only hidden is still loaded, so it comes back with its fields as they
        // were left.
        if (!m_fontTool)
            m_fontTool = new frmFontTool(*this, m_dialogs);
        window = m_fontTool;
        break;
    case Tool::DurAviri:
        if (!m_durAviri)
            m_durAviri = new frmDurAviriTool(*this, m_dialogs);
        window = m_durAviri;
        break;
    case Tool::DidaVevavu:
        if (!m_didaVevavu)
            m_didaVevavu = new frmDidaVevavuTool(*this);
        window = m_didaVevavu;
        break;
    case Tool::RuzedAzerar:
        if (!m_ruzedAzerar)
            m_ruzedAzerar = new frmRuzedAzerar(*this);
        window = m_ruzedAzerar;
        break;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

frmFontTool *Builders::fontTool() const
{
    // The cast relies on openTool being the one place that sets m_fontTool; a null pointer stays
    // null.
    return static_cast<frmFontTool *>(m_fontTool.data());
}

frmDurAviriTool *Builders::durAviriTool() const
{
    return static_cast<frmDurAviriTool *>(m_durAviri.data());
}

frmDidaVevavuTool *Builders::didaVevavuTool() const
{
    return static_cast<frmDidaVevavuTool *>(m_didaVevavu.data());
}

frmRuzedAzerar *Builders::ruzedAzerar() const
{
    return static_cast<frmRuzedAzerar *>(m_ruzedAzerar.data());
}

bool Builders::fontToolEnterObjectLoaded() const
{
    return !m_enterObject.isNull();
}

frmFontToolEnterObject *Builders::fontToolEnterObject()
{
    if (!m_enterObject)
        m_enterObject = new frmFontToolEnterObject(*this);
    return static_cast<frmFontToolEnterObject *>(m_enterObject.data());
}

void Builders::BuildFontTag()
{
    m_module1.BuildFontTag(fontTool() ? fontTool()->fields() : fontmodule::FontFields());
}

void Builders::BuildFontStyle()
{
    // This loads the prompt if need be, so the selector may be just what a new prompt's combo box
    // shows.
    const QString object = fontToolEnterObject()->txtObject->currentText();
    m_module1.BuildFontStyle(object, fontTool() ? fontTool()->fields() : fontmodule::FontFields());
}

void Builders::WrapFontTag(const QString &open, const QString &close)
{
    m_module1.WrapFontTag(open, close);
}

void Builders::CloseFontTool()
{
    // Only the tag text is emptied; font_style_text keeps its last build.
    m_module1.font_tag_text.clear();
    if (m_fontTool)
        m_fontTool->close();
}

bool Builders::InsertTable()
{
    frmRuzedAzerar *form = ruzedAzerar();
    // Without a loaded table tool there are no fields to read, so it fails without a message.
    if (!form)
        return false;
    const QLocale locale;
    int rows = 0;
    int cols = 0;
    const auto rowsRead = ruzedazerar::readCount(form->Text1->text(), locale, &rows);
    const auto colsRead = ruzedazerar::readCount(form->Text2->text(), locale, &cols);
    if (rowsRead != ruzedazerar::CountResult::Ok || colsRead != ruzedazerar::CountResult::Ok) {
        m_dialogs.message(form, ruzedazerar::countMessage(), QStringLiteral("Tagloom"),
                          Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        // If both counts are bad, the rows field gets the focus first. Selecting its text lets the
        // next typing replace it.
        QLineEdit *field = rowsRead != ruzedazerar::CountResult::Ok ? form->Text1 : form->Text2;
        field->setFocus();
        field->selectAll();
        return false;
    }
    m_table.generate(form->options(), rows, cols);
    InsertTag(*m_field, m_table.table_text);
    m_table.table_text.clear();
    return true;
}

// The window is activated only when visible, but the text field is given the focus in either case.
void Builders::focusMainText()
{
    if (m_window && m_window->isVisible())
        m_window->activateWindow();
    m_field->SetFocus();
}

void Builders::startColorPicker()
{
    // Calling an empty std::function would throw, so without a starter nothing happens.
    if (m_startColorPicker)
        m_startColorPicker();
}
