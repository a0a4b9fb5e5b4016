#pragma once

#include "mdlruzedazerar.h"

#include <QDialog>
#include <QList>

class Builders;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/**
 * The table tool: rows, columns and the optional table attributes make an empty table
 * that replaces the selection. Every opening starts from the initial contents: Insert,
 * Close and the close box discard the window.
 */
class frmRuzedAzerar : public QDialog
{
    Q_OBJECT

public:
    /** Builders owns this window and gets its result. */
    explicit frmRuzedAzerar(Builders &builders);

    /** The attribute boxes and their values as the generator reads them. */
    ruzedazerar::TableOptions options() const;
    /** The value field of an attribute's row. */
    QWidget *attributeField(int attribute) const;
    QString attributeValue(int attribute) const;
    QCheckBox *attributeBox(int attribute) const;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QList<QLabel *> Label4; // indexes 0 to 9: the framed row descriptions
    QLabel *Label5 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QCheckBox *chkAlign = nullptr;
    QComboBox *cmbAlign = nullptr;
    QCheckBox *chkValign = nullptr;
    QComboBox *cmbValign = nullptr;
    QCheckBox *chkBorder = nullptr;
    QLineEdit *txtBorder = nullptr;
    QCheckBox *chkCellpadding = nullptr;
    QLineEdit *txtCellpadding = nullptr;
    QCheckBox *chkCellspacing = nullptr;
    QLineEdit *txtCellspacing = nullptr;
    QCheckBox *chkHeight = nullptr;
    QLineEdit *txtHeight = nullptr;
    QCheckBox *chkWidth = nullptr;
    QLineEdit *txtWidth = nullptr;
    QCheckBox *chkBGColor = nullptr;
    QLineEdit *txtBGColor = nullptr;
    QCheckBox *chkNbsp = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

protected:
    /** Escape is the Close button. */
    void reject() override;
    /** The close box discards the window, like Close. */
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    Builders &m_builders;
};
