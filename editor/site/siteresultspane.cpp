/*
 * Shows results as a two-level tree, file rows with hit rows under them, and turns a click or
 * Enter on a hit into the jump signal. A search streams in: startSearch empties the tree, addFiles
 * queues batches, fillSlice turns them into rows from a zero timer, and finishSearch hands over
 * the summary, which waits until the queue is empty. showPlan and showLinks fill the tree in one
 * go and drop what is still queued. Rows carry their path, line and column as item data, so
 * jumping, stepping and reading the ticks back work from the tree itself.
 */
#include "siteresultspane.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Data kept in column 0 of a row. A LineRole of 0 marks a file's own row, which activate()
// ignores; the two index roles are set by showPlan and lead plan() back to the entry in m_plan.
enum Role { PathRole = Qt::UserRole, LineRole, ColumnRole, FileIndexRole, HitIndexRole };

// Trims both ends and turns inner tabs into spaces, for display only: the column shown beside the
// text is the hit's own and is not adjusted to the trimmed text.
QString oneLine(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

} // namespace

SiteResultsPane::SiteResultsPane(const QString &objectName, const QString &title, QWidget *parent)
    : QDockWidget(title, parent)
{
    setObjectName(objectName);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    lblResultsCount = new QLabel(body);
    lblResultsCount->setObjectName(QStringLiteral("lblResultsCount"));
    treeResults = new QTreeWidget(body);
    treeResults->setObjectName(QStringLiteral("treeResults"));
    treeResults->setHeaderHidden(true);
    treeResults->setUniformRowHeights(true);
    cmdReplaceTicked = new QPushButton(tr("Replace Ticked..."), body);
    cmdReplaceTicked->setObjectName(QStringLiteral("cmdReplaceTicked"));
    cmdReplaceTicked->hide();
    layout->addWidget(lblResultsCount);
    layout->addWidget(treeResults, 1);
    layout->addWidget(cmdReplaceTicked);
    setWidget(body);

    // In a plan a click may only be meant for a tick: there Enter or a double click jumps.
    connect(treeResults, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) {
        if (!m_planShown)
            activate(item);
    });
    connect(treeResults, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item, int) { activate(item); });
    connect(treeResults, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        if (m_filling || !m_planShown)
            return;
        // A file's tick carries to its hits.
        m_filling = true;
        // setCheckState emits itemChanged again for the child. With m_filling set that nested call
        // returns at once, so ticking a file with 500 hits recounts the ticks once, not 501 times.
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setCheckState(0, item->checkState(0));
        m_filling = false;
        lblResultsCount->setText(countText());
    });
    connect(cmdReplaceTicked, &QPushButton::clicked, this, &SiteResultsPane::replaceRequested);
}

// A path outside m_folder comes back from relativeFilePath with a leading ".." and is shown in
// full instead, as it is when no folder is set.
QString SiteResultsPane::shownPath(const QString &path) const
{
    if (!m_folder.isEmpty()) {
        const QString rel = QDir(m_folder).relativeFilePath(path);
        if (!rel.startsWith(QLatin1String("..")))
            return QDir::toNativeSeparators(rel);
    }
    return QDir::toNativeSeparators(path);
}

void SiteResultsPane::startSearch(const QString &folder, const QString &what)
{
    // m_fillingItem points at a row that treeResults->clear() deletes, so it is reset together
    // with the queue. m_sliceQueued keeps its value: a timer already set still fires, and works on
    // whatever the queue holds by then.
    m_queue.clear();
    m_queuedHits = 0;
    m_fillingItem = nullptr;
    m_finishQueued = false;
    m_folder = folder;
    m_planShown = false;
    m_plan = replaceinfiles::Plan();
    cmdReplaceTicked->hide();
    treeResults->clear();
    lblResultsCount->setText(tr("Searching for \"%1\"...").arg(what));
}

// Makes a file's row at top-level position at, or at the end when at is negative. The row goes
// into the tree before the callers expand it, because setExpanded has no effect on an item outside
// a tree.
QTreeWidgetItem *SiteResultsPane::fileItem(const QString &path, int hits, int at)
{
    auto *item = new QTreeWidgetItem;
    if (at < 0)
        treeResults->addTopLevelItem(item);
    else
        treeResults->insertTopLevelItem(at, item);
    item->setText(0, QStringLiteral("%1 (%2)").arg(shownPath(path)).arg(hits));
    item->setData(0, PathRole, path);
    item->setData(0, LineRole, 0);
    item->setToolTip(0, QDir::toNativeSeparators(path));
    return item;
}

QTreeWidgetItem *SiteResultsPane::hitItem(QTreeWidgetItem *file, const QString &path, int line,
                                          int column, const QString &text)
{
    // Without a file the item has no parent yet, and the caller must add it to one.
    auto *item = file ? new QTreeWidgetItem(file) : new QTreeWidgetItem;
    // The text is filled in last, so a percent sign in the page's line is not taken for a
    // placeholder by a later arg().
    item->setText(0, QStringLiteral("%1:%2: %3").arg(line).arg(column).arg(oneLine(text)));
    item->setData(0, PathRole, path);
    item->setData(0, LineRole, line);
    item->setData(0, ColumnRole, column);
    return item;
}

void SiteResultsPane::addFiles(const QList<findinfiles::FileHits> &batch)
{
    m_queue << batch;
    // One timer at a time is enough: fillSlice sets the next one itself while the queue has
    // entries.
    if (!m_sliceQueued) {
        m_sliceQueued = true;
        QTimer::singleShot(0, this, &SiteResultsPane::fillSlice);
    }
}

void SiteResultsPane::fillSlice()
{
    m_sliceQueued = false;
    // About a frame's worth of rows, then the window answers again.
    constexpr int kRowsPerSlice = 2000;
    QElapsedTimer clock;
    clock.start();
    int rows = 0;
    // No repaint between the rows of a slice. Updates must be back on before either way out below.
    treeResults->setUpdatesEnabled(false);
    while (!m_queue.isEmpty() && rows < kRowsPerSlice && clock.elapsed() < 15) {
        const findinfiles::FileHits &f = m_queue.first();
        // A new file starts here; otherwise the last slice stopped inside this file and its row is
        // used again.
        if (m_queuedHits == 0 || !m_fillingItem) {
            // Batches come in the order the workers finish: each file goes in at its place.
            int lo = 0;
            int hi = treeResults->topLevelItemCount();
            // Binary search for the first row whose path is not less than f.path. With rows a and
            // c, b gives lo 0, hi 2, then hi 1, then lo 1, and goes in between them. It relies on
            // the rows being sorted already, which holds as long as search rows come in only
            // through here.
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (treeResults->topLevelItem(mid)->data(0, PathRole).toString() < f.path)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            m_fillingItem = fileItem(f.path, int(f.hits.size()), lo);
            m_fillingItem->setExpanded(true);
        }
        QTreeWidgetItem *file = m_fillingItem;
        QList<QTreeWidgetItem *> items;
        // Takes what is left of the slice's budget. A file of 5000 hits at the head of a fresh
        // slice goes in as 2000, 2000 and 1000 over three slices, with m_queuedHits at 2000 and
        // 4000 in between.
        const qsizetype end = qMin(f.hits.size(), m_queuedHits + (kRowsPerSlice - rows));
        for (qsizetype i = m_queuedHits; i < end; ++i) {
            const findinfiles::Hit &h = f.hits[i];
            items << hitItem(nullptr, f.path, h.line, h.column, h.lineText);
        }
        // The hits are added as one list, so the tree handles one insertion rather than one for
        // each row.
        file->addChildren(items);
        rows += int(items.size()) + 1;
        m_queuedHits = end;
        // f refers to the queue's first entry, so it must not be used after removeFirst.
        if (m_queuedHits >= f.hits.size()) {
            m_queue.removeFirst();
            m_queuedHits = 0;
        }
    }
    treeResults->setUpdatesEnabled(true);
    if (!m_queue.isEmpty()) {
        m_sliceQueued = true;
        QTimer::singleShot(0, this, &SiteResultsPane::fillSlice);
        lblResultsCount->setText(tr("Searching... %1").arg(countText()));
        return;
    }
    if (m_finishQueued)
        showSummary();
    else
        lblResultsCount->setText(tr("Searching... %1").arg(countText()));
}

// With a slice pending, the summary is only kept: fillSlice calls showSummary once the queue is
// empty, so the final count covers the last rows too.
void SiteResultsPane::finishSearch(const findinfiles::Summary &summary)
{
    m_summary = summary;
    m_finishQueued = true;
    if (!m_sliceQueued)
        showSummary();
}

void SiteResultsPane::showSummary()
{
    // Cleared before filled() is emitted, so that isFilling() is already false for whoever
    // listens.
    m_finishQueued = false;
    const findinfiles::Summary &summary = m_summary;
    QString text = countText();
    const int skipped = summary.skippedBinary + summary.skippedLarge + summary.skippedUnreadable;
    text += tr("; %1 files searched").arg(summary.filesSearched);
    if (skipped > 0)
        text += tr("; skipped: %1 binary, %2 too large, %3 unreadable")
                    .arg(summary.skippedBinary)
                    .arg(summary.skippedLarge)
                    .arg(summary.skippedUnreadable);
    if (summary.cancelled)
        text += tr(" (stopped)");
    if (summary.limitReached)
        text += tr(" (stopped at the first %1 hits)").arg(summary.hits);
    lblResultsCount->setText(text);
    emit filled();
}

void SiteResultsPane::showPlan(const replaceinfiles::Plan &plan, const QString &folder)
{
    m_folder = folder;
    m_plan = plan;
    m_planShown = true;
    m_queue.clear();
    m_queuedHits = 0;
    m_fillingItem = nullptr;
    m_finishQueued = false;
    // Building the rows sets check states, which emits itemChanged. The flag keeps the handler
    // from passing ticks on and counting a half-built tree.
    m_filling = true;
    treeResults->clear();
    for (int fi = 0; fi < plan.files.size(); ++fi) {
        const replaceinfiles::PlannedFile &pf = plan.files[fi];
        QTreeWidgetItem *file = fileItem(pf.file.path, int(pf.hits.size()));
        // The indices are positions in the plan's lists; plan() uses them to find the entry a row
        // stands for.
        file->setData(0, FileIndexRole, fi);
        file->setFlags(file->flags() | Qt::ItemIsUserCheckable);
        file->setCheckState(0, pf.ticked ? Qt::Checked : Qt::Unchecked);
        for (int hi = 0; hi < pf.hits.size(); ++hi) {
            const replaceinfiles::PlannedHit &ph = pf.hits[hi];
            const QString shown = QStringLiteral("%1  ->  %2")
                                      .arg(oneLine(ph.hit.lineText),
                                           oneLine(ph.replacement).isEmpty() ? tr("(nothing)")
                                                                             : ph.replacement);
            QTreeWidgetItem *hit = hitItem(file, pf.file.path, ph.hit.line, ph.hit.column, shown);
            hit->setData(0, FileIndexRole, fi);
            hit->setData(0, HitIndexRole, hi);
            hit->setFlags(hit->flags() | Qt::ItemIsUserCheckable);
            // A hit of an unticked file is shown unticked whatever its own flag says, and plan()
            // later reads back what is shown.
            hit->setCheckState(0, pf.ticked && ph.ticked ? Qt::Checked : Qt::Unchecked);
        }
        file->setExpanded(true);
    }
    m_filling = false;
    cmdReplaceTicked->show();
    lblResultsCount->setText(countText());
}

// Works on a copy of m_plan, which keeps the ticks given to showPlan; the current ones exist only
// in the tree's check states.
replaceinfiles::Plan SiteResultsPane::plan() const
{
    replaceinfiles::Plan p = m_plan;
    for (int i = 0; i < treeResults->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *file = treeResults->topLevelItem(i);
        const int fi = file->data(0, FileIndexRole).toInt();
        if (fi < 0 || fi >= p.files.size())
            continue;
        replaceinfiles::PlannedFile &pf = p.files[fi];
        pf.ticked = file->checkState(0) != Qt::Unchecked;
        for (int c = 0; c < file->childCount(); ++c) {
            const int hi = file->child(c)->data(0, HitIndexRole).toInt();
            if (hi >= 0 && hi < pf.hits.size())
                pf.hits[hi].ticked = file->child(c)->checkState(0) == Qt::Checked;
        }
    }
    return p;
}

// Links are grouped by runs of the same page, so a page's links must stand next to each other in
// the list to share one file row.
void SiteResultsPane::showLinks(const QList<linkcheck::BrokenLink> &links, const QString &folder)
{
    m_folder = folder;
    m_planShown = false;
    m_queue.clear();
    m_queuedHits = 0;
    m_fillingItem = nullptr;
    m_finishQueued = false;
    cmdReplaceTicked->hide();
    treeResults->clear();
    QTreeWidgetItem *file = nullptr;
    QString page;
    int inPage = 0;
    // Writes the page's count into its row once the run is over, as the row is made before the
    // count is known. The first call finds no row and does nothing.
    const auto close = [&] {
        if (file)
            file->setText(0, QStringLiteral("%1 (%2)").arg(shownPath(page)).arg(inPage));
    };
    for (const linkcheck::BrokenLink &b : links) {
        if (!file || b.page != page) {
            close();
            page = b.page;
            inPage = 0;
            file = fileItem(page, 0);
            file->setExpanded(true);
        }
        ++inPage;
        // The three-argument arg() fills the places in one pass, so a percent sign in a link's
        // value stays as it is.
        hitItem(file, b.page, b.link.line, b.link.column,
                tr("%1=\"%2\": %3 is missing")
                    .arg(b.link.attribute, b.link.value, QDir::toNativeSeparators(b.target)));
    }
    close();
    lblResultsCount->setText(links.isEmpty() ? tr("No broken links.")
                                             : tr("%1 broken links").arg(links.size()));
}

QList<QTreeWidgetItem *> SiteResultsPane::hitItems() const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < treeResults->topLevelItemCount(); ++i) {
        QTreeWidgetItem *file = treeResults->topLevelItem(i);
        for (int c = 0; c < file->childCount(); ++c)
            items << file->child(c);
    }
    return items;
}

// Counts rows in the tree, so during a search it leaves out hits that are still queued.
int SiteResultsPane::hitCount() const
{
    int n = 0;
    for (int i = 0; i < treeResults->topLevelItemCount(); ++i)
        n += treeResults->topLevelItem(i)->childCount();
    return n;
}

QString SiteResultsPane::countText() const
{
    const int files = treeResults->topLevelItemCount();
    if (m_planShown) {
        // Asks plan() rather than m_plan, for the ticks as they stand now.
        const replaceinfiles::Plan p = plan();
        return tr("%1 of %2 ticked to replace in %3 files")
            .arg(p.tickedHits())
            .arg(hitCount())
            .arg(p.tickedFiles());
    }
    return tr("%1 hits in %2 files").arg(hitCount()).arg(files);
}

bool SiteResultsPane::step(int direction)
{
    const QList<QTreeWidgetItem *> items = hitItems();
    if (items.isEmpty())
        return false;
    // A file's row, or no current row, is not in the list and gives -1: stepping then starts at
    // the first hit, or at the last when going back.
    const qsizetype at = items.indexOf(treeResults->currentItem());
    qsizetype next;
    if (at < 0)
        next = direction > 0 ? 0 : items.size() - 1;
    else
        next = (at + direction + items.size()) % items.size();
    treeResults->setCurrentItem(items[next]);
    treeResults->scrollToItem(items[next]);
    activate(items[next]);
    return true;
}

bool SiteResultsPane::next()
{
    return step(1);
}

bool SiteResultsPane::previous()
{
    return step(-1);
}

void SiteResultsPane::activate(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int line = item->data(0, LineRole).toInt();
    if (line <= 0)
        return; // a file's own row
    emit jump(item->data(0, PathRole).toString(), line, item->data(0, ColumnRole).toInt());
}
