#pragma once

#include <QDialog>
#include <QSize>

class Builders;
class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;

/**
 * The image tool: measures a chosen picture and inserts its img tag. Its buttons only hide
 * it, so path, size and alt text last for the run.
 */
class frmDurAviriTool : public QDialog
{
    Q_OBJECT

public:
    /** Builders owns this window and gets its result; the picture is chosen through
     *  dialogs. */
    frmDurAviriTool(Builders &builders, Dialogs &dialogs);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Picture1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text5 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    /** The size of the picture last loaded (the invisible image holder); empty at first. */
    QSize holderSize() const { return m_holder; }

protected:
    /** Escape is the Close button. */
    void reject() override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    Builders &m_builders;
    Dialogs &m_dialogs;
    QSize m_holder{0, 0};
};
