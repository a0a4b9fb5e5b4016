#pragma once

// A real editor for the editor's tests: scripted dialogs, settings read from a file that
// each test starts without, and a fresh program folder per test. Header only: the support
// library itself does not link the editor.
#include "shell/editor.h"
#include "common/settingsstore.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

class EditorTestBase : public QObject
{
protected:
    /** A fresh folder, no settings file, a new store and a new editor (from init()). */
    bool openFreshEditor()
    {
        QFile::remove(SettingsStore::filePath(QStringLiteral("Tagloom")));
        m_files = std::make_unique<QTemporaryDir>();
        if (!m_files->isValid())
            return false;
        m_dialogs.clear();
        restart();
        return true;
    }

    /** A new store and editor over the same settings file, as the next run would see it. */
    void restart()
    {
        m_editor.reset();
        m_store = std::make_unique<SettingsStore>();
        m_editor = std::make_unique<Editor>(m_dialogs, *m_store, m_files->path());
    }

    void closeEditor()
    {
        m_editor.reset();
        m_store.reset();
        m_files.reset();
    }

    std::unique_ptr<QTemporaryDir> m_files;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Editor> m_editor;
};
