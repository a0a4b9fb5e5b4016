/*
 * Keeps the recent paths in m_entries and mirrors them into File menu actions and a settings
 * section. The recentlist functions hold the list rules without touching either; RecentFiles
 * applies them and then calls showEntries() to update the menu. LoadList() replaces the entries
 * from the settings, AddRecentFile() changes them in memory, and StoreList() writes them back, so
 * an added path is not kept for the next run until StoreList() is called.
 */
#include "recentfiles.h"

#include "common/nativepath.h"
#include "common/settingsstore.h"
#include "common/shownline.h"

#include <QAction>
#include <QMenu>

namespace {
const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("Menu");
} // namespace

namespace recentlist {

QStringList added(const QStringList &list, const QString &path)
{
    if (list.contains(path, Qt::CaseSensitive))
        return list;
    // With a, b, c, d, e, f listed, adding g gives g, a, b, c, d, e.
    QStringList out = list;
    out.prepend(path);
    while (out.size() > kLimit)
        out.removeLast();
    return out;
}

QStringList fromRows(const QList<QPair<QString, QString>> &rows)
{
    // A hand-edited section may hold other keys, gaps or repeats.
    QString byIndex[kLimit];
    for (const auto &row : rows) {
        const QString &key = row.first;
        // The size test comes first, so at(0) is not read from an empty key. "5" passes; "6", "12"
        // and "x" do not.
        if (key.size() != 1 || key.at(0) < QLatin1Char('0') || key.at(0).unicode() >= u'0' + kLimit)
            continue;
        // The digit decides the place, whatever order the rows arrive in: rows 3=/b, 0=/a give /a,
        // /b. A second row with the same key replaces the first.
        byIndex[key.at(0).unicode() - u'0'] = row.second;
    }
    QStringList out;
    for (const QString &path : byIndex)
        if (!path.isEmpty() && !out.contains(path, Qt::CaseSensitive))
            out << path;
    return out;
}

QString toStored(const QString &path)
{
    if (!nativepath::hasRawBytes(path))
        return path;
    return QStringLiteral("file://")
         + QString::fromLatin1(nativepath::toNative(path).toPercentEncoding("/"));
}

QString fromStored(const QString &stored)
{
    if (!stored.startsWith(QLatin1String("file:///")))
        return stored;
    return nativepath::fromNative(QByteArray::fromPercentEncoding(stored.mid(7).toLatin1()));
}

} // namespace recentlist

RecentFiles::RecentFiles(SettingsStore &settings, QMenu *fileMenu, QAction *insertBefore,
                         std::function<void(const QString &)> open, QObject *parent)
    : QObject(parent), m_settings(settings), m_fileMenu(fileMenu), m_insertBefore(insertBefore),
      m_open(std::move(open))
{
    // Item 0 exists from the start, hidden while the list is empty.
    item(0);
    // Two separators side by side mark an empty list, as the menu was designed.
    m_fileMenu->setSeparatorsCollapsible(false);
    showEntries();
}

QAction *RecentFiles::item(int index) const
{
    if (index < 0 || index >= recentlist::kLimit)
        return nullptr;
    auto *self = const_cast<RecentFiles *>(this);
    // Fills all places up to index, each new action going in before m_insertBefore, so menu order
    // follows index order.
    while (self->m_items.size() <= index) {
        const int i = int(m_items.size());
        auto *a = new QAction(m_fileMenu);
        a->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i));
        a->setVisible(false);
        m_fileMenu->insertAction(m_insertBefore, a);
        // The action captures its index, not a path, so a click opens whatever entry holds that
        // place at the time.
        connect(a, &QAction::triggered, self, [self, i] { self->OpenRecentFile(i); });
        self->m_items << a;
    }
    return m_items.at(index);
}

void RecentFiles::showEntries()
{
    for (int i = 0; i < int(m_entries.size()); ++i) {
        QAction *a = item(i);
        // A name kept as bytes shows its letters, read in the documents' code page.
        QString caption = shownline::cut(nativepath::display(m_entries.at(i)));
        a->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The data holds the full path, while the caption may be cut and has its ampersands
        // doubled.
        a->setData(m_entries.at(i));
        a->setVisible(true);
    }
    if (m_entries.isEmpty()) {
        item(0)->setText(QString());
        item(0)->setData(QString());
        item(0)->setVisible(false);
    }
    if (m_insertBefore)
        m_insertBefore->setVisible(true);
}

void RecentFiles::LoadList()
{
    SettingsStore &store = m_settings;
    // "*" is the answer when key "0" is absent; the entries in memory then stay as they are.
    if (store.ReadSetting(kApp, kSection, QStringLiteral("0"), QStringLiteral("*"))
        == QLatin1String("*"))
        return;
    m_entries = recentlist::fromRows(store.ReadSection(kApp, kSection));
    for (QString &entry : m_entries)
        entry = recentlist::fromStored(entry);
    showEntries();
}

void RecentFiles::AddRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    m_entries = recentlist::added(m_entries, path);
    showEntries();
}

void RecentFiles::StoreList()
{
    // Returns before the delete below, so an empty list leaves the stored section untouched.
    if (m_entries.isEmpty())
        return;
    SettingsStore &store = m_settings;
    // The keys present are the list: keys left from a longer hand-edited list go first.
    store.DeleteSection(kApp, kSection);
    for (int i = 0; i < int(m_entries.size()); ++i)
        store.WriteSetting(kApp, kSection, QString::number(i),
                           recentlist::toStored(m_entries.at(i)));
}

void RecentFiles::ClearStored()
{
    // m_entries is not cleared, so a later StoreList() writes the section again if there are
    // entries.
    m_settings.DeleteSection(kApp, kSection);
}

QStringList RecentFiles::entries() const
{
    return m_entries;
}

void RecentFiles::OpenRecentFile(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    const QString path = m_entries.at(index); // a copy: opening may change the list
    if (m_open)
        m_open(path);
}
