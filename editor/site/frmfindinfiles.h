#pragma once

#include "findinfiles.h"
#include "replaceinfiles.h"

#include <QWidget>

#include <functional>

class Dialogs;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SiteResultsPane;

/**
 * The Find in Files window: what to find (and to replace with), the folder, the file
 * patterns and the options of Advanced Find & Replace. Enter in the search box runs the
 * search; its hits stream into the results pane. "Replace..." searches and shows the plan
 * there; nothing is written before its "Replace Ticked..." and a Yes to the question.
 */
class frmFindInFiles : public QWidget
{
    Q_OBJECT

public:
    /** results gives the pane to fill (made and shown on first use). */
    frmFindInFiles(Dialogs &dialogs, std::function<SiteResultsPane *()> results,
                   QWidget *parent = nullptr);
    ~frmFindInFiles() override;

    /** Shows the window with the search box focused; folder is the default when the box of
     *  the folder is empty or a new default is given. */
    void openWindow(const QString &folder);
    void setOpenField(replaceinfiles::OpenField openField) { m_openField = std::move(openField); }
    /** Replaces the folder chooser (tests): gets the start folder, returns the choice or "". */
    void setChooseFolder(std::function<QString(QWidget *, const QString &)> choose)
    {
        m_chooseFolder = std::move(choose);
    }

    findinfiles::Request request() const;
    FindInFiles &engine() { return m_engine; }
    /** The results of the last search (all batches so far). */
    const QList<findinfiles::FileHits> &results() const { return m_results; }

    void Find();
    void Replace();
    void Stop();
    /** The question, the writing and the summary for the plan the pane shows. */
    void ReplaceTicked();

signals:
    void searchFinished(const findinfiles::Summary &summary);
    /** After ReplaceTicked wrote (or was turned down): the summary shown. */
    void replaced(const replaceinfiles::Summary &summary);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void run(bool forReplace);
    void setStatus(const QString &text);

    Dialogs &m_dialogs;
    std::function<SiteResultsPane *()> m_resultsPane;
    replaceinfiles::OpenField m_openField;
    std::function<QString(QWidget *, const QString &)> m_chooseFolder;
    FindInFiles m_engine;
    QList<findinfiles::FileHits> m_results;
    bool m_forReplace = false;

    QLineEdit *txtFind;
    QLineEdit *txtReplace;
    QLineEdit *txtFolder;
    QPushButton *cmdBrowse;
    QLineEdit *txtFilter;
    QCheckBox *chkMatchCase;
    QCheckBox *chkWholeWord;
    QCheckBox *chkRegex;
    QCheckBox *chkSubFolders;
    QCheckBox *chkHidden;
    QPushButton *cmdFind;
    QPushButton *cmdReplace;
    QPushButton *cmdStop;
    QLabel *lblStatus;
};
