#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TextField;

namespace advancedsearch {
class Searcher;
}

/**
 * Advanced Find & Replace: a modeless window with the search options the designed Find
 * windows lack (letter case, whole words, regular expressions, wrap-around, direction,
 * the selection only). It reports in its own status line ("12 replaced", "not found", a
 * pattern's error) and never with a message box. Replace All is one whole-text write.
 * Close and Esc hide it; it keeps its texts and options.
 */
class frmAdvancedFind : public QDialog
{
    Q_OBJECT

public:
    /** A child of the main window `window`; searches its text field (which the main
     *  window owns). */
    frmAdvancedFind(QWidget &window, TextField &field);
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field) { m_field = &field; }
    ~frmAdvancedFind() override;

    QLineEdit *txtFindWhat = nullptr;
    QLineEdit *txtReplaceWith = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QCheckBox *chkWholeWord = nullptr;
    QCheckBox *chkRegex = nullptr;
    QCheckBox *chkWrapAround = nullptr;
    QCheckBox *chkInSelection = nullptr;
    QRadioButton *optDown = nullptr;
    QRadioButton *optUp = nullptr;
    QPushButton *cmdFindNext = nullptr;
    QPushButton *cmdFindPrevious = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdReplaceAll = nullptr;
    QPushButton *cmdClose = nullptr;
    QLabel *lblStatus = nullptr;

    /** Places the window over the middle of the main window (done on the first show). */
    void centreOverWindow();

    void FindNext();
    void FindPrevious();
    void Replace();
    void ReplaceAll();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    /** The searcher for the boxes as they stand; nullptr (with the reason shown) when
     *  there is nothing to search for. */
    std::unique_ptr<advancedsearch::Searcher> searcher();
    /** Where to search in text: all of it, or the selection the search was started on. */
    bool searchRange(const QString &text, Range *range);
    void find(bool backwards);
    void select(qsizetype start, qsizetype length);
    void setStatus(const QString &text);

    QWidget &m_window;
    TextField *m_field;
    bool m_placed = false;
    // The selection the last search or replacement made, to tell it from one made by hand.
    qsizetype m_lastStart = -1;
    qsizetype m_lastLength = -1;
    // The stretch "in the selection only" searches, while it lasts.
    bool m_hasScope = false;
    Range m_scope;
};
