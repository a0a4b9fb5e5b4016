#pragma once

#include <QDockWidget>
#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

/** One row of the results pane: a problem of the page check, or a hit of a find. */
struct ResultEntry {
    QString severity; // "Error", "Warning" ... or empty for a find's hit
    QString file;     // empty: the active document
    int line = 0;     // 1-based
    int column = 0;   // 1-based, in characters
    QString text;     // the message, or the line's text
};

/**
 * The dock pane below the text that lists what a check or a find found: severity, file,
 * line, column, text, grouped by file when the entries come from several files. A click
 * on a row or Enter on it asks for a jump to the place; next() and previous() step
 * through the rows (F8, Shift+F8), whatever fills the pane.
 */
class ResultsPane : public QDockWidget
{
    Q_OBJECT

public:
    explicit ResultsPane(QWidget *parent = nullptr);

    /** Replaces the rows; title says what they are ("Check Page: 3 problems"). */
    void setResults(const QString &title, const QList<ResultEntry> &entries);
    void clearResults();
    const QList<ResultEntry> &entries() const { return m_entries; }
    /** The index of the row selected last, -1 when none. */
    int currentIndex() const { return m_current; }
    /** Selects the row of that entry and asks for its jump; false when there is none. */
    bool activate(int index);
    /** The entry after (before) the current one, from the first (last) one after the end;
     *  false when the pane is empty. */
    bool next();
    bool previous();
    QString title() const;

    QTreeWidget *lstResults = nullptr;

signals:
    /** The place of an entry was asked for: file as in the entry. */
    void jump(const QString &file, int line, int column);

private:
    void onItem(QTreeWidgetItem *item);
    QTreeWidgetItem *itemOf(int index) const;

    QString m_title;
    QList<ResultEntry> m_entries;
    QList<QTreeWidgetItem *> m_items;
    int m_current = -1;
};
