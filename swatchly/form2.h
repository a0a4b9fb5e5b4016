#pragma once

#include "wizardpage.h"

#include <QColor>
#include <QMainWindow>

class Dialogs;
class QLabel;
class QLineEdit;

/** The colour wizard: a live preview of the four page colours, a title, and the page
 *  saved to a file or put on the clipboard. */
class Form2 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form2(Dialogs &dialogs, QWidget *parent = nullptr);

    /** The four colours as the preview holds them. */
    wizardpage::PageColors colors() const;
    QString pageText() const;

signals:
    /** The wizard is leaving (Exit or its close box); the picker shows itself again. */
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Target { Background, Text, Link, Vlink };
    void buildControls();
    void buildMenus();
    void chooseColor(Target target);
    void mnuSave_Click();
    void mnuBuffer_Click();

    Dialogs &m_dialogs;
    QColor m_dialogColor = Qt::black; // this window's colour dialog value, kept after Cancel
    QString m_lastSaveName;           // the name last chosen in the save dialog
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Text1 = nullptr;
};
