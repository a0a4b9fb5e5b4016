/*
 * Turns a list of entries into tree rows and walks through them. setResults() rebuilds the tree
 * and keeps two parallel lists, the entries and their row items, so one index serves both. Each
 * row carries that index as item data. Clicks, Enter, next() and previous() all end in activate(),
 * which selects the row, remembers it as the current one and emits jump().
 */
#include "resultspane.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Column { SeverityColumn, FileColumn, LineColumn, ColumnColumn, TextColumn };
// Item data under this role, kept on column 0: the row's index in m_entries, or -1 on a file's
// heading row.
constexpr int kIndexRole = Qt::UserRole + 1;

// The severities the page check and the speller give, shown in the user's language.
const char *const kSeverityNames[] = {QT_TRANSLATE_NOOP("ResultsPane", "Info"),
                                      QT_TRANSLATE_NOOP("ResultsPane", "Warning"),
                                      QT_TRANSLATE_NOOP("ResultsPane", "Error"),
                                      QT_TRANSLATE_NOOP("ResultsPane", "Spelling")};

// Compares with the untranslated names, so entries must carry the English word. An unknown or
// empty severity comes back as it is.
QString severityCaption(const QString &severity)
{
    for (const char *name : kSeverityNames) {
        if (severity == QLatin1String(name))
            return QCoreApplication::translate("ResultsPane", name);
    }
    return severity;
}

} // namespace

ResultsPane::ResultsPane(QWidget *parent) : QDockWidget(tr("Results"), parent)
{
    setObjectName(QStringLiteral("dockResults"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    lstResults = new QTreeWidget(body);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setHeaderLabels({tr("Severity"), tr("File"), tr("Line"), tr("Column"), tr("Text")});
    lstResults->setRootIsDecorated(false);
    lstResults->setUniformRowHeights(true);
    lstResults->setAllColumnsShowFocus(true);
    lstResults->header()->setStretchLastSection(true);
    layout->addWidget(lstResults);
    setWidget(body);
    // Enter (and a double click) on a row activates it; a single click jumps as well.
    connect(lstResults, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { onItem(item); });
    connect(lstResults, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { onItem(item); });
}

QString ResultsPane::title() const
{
    return m_title;
}

void ResultsPane::setResults(const QString &title, const QList<ResultEntry> &entries)
{
    lstResults->clear();
    // clear() has deleted the row items, so the pointers to them must go too before anything calls
    // itemOf().
    m_items.clear();
    m_entries = entries;
    m_current = -1;
    m_title = title;
    setWindowTitle(title.isEmpty() ? tr("Results") : title);

    bool severities = false;
    QStringList files;
    for (const ResultEntry &e : entries) {
        severities = severities || !e.severity.isEmpty();
        if (!files.contains(e.file))
            files << e.file;
    }
    // Entries from a.html, b.html, a.html give two headings, with rows 0 and 2 under the first.
    // m_items keeps the entry order, so next() then goes from one group to the other and back.
    const bool grouped = files.size() > 1;
    QHash<QString, QTreeWidgetItem *> groups;
    m_items.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const ResultEntry &e = entries[i];
        auto *item = new QTreeWidgetItem;
        item->setText(SeverityColumn, severityCaption(e.severity));
        item->setText(FileColumn, e.file);
        item->setText(LineColumn, QString::number(e.line));
        item->setText(ColumnColumn, QString::number(e.column));
        item->setText(TextColumn, e.text);
        item->setData(0, kIndexRole, i);
        if (grouped) {
            // operator[] puts a null pointer in for a file not met yet, and the reference lets the
            // new heading be stored straight into the hash.
            QTreeWidgetItem *&group = groups[e.file];
            if (!group) {
                group = new QTreeWidgetItem(lstResults);
                group->setText(SeverityColumn, e.file.isEmpty() ? tr("(this document)") : e.file);
                group->setFirstColumnSpanned(true);
                // Must be set: missing data would read as 0, and a click on the heading would jump
                // to the first entry.
                group->setData(0, kIndexRole, -1);
                group->setExpanded(true);
            }
            group->addChild(item);
        } else {
            lstResults->addTopLevelItem(item);
        }
        m_items.append(item);
    }
    for (QTreeWidgetItem *g : std::as_const(groups))
        g->setExpanded(true);
    lstResults->setRootIsDecorated(grouped);
    // Headings have their text in this column, so it stays visible when grouped even if no entry
    // has a severity.
    lstResults->setColumnHidden(SeverityColumn, !severities && !grouped);
    lstResults->setColumnHidden(FileColumn, !grouped && (files.isEmpty() || files[0].isEmpty()));
    // The text column is left out, as the last section stretches to fill the rest.
    for (int c = SeverityColumn; c < TextColumn; ++c)
        lstResults->resizeColumnToContents(c);
}

void ResultsPane::clearResults()
{
    setResults(QString(), {});
}

QTreeWidgetItem *ResultsPane::itemOf(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

bool ResultsPane::activate(int index)
{
    QTreeWidgetItem *item = itemOf(index);
    if (!item)
        return false;
    m_current = index;
    // Selecting in code emits neither itemClicked nor itemActivated, so this does not come back
    // through onItem().
    lstResults->setCurrentItem(item);
    lstResults->scrollToItem(item);
    const ResultEntry &e = m_entries[index];
    emit jump(e.file, e.line, e.column);
    return true;
}

bool ResultsPane::next()
{
    if (m_entries.isEmpty())
        return false;
    // With three entries, -1 (nothing chosen yet) leads to 0, and 2 wraps to 0.
    return activate(m_current + 1 < m_entries.size() ? m_current + 1 : 0);
}

bool ResultsPane::previous()
{
    if (m_entries.isEmpty())
        return false;
    // Both -1 and 0 lead to the last entry.
    return activate(m_current > 0 ? m_current - 1 : int(m_entries.size()) - 1);
}

void ResultsPane::onItem(QTreeWidgetItem *item)
{
    const int index = item ? item->data(0, kIndexRole).toInt() : -1;
    if (index >= 0)
        activate(index);
}
