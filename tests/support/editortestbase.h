#pragma once

// A real editor for the editor's tests: scripted dialogs, settings read from a file that
// each test starts without, and a fresh program folder per test. Header only: the support
// library itself does not link the editor.
#include "shell/editor.h"
#include "common/settingsstore.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class EditorTestBase : public QObject
{
protected:
    /** A fresh folder, no settings file, a new store and a new editor (from init()).
     *  Fails the test, removing nothing, when the settings file is not in a place made for
     *  tests: it would be the user's own. */
    bool openFreshEditor()
    {
        if (!settingsAreScratch())
            return false;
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
        if (!settingsAreScratch())
            return; // the editor in place stays, and the test has failed
        m_editor.reset();
        m_store = std::make_unique<SettingsStore>();
        m_editor = std::make_unique<Editor>(m_dialogs, *m_store, m_files->path());
    }

    /** Whether the settings file lies in a place made for tests; if not, the test fails
     *  here, naming the file. */
    static bool settingsAreScratch()
    {
        const QString store = SettingsStore::filePath(QStringLiteral("Tagloom"));
        if (testenv::isScratchPath(store))
            return true;
        QTest::qFail(qPrintable(QStringLiteral("refusing to touch %1: it lies outside every "
                                               "folder made for tests")
                                    .arg(store)),
                     __FILE__, __LINE__);
        return false;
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
