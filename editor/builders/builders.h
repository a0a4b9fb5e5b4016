#pragma once

#include "fontmodule.h"
#include "mdlruzedazerar.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class Dialogs;
class TextField;
class frmDidaVevavuTool;
class frmDurAviriTool;
class frmFontTool;
class frmFontToolEnterObject;
class frmRuzedAzerar;

/**
 * The four tag-builder dialogs: opens them (from the Tools menu and from the tag
 * toolbar), and holds what outlives their windows: the Font tool's two result texts and
 * the table text. Each window is created on first use; the Font tool and the table tool
 * are discarded when closed, the image and meta tools and the selector prompt only hide.
 * This object owns the windows (top-level windows of their own); they put their results
 * into the main window's text field, which the main window owns, as `window` does.
 */
class Builders : public QObject
{
    Q_OBJECT

public:
    enum class Tool { Font, DurAviri, DidaVevavu, RuzedAzerar };

    /** window: the main window, made active again when a tool is done; field: txtMain;
     *  startColorPicker: the tools' buttons that start the colour picker. */
    Builders(Dialogs &dialogs, QWidget *window, TextField &field,
             std::function<void()> startColorPicker, QObject *parent);
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field) { m_field = &field; }
    ~Builders() override;

    /** Shows the tool modeless, creating it first when it is not loaded, and gives it the
     *  focus. */
    void openTool(Tool tool);

    /** The loaded windows, or nullptr. */
    frmFontTool *fontTool() const;
    frmDurAviriTool *durAviriTool() const;
    frmDidaVevavuTool *didaVevavuTool() const;
    frmRuzedAzerar *ruzedAzerar() const;
    /** The selector prompt; reading it loads it, hidden. */
    frmFontToolEnterObject *fontToolEnterObject();
    bool fontToolEnterObjectLoaded() const;

    // The Font tool's procedures. The builds read the Font tool's fields, or the fields a
    // fresh Font tool would have when it is not loaded.
    FontModule &module1() { return m_module1; }
    void BuildFontTag();
    void BuildFontStyle();
    void WrapFontTag(const QString &open, const QString &close);
    /** Empties the tag text and discards the Font tool. */
    void CloseFontTool();

    /** Generates the table from the table tool's fields and puts it in place of the
     *  selection. False, with a message, when rows or columns cannot be used. */
    bool InsertTable();
    mdlRuzedAzerar &tableModule() { return m_table; }

    /** Makes the main window active with the keyboard focus in the text field. */
    void focusMainText();

    /** The text field the tools write into (txtMain). */
    TextField &field() const { return *m_field; }
    /** Starts the colour picker, reporting a failure. */
    void startColorPicker();

private:
    Dialogs &m_dialogs;
    QWidget *m_window;
    TextField *m_field;
    std::function<void()> m_startColorPicker;
    FontModule m_module1;
    mdlRuzedAzerar m_table;
    // Held as widgets so that this header needs none of the window classes.
    QPointer<QWidget> m_fontTool;
    QPointer<QWidget> m_enterObject;
    QPointer<QWidget> m_durAviri;
    QPointer<QWidget> m_didaVevavu;
    QPointer<QWidget> m_ruzedAzerar;
};
