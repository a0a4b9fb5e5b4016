#include "recentfiles.h"

#include "shell/editor.h"

RecentFiles::RecentFiles(Editor &editor)
    : QObject(&editor), m_editor(editor)
{
}

void RecentFiles::LoadList() {}
void RecentFiles::AddRecentFile(const QString &) {}
void RecentFiles::StoreList() {}
void RecentFiles::ClearStored() {}
QStringList RecentFiles::entries() const { return {}; }
