#pragma once

#include <QStringList>
#include <QWidget>

class Dialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace stylewright {

struct RuleFields;

/** The font names the system offers for the screen (QFontDatabase, private ones and the
 *  generic aliases left out). */
QStringList screenFontFamilies();

/** families without Qt's generic aliases "Monospace", "Sans Serif" and "Serif", which name
 *  no font of their own but whatever the system maps them to. */
QStringList withoutGenericAliases(const QStringList &families);

/** The one window of Stylewright: selector, six property boxes, the rules text and the
 *  buttons along the foot. */
class Form1 : public QWidget
{
    Q_OBJECT
public:
    /** systemFonts: the font names to list beside the three fixed entries. */
    Form1(Dialogs &dialogs, const QStringList &systemFonts, QWidget *parent = nullptr);

    /** The text area's text, lines ending with CR LF. */
    QString txtMainText() const;
    /** The window's current values, as "Add style" reads them. */
    RuleFields fields() const;

    void Command5_Click(); // Add style
    void Command4_Click(); // Tip
    void Command1_Click(); // Save
    void Command3_Click(); // Copy
    void Command2_Click(); // Exit

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load(const QStringList &systemFonts);
    void fitCheckBoxes();
    void selectTextAreaOffset(qsizetype offset);

    Dialogs &m_dialogs;

    QLabel *Label1;
    QComboBox *Combo1;
    QCheckBox *Check1;
    QComboBox *Combo2;
    QCheckBox *Check2;
    QLineEdit *Text1;
    QComboBox *Combo3;
    QCheckBox *Check3;
    QLineEdit *Text2;
    QCheckBox *Check4;
    QLineEdit *Text3;
    QCheckBox *Check5;
    QComboBox *Combo4;
    QCheckBox *Check6;
    QComboBox *Combo5;
    QPlainTextEdit *txtMain;
    QPushButton *Command5;
    QPushButton *Command4;
    QPushButton *Command1;
    QPushButton *Command3;
    QPushButton *Command2;
};

} // namespace stylewright
