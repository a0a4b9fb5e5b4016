#pragma once

#include "fontmodule.h"

#include <QDialog>

class Builders;
class Dialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/**
 * The Font tool: font name, tooltip, colours, size, bold and italic become a font tag pair
 * or a stylesheet block. Closed (and so discarded) by its buttons and its close box; the
 * two result texts live in the Builders' FontModule.
 */
class frmFontTool : public QDialog
{
    Q_OBJECT

public:
    /** Builders owns this window and keeps its results; its messages go through dialogs. */
    frmFontTool(Builders &builders, Dialogs &dialogs);

    /** The fields as the builds read them (the combo's current text, the tooltip with
     *  CR LF breaks). */
    fontmodule::FontFields fields() const;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;

protected:
    /** Escape is the Close button. */
    void reject() override;
    /** The close box discards the window without emptying the tag text. */
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Text1_Change();
    void rebuild();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void testRudeWord(const QString &text);

    Builders &m_builders;
    Dialogs &m_dialogs;
    QString m_lastTooltip;
};

/** The selector prompt of the Font tool's stylesheet insertion; only hidden after use, so
 *  its text lasts for the run. Left only through OK. */
class frmFontToolEnterObject : public QDialog
{
    Q_OBJECT

public:
    /** Builders owns this window and gets its result. */
    explicit frmFontToolEnterObject(Builders &builders);

    /** Where the prompt opens: 1830,1680 twips from the screen's top left corner. Set
     *  once, when the prompt is loaded; a place the user moved it to is kept. */
    void placeAtStoredPosition();

    QLabel *Label1 = nullptr;
    QComboBox *txtObject = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    /** There is no cancel: Escape does nothing. */
    void reject() override {}
    /** Only the program's own shutdown closes the prompt. */
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();

    Builders &m_builders;
};
