#pragma once

#include "common/busywork.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TextField;

/**
 * Find and Replace: modeless, on top of every window, with its own search text and
 * position. Its Close button hides it; the title bar's close box unloads it (the window
 * is deleted, so the next show starts afresh). No button is pressed by Enter or Esc.
 */
class frmFindReplace : public QWidget
{
    Q_OBJECT

public:
    /** A child of the main window `window`; searches its text field (which the main
     *  window owns). */
    frmFindReplace(QWidget &window, TextField &field);
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field) { m_field = &field; }

    QLabel *lblFindWhat = nullptr;
    QLineEdit *txtFindWhat = nullptr;
    QLabel *lblReplace = nullptr;
    QLineEdit *txtReplace = nullptr;
    QPushButton *cmdFindNext = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdReplaceAll = nullptr;
    QPushButton *cmdClose = nullptr;

    /** Start and length of the selection of txtMain right after the last Find Next. */
    qsizetype nachalo_videleniya_a = 0;
    qsizetype dlina_videlenya_a = 0;

    /** How often a long Replace All lets the windows repaint, and when it shows its progress
     *  (tests let them repaint at every step). */
    BusyWork::Timing busyTiming;

private:
    void onFindNext();
    void onReplace();
    void onReplaceAll();
    bool hitsInOneHalf(const QString &what) const;
    void replaceAllInPlace(BusyWork &busy, const QString &what);

    QWidget &m_window;
    TextField *m_field;
};
