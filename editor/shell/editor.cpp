#include "editor.h"

#include "clipboardcommands.h"
#include "frmmain.h"
#include "frmsplashscreen.h"
#include "undoredo.h"
#include "builders/builders.h"
#include "documents/documents.h"
#include "documents/fileinfo.h"
#include "documents/recentfiles.h"
#include "preview/launcher.h"
#include "preview/preferences.h"
#include "preview/preview.h"
#include "search/searchcommands.h"
#include "tags/tagcommands.h"

#include <QCoreApplication>
#include <QLabel>

Editor::Editor(Dialogs &dialogs, SettingsStore &settings, const QString &appDir, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_settings(settings), m_appDir(appDir)
{
    m_splash = new frmSplashScreen();
    m_main = new frmMain(*this);
    m_undo = new UndoRedo(*this);
    m_clipboard = new ClipboardCommands(*this);
    m_documents = new Documents(*this);
    m_recent = new RecentFiles(*this);
    m_fileInfo = new FileInfo(*this);
    m_preferences = new Preferences(*this);
    m_launcher = new Launcher(*this);
    m_preview = new Preview(*this);
    m_search = new SearchCommands(*this);
    m_tags = new TagCommands(*this);
    m_builders = new Builders(*this);
    connect(m_main, &frmMain::textChanged, m_undo, &UndoRedo::RecordUndo);
}

Editor::~Editor()
{
    delete m_main;
    delete m_splash;
}

void Editor::LoadApplication(const QString &commandLine)
{
    m_splash->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    m_preferences->LoadSettings();
    m_recent->LoadList();
    m_documents->OpenCommandLineFile(commandLine);
    m_main->show();
    QCoreApplication::processEvents();
    m_splash->Label2->setVisible(false);
    m_splash->hide();
}
