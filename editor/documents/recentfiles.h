#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class SettingsStore;

/** The recent-files rules over a plain list of paths, newest first. */
namespace recentlist {

constexpr int kLimit = 6;

/** The list after opening path: new paths go on top and push the oldest of six out; a
 *  path already listed (compared exactly, case included) leaves the list as it was. */
QStringList added(const QStringList &list, const QString &path);

/** The list held by the stored rows (key, path) of section "Menu". Keys other than the
 *  indices "0" to "5", empty paths and repeated paths are skipped; the rest keep their
 *  key order and close up. */
QStringList fromRows(const QList<QPair<QString, QString>> &rows);

/** The stored form of a path. A name whose bytes are not all UTF-8 (kept as U+DC80 + byte)
 *  cannot go into the settings file as text; it is stored as a file URL of its
 *  percent-encoded bytes instead. Every other path is stored as it stands. */
QString toStored(const QString &path);
/** The path a stored row names: a file URL back to its bytes, anything else as it stands. */
QString fromStored(const QString &stored);

} // namespace recentlist

/**
 * The six recent files of the File menu: items mnuFileRecent0 .. mnuFileRecent5 between
 * the separators mnuFileRecentSeparator and sep6. Item 0 always exists and is hidden while
 * the list is empty; the others are made when needed. Each item's data is its path (its
 * text shows the same path with "&" doubled, so it is not taken for an access key).
 * The main window owns the File menu; this object owns the items it puts into it.
 */
class RecentFiles : public QObject
{
    Q_OBJECT

public:
    /** The items go into fileMenu before `insertBefore` (sep6); a chosen item's path goes
     *  to `open`. The list is kept in section "Menu" of settings. */
    RecentFiles(SettingsStore &settings, QMenu *fileMenu, QAction *insertBefore,
                std::function<void(const QString &)> open, QObject *parent);

    /** Builds the menu list from the stored section "Menu" (main window load). */
    void LoadList();
    void AddRecentFile(const QString &path);
    /** Writes the list to section "Menu" when it has entries (main window close). */
    void StoreList();
    /** Removes the stored section (the preferences' clear button); the menu keeps its items. */
    void ClearStored();
    QStringList entries() const;

    /** Opens recent item i (its click handler). */
    void OpenRecentFile(int index);

    /** The menu item of index i, or nullptr. */
    QAction *item(int index) const;

private:
    void showEntries();

    SettingsStore &m_settings;
    QMenu *m_fileMenu;
    QAction *m_insertBefore;
    std::function<void(const QString &)> m_open;
    QStringList m_entries;
    QList<QAction *> m_items;
};
