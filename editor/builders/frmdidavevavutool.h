#pragma once

#include <QDialog>

class Builders;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/**
 * The meta tool: attribute kind, its value and the content value make one meta tag, shown
 * live in an editable result box whose text is inserted. Only hidden after use, so its
 * fields last for the run.
 */
class frmDidaVevavuTool : public QDialog
{
    Q_OBJECT

public:
    /** Builders owns this window and gets its result. */
    explicit frmDidaVevavuTool(Builders &builders);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Picture1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QPlainTextEdit *Text4 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

protected:
    /** Escape is the Close button. */
    void reject() override;

private:
    void rebuild();
    void Command1_Click();
    void Command2_Click();

    Builders &m_builders;
};
