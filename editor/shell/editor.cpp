#include "editor.h"

#include "clipboardcommands.h"
#include "frmmain.h"
#include "frmsplashscreen.h"
#include "screentest.h"
#include "undoredo.h"
#include "windowregistry.h"
#include "builders/builders.h"
#include "common/dialogs.h"
#include "common/twips.h"
#include "common/windowstate.h"
#include "documents/documents.h"
#include "documents/fileinfo.h"
#include "documents/recentfiles.h"
#include "preview/launcher.h"
#include "preview/preferences.h"
#include "preview/preview.h"
#include "search/searchcommands.h"
#include "tags/tagcommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

Editor::Editor(Dialogs &dialogs, SettingsStore &settings, const QString &appDir, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_settings(settings), m_appDir(appDir)
{
    m_windows = new WindowRegistry(this);
    // The splash window is the first window of the program.
    m_splash = new frmSplashScreen();
    m_windows->note(m_splash);
    m_main = new frmMain(*this);
    m_windows->note(m_main);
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
    if (QAction *about = m_main->menuItem(QStringLiteral("mnuHelpAbout")))
        connect(about, &QAction::triggered, m_splash, &frmSplashScreen::ShowAbout);
}

Editor::~Editor()
{
    delete m_main;
    delete m_splash;
}

QRect Editor::screenGeometry() const
{
    if (m_screenOverride.isValid())
        return m_screenOverride;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect();
}

bool Editor::CheckScreenResolution()
{
    const QRect screen = screenGeometry();
    const int heightTwips = twips::fromPixels(screen.height());
    if (screentest::screenHighEnough(heightTwips))
        return true;
    m_dialogs.message(m_splash,
                      screentest::screenResolutionMessage(twips::fromPixels(screen.width()),
                                                          heightTwips),
                      QStringLiteral("Tagloom"), Dialogs::Buttons::Ok, Dialogs::Icon::None);
    // The program ends at once: no close handling runs and nothing is stored.
    m_startupEnded = true;
    m_splash->hide();
    return false;
}

void Editor::LoadApplication(const QString &commandLine)
{
    m_splash->placeOnScreen(screenGeometry());
    m_splash->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (!CheckScreenResolution())
        return;
    m_preferences->LoadSettings();
    // The main window's load: the recent-files list.
    m_recent->LoadList();
    m_documents->OpenCommandLineFile(commandLine);
    windowstate::showFirstWindow(m_main);
    QCoreApplication::processEvents();
    m_splash->Label2->setVisible(false);
    m_splash->hide();
}
