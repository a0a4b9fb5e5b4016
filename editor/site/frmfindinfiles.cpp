/*
 * Collects a search from a window's boxes, runs it through the engine and hands the outcome to the
 * results pane. Find() and Replace() share run() and differ in m_forReplace: a find passes each
 * batch on as it comes, while a replace gathers the batches and turns them into a plan once the
 * search has finished. Files are changed only later, when ReplaceTicked() applies the plan the
 * pane holds by then. The pane is asked for anew at each use and may be null, in which case the
 * search still runs and reports in the status line.
 */
#include "frmfindinfiles.h"

#include "siteresultspane.h"
#include "common/dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Qt::Window makes this a window of its own although it has a parent, which still owns it.
frmFindInFiles::frmFindInFiles(Dialogs &dialogs, std::function<SiteResultsPane *()> results,
                               QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_resultsPane(std::move(results))
{
    setObjectName(QStringLiteral("frmFindInFiles"));
    setWindowTitle(tr("Find in Files"));
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    const auto check = [this](const char *name, const QString &caption, bool on) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        return c;
    };
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    txtFind = edit("txtFind");
    txtReplace = edit("txtReplace");
    txtFolder = edit("txtFolder");
    txtFilter = edit("txtFilter");
    txtFilter->setPlaceholderText(QStringLiteral("*.html *.htm *.css !*.min.css"));
    cmdBrowse = button("cmdBrowse", QStringLiteral("..."));
    chkMatchCase = check("chkMatchCase", tr("Match case"), false);
    chkWholeWord = check("chkWholeWord", tr("Whole words only"), false);
    chkRegex = check("chkRegex", tr("Regular expression"), false);
    // This box and the next start out like the defaults of Request: sub-folders on, hidden names
    // off.
    chkSubFolders = check("chkSubFolders", tr("In all sub-folders"), true);
    chkHidden = check("chkHidden", tr("Hidden files and folders"), false);
    cmdFind = button("cmdFind", tr("Find"));
    cmdReplace = button("cmdReplace", tr("Replace..."));
    cmdStop = button("cmdStop", tr("Stop"));
    // Stop is enabled only during a run: run() swaps the three buttons, and the finished handler
    // swaps them back.
    cmdStop->setEnabled(false);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    auto *form = new QFormLayout;
    form->addRow(tr("Find what:"), txtFind);
    form->addRow(tr("Replace with:"), txtReplace);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(txtFolder, 1);
    folderRow->addWidget(cmdBrowse);
    form->addRow(tr("Folder:"), folderRow);
    form->addRow(tr("Files:"), txtFilter);
    auto *options = new QHBoxLayout;
    for (QCheckBox *c : {chkMatchCase, chkWholeWord, chkRegex})
        options->addWidget(c);
    auto *where = new QHBoxLayout;
    where->addWidget(chkSubFolders);
    where->addWidget(chkHidden);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    for (QPushButton *b : {cmdFind, cmdReplace, cmdStop})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addLayout(where);
    layout->addLayout(buttons);

    connect(txtFind, &QLineEdit::returnPressed, this, &frmFindInFiles::Find);
    connect(txtFilter, &QLineEdit::returnPressed, this, &frmFindInFiles::Find);
    connect(txtFolder, &QLineEdit::returnPressed, this, &frmFindInFiles::Find);
    connect(cmdFind, &QPushButton::clicked, this, &frmFindInFiles::Find);
    connect(cmdReplace, &QPushButton::clicked, this, &frmFindInFiles::Replace);
    connect(cmdStop, &QPushButton::clicked, this, &frmFindInFiles::Stop);
    // m_chooseFolder, when set, takes the place of the system's dialog. An empty answer means
    // Cancel and keeps the folder in the box.
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString start = txtFolder->text();
        const QString chosen = m_chooseFolder
                                 ? m_chooseFolder(this, start)
                                 : QFileDialog::getExistingDirectory(this, tr("Folder"), start);
        if (!chosen.isEmpty())
            txtFolder->setText(QDir::toNativeSeparators(chosen));
    });
    connect(&m_engine, &FindInFiles::filesFound, this,
            [this](const QList<findinfiles::FileHits> &batch) {
                // Kept for both kinds of run, but only makePlan() reads it. In a replace the pane
                // gets nothing yet, since the plan is built from all hits together.
                m_results << batch;
                if (!m_forReplace)
                    if (SiteResultsPane *pane = m_resultsPane())
                        pane->addFiles(batch);
            });
    // Comes after the last batch, so m_results is complete here.
    connect(&m_engine, &FindInFiles::finished, this, [this](const findinfiles::Summary &summary) {
        cmdStop->setEnabled(false);
        cmdFind->setEnabled(true);
        cmdReplace->setEnabled(true);
        SiteResultsPane *pane = m_resultsPane();
        // A stopped replace makes no plan, as it would cover just the files reached so far; the
        // pane is told of the end as after a find. Reaching the hit limit is not tested here.
        if (m_forReplace && pane && !summary.cancelled) {
            // The request comes from the engine, not from the boxes, which may have been edited
            // during the run: the hits belong to the text searched for. The replacement is read
            // only now, so a change made to it meanwhile counts.
            const findinfiles::Request r = m_engine.request();
            pane->showPlan(replaceinfiles::makePlan(m_results, r.what, txtReplace->text(),
                                                    r.options),
                           r.folder);
        } else if (pane) {
            pane->finishSearch(summary);
        }
        QString status = summary.cancelled
                           ? tr("Stopped")
                           : tr("%1 hits in %2 files").arg(summary.hits).arg(summary.filesWithHits);
        // With a limit of 100 the line could read "100 hits in 7 files (the first 100 only)".
        if (summary.limitReached)
            status += tr(" (the first %1 only)").arg(summary.hits);
        setStatus(status);
        // Sent last, when the buttons and the pane are already up to date for whoever listens.
        emit searchFinished(summary);
    });
}

frmFindInFiles::~frmFindInFiles() = default;

void frmFindInFiles::openWindow(const QString &folder)
{
    // A folder in an open window is kept, as the user may have typed it; an empty box or a hidden
    // window takes the new one. The test has to come before show(), after which the window would
    // count as visible.
    if (!folder.isEmpty() && (txtFolder->text().isEmpty() || !isVisible()))
        txtFolder->setText(QDir::toNativeSeparators(folder));
    show();
    // For a window that is already open but behind others, where show() changes nothing.
    raise();
    activateWindow();
    txtFind->setFocus();
    // Typing then replaces the last search text at once.
    txtFind->selectAll();
}

// Fields without a box keep the defaults of Request, among them the limits on file size and hits.
findinfiles::Request frmFindInFiles::request() const
{
    findinfiles::Request r;
    r.folder = QDir::fromNativeSeparators(txtFolder->text().trimmed());
    // Not trimmed, unlike the folder: spaces around the text are part of the search.
    r.what = txtFind->text();
    r.options.matchCase = chkMatchCase->isChecked();
    r.options.wholeWord = chkWholeWord->isChecked();
    r.options.regex = chkRegex->isChecked();
    r.filter = txtFilter->text();
    r.subFolders = chkSubFolders->isChecked();
    r.hidden = chkHidden->isChecked();
    return r;
}

void frmFindInFiles::setStatus(const QString &text)
{
    lblStatus->setText(text);
}

// Return in one of the boxes gets here even while the Find button is disabled. start() then
// cancels the earlier run and drops its late results, and clearing m_results removes the batches
// it had already delivered.
void frmFindInFiles::run(bool forReplace)
{
    // Set before the start because the handlers of both engine signals read it.
    m_forReplace = forReplace;
    m_results.clear();
    const findinfiles::Request r = request();
    // A refused start sends no finished signal, so the buttons must not be switched: nothing would
    // switch them back.
    if (!m_engine.start(r)) {
        setStatus(m_engine.summary().error);
        return;
    }
    if (SiteResultsPane *pane = m_resultsPane())
        pane->startSearch(r.folder, r.what);
    cmdStop->setEnabled(true);
    cmdFind->setEnabled(false);
    cmdReplace->setEnabled(false);
    setStatus(tr("Searching..."));
}

void frmFindInFiles::Find()
{
    run(false);
}

// Searches and leads to a plan; no file is changed before ReplaceTicked().
void frmFindInFiles::Replace()
{
    run(true);
}

// Leaves the buttons alone, because finished also comes after cancel() and resets them.
void frmFindInFiles::Stop()
{
    m_engine.cancel();
}

void frmFindInFiles::ReplaceTicked()
{
    SiteResultsPane *pane = m_resultsPane();
    // Plain search results cannot be applied, only a plan.
    if (!pane || !pane->showsPlan())
        return;
    // A copy, so the counts in the question and the plan applied after it are the same, whatever
    // happens in the pane meanwhile.
    const replaceinfiles::Plan plan = pane->plan();
    const qsizetype hits = plan.tickedHits();
    if (hits == 0) {
        m_dialogs.message(this, tr("Nothing is ticked to replace."));
        return;
    }
    const QString question = tr("Replace %1 occurrence(s) of \"%2\" with \"%3\" in %4 file(s)?")
                                 .arg(hits)
                                 .arg(plan.what, plan.with)
                                 .arg(plan.tickedFiles());
    if (m_dialogs.message(this, question, QString(), Dialogs::Buttons::YesNo,
                          Dialogs::Icon::Question)
        != Dialogs::Answer::Yes)
        return;
    const replaceinfiles::Summary summary = replaceinfiles::apply(plan, m_openField);
    // A single entry in leftAlone is enough to turn the report into a warning.
    m_dialogs.message(this, summary.text(), QString(), Dialogs::Buttons::Ok,
                      summary.leftAlone.isEmpty() ? Dialogs::Icon::Information
                                                  : Dialogs::Icon::Warning);
    setStatus(tr("%1 replaced").arg(summary.replaced));
    emit replaced(summary);
}

// Escape first stops a search that is running; with none running it closes the window. The base
// class gets the other keys.
void frmFindInFiles::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_engine.isRunning())
            m_engine.cancel();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}
