#pragma once

#include "findinfiles.h"
#include "linkcheck.h"
#include "replaceinfiles.h"

#include <QDockWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

/**
 * A pane of results grouped by file: the hits of Find in Files (streamed in as they come),
 * a replace plan with a tick on each file and hit, or the broken links of Check Links.
 * A click or Enter on a hit emits jump; next() and previous() (F8, Shift+F8) walk the hits.
 */
class SiteResultsPane : public QDockWidget
{
    Q_OBJECT

public:
    /** objectName and title tell the panes apart ("dockFindResults", "Find Results"). */
    SiteResultsPane(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    /** Empties the pane for a new search of folder (paths are shown relative to it). */
    void startSearch(const QString &folder, const QString &what);
    /** Queues a batch: its rows go in a slice at a time between events, so that a batch of
     *  many thousand hits never stops the window. */
    void addFiles(const QList<findinfiles::FileHits> &batch);
    void finishSearch(const findinfiles::Summary &summary);
    /** Whether rows are still queued. */
    bool isFilling() const { return !m_queue.isEmpty() || m_finishQueued; }

    /** Shows the plan with its ticks; the "Replace Ticked..." button emits replaceRequested. */
    void showPlan(const replaceinfiles::Plan &plan, const QString &folder);
    /** The plan shown, with the ticks as they stand now. */
    replaceinfiles::Plan plan() const;
    bool showsPlan() const { return m_planShown; }

    void showLinks(const QList<linkcheck::BrokenLink> &links, const QString &folder);

    /** Moves to the next (previous) hit, wrapping, and emits jump for it. False when the
     *  pane holds none. */
    bool next();
    bool previous();
    int hitCount() const;
    QString countText() const;

signals:
    void jump(const QString &path, int line, int column);
    /** The search is over and every row of it is in. */
    void filled();
    void replaceRequested();

private:
    QTreeWidgetItem *fileItem(const QString &path, int hits, int at = -1);
    QTreeWidgetItem *hitItem(QTreeWidgetItem *file, const QString &path, int line, int column,
                             const QString &text);
    QList<QTreeWidgetItem *> hitItems() const;
    bool step(int direction);
    void activate(QTreeWidgetItem *item);
    QString shownPath(const QString &path) const;
    void fillSlice();
    void showSummary();

    QLabel *lblResultsCount;
    QTreeWidget *treeResults;
    QPushButton *cmdReplaceTicked;
    QString m_folder;
    replaceinfiles::Plan m_plan;
    bool m_planShown = false;
    bool m_filling = false; // items are being made: their check states are not the user's
    QList<findinfiles::FileHits> m_queue;
    qsizetype m_queuedHits = 0;               // of m_queue.first(), already in
    QTreeWidgetItem *m_fillingItem = nullptr; // the row of m_queue.first()
    bool m_sliceQueued = false;
    bool m_finishQueued = false;
    findinfiles::Summary m_summary;
};
