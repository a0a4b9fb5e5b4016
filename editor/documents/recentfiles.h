#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Editor;

/** The six recent files of the File menu. */
class RecentFiles : public QObject
{
    Q_OBJECT

public:
    explicit RecentFiles(Editor &editor);

    /** Builds the menu list from the stored section "Menu" (main window load). */
    void LoadList();
    void AddRecentFile(const QString &path);
    /** Writes the list to section "Menu" when it has entries (main window close). */
    void StoreList();
    /** Removes the stored section (the preferences' clear button). */
    void ClearStored();
    QStringList entries() const;

private:
    Editor &m_editor;
};
