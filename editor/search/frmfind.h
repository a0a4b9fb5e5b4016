#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TextField;

/**
 * The Find dialog: modeless, on top of every window, without title-bar buttons. Find
 * searches from the top of the document, Find Next from the end of the last result.
 * Enter runs Find, Esc hides the window; hiding keeps the search text and position.
 */
class frmFind : public QDialog
{
    Q_OBJECT

public:
    /** A child of the main window `window`; searches its text field (which the main
     *  window owns). */
    frmFind(QWidget &window, TextField &field);
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field)
    {
        m_field = &field;
        nachalo_videleniya = dlina_videlenya = 0;
    }

    QLabel *lblFindWhat = nullptr;
    QLineEdit *txtFindWhat = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdFindNext = nullptr;
    QPushButton *cmdClose = nullptr;

    /** Start and length of the selection of txtMain right after the last search. */
    qsizetype nachalo_videleniya = 0;
    qsizetype dlina_videlenya = 0;

private:
    void onFind();
    void onFindNext();
    /** Searches from start, gives the main window the focus and notes the selection. */
    void searchFrom(qsizetype start);

    QWidget &m_window;
    TextField *m_field;
};
