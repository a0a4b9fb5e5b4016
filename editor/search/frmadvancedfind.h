#pragma once

#include "findstate.h"
#include "common/busywork.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
#include "common/textfield.h"

namespace advancedsearch {
class Searcher;
}

/**
 * Advanced Find & Replace: a modeless window with the search options the designed Find
 * windows lack (letter case, whole words, regular expressions, wrap-around, direction,
 * the selection only). It reports in its own status line ("3 of 12", "12 replaced", "not
 * found", a pattern's error) and never with a message box. Find All marks every hit and
 * reports them (foundAll) for a results list. Replace All is one whole-text write, with
 * the field read-only and the progress shown while it runs. Close and Esc hide it; it
 * keeps its texts and options.
 */
class frmAdvancedFind : public QDialog
{
    Q_OBJECT

public:
    /** A child of the main window `window`; searches its text field (which the main
     *  window owns). */
    frmAdvancedFind(QWidget &window, TextField &field);
    ~frmAdvancedFind() override;

    /** One hit of Find All: offsets in the text, the 1-based line and column (in
     *  characters) and the line's text. */
    struct FoundHit {
        qsizetype start = 0;
        qsizetype length = 0;
        int line = 0;
        int column = 0;
        QString lineText;
    };
    /** The Scintilla indicator on the hits of Find All. */
    static constexpr int kFindIndicator = 18;
    /** At most this many hits are reported with their lines (all are counted and marked). */
    static constexpr int kMaxListedHits = 10000;

    /** Searches this field from now on (the active document's); nullptr: none. */
    void setField(TextField *field);
    TextField *field() const { return m_field; }
    const FindState &state() const { return m_state; }

    /** How often a long Replace All lets the windows repaint, and when it shows its
     *  progress (tests let them repaint at every step). */
    BusyWork::Timing busyTiming;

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
    QPushButton *cmdFindAll = nullptr;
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
    /** Marks every hit in the search's range and reports them; returns how many. */
    qsizetype FindAll();
    /** Takes the marks of Find All away. */
    void clearFoundMarks();

signals:
    /** Find All ran: total hits, and the first kMaxListedHits of them. */
    void foundAll(qsizetype total, const QList<frmAdvancedFind::FoundHit> &hits);

protected:
    void showEvent(QShowEvent *event) override;

private:
    using Range = FindState::Range;
    /** The searcher for the boxes as they stand; nullptr (with the reason shown) when
     *  there is nothing to search for. */
    std::unique_ptr<advancedsearch::Searcher> searcher();
    FindState::Selection selection() const;
    /** The field's text, copied once per change of it rather than once per search. */
    const QString &text();
    void find(bool backwards);
    void select(qsizetype start, qsizetype length);
    void setStatus(const QString &text);
    /** "N of M" for a match just selected. */
    QString countOf(const advancedsearch::Searcher &s, advancedsearch::Match m);
    QString searchKey(const Range &range) const;

    QWidget &m_window;
    QPointer<TextField> m_field;
    QMetaObject::Connection m_changed;
    bool m_placed = false;
    FindState m_state;
    QString m_text;
    bool m_textValid = false;
    quint64 m_version = 0; // counts the field's changes
    QString m_statusText;  // what the status line says, kept apart from the label
    bool m_notFound = false;
};
