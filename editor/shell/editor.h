#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class Dialogs;
class SettingsStore;
class frmMain;
class frmSplashScreen;
class UndoRedo;
class ClipboardCommands;
class Documents;
class DocumentSafety;
class RecentFiles;
class FileInfo;
class Preferences;
class SearchCommands;
class EntityCommands;
class TagCommands;
class Builders;
class Preview;
class Launcher;
class ViewCommands;
class WindowRegistry;
class CheckCommands;
class HtmlAssist;
class SiteCommands;
class Document;
class DocumentList;
class TabCommands;
class TextField;
class KeyboardShortcuts;
class Guide;

/** The editing switches of the Edit menu, kept in a section of their own as "1" or "0";
 *  both are off at first. */
namespace editingswitches {
constexpr const char *kSection = "Editing";
constexpr const char *kManyUndoLevels = "ManyUndoLevels";
constexpr const char *kTagsWrapSelection = "TagsWrapSelection";
} // namespace editingswitches

/**
 * The editor's composition root: owns the main window and one object per subsystem. It
 * creates them in order, hands each one the few things it uses (the text field, Dialogs,
 * the settings store, a menu item, a callback), and connects the menu items and the
 * window's signals to them. No subsystem knows this class or the main window; the
 * getters are for start-up and the tests.
 */
class Editor : public QObject
{
    Q_OBJECT

public:
    /** appDir: where companions and data are looked for (the executable's folder). */
    Editor(Dialogs &dialogs, SettingsStore &settings, const QString &appDir,
           QObject *parent = nullptr);
    ~Editor() override;

    Dialogs &dialogs() const { return m_dialogs; }
    SettingsStore &settings() const { return m_settings; }
    QString appDir() const { return m_appDir; }

    frmMain *main() const { return m_main; }
    frmSplashScreen *splash() const { return m_splash; }
    /** The active document's undo history, file state and safety. */
    UndoRedo *undo() const;
    ClipboardCommands *clipboard() const { return m_clipboard; }
    Documents *documents() const;
    DocumentSafety *safety() const;
    /** The open documents and the active one. */
    DocumentList *documentList() const { return m_docList; }
    Document *activeDocument() const;
    TabCommands *tabs() const { return m_tabs; }
    CheckCommands *check() const { return m_check; }
    HtmlAssist *assist() const { return m_assist; }
    SiteCommands *site() const { return m_site; }
    /** Edit > Keyboard Shortcuts: the keys of every menu command. */
    KeyboardShortcuts *keys() const { return m_keys; }
    /** Help > Guide. */
    Guide *guide() const { return m_guide; }
    /** A new document on that field (made by the main window), with its file state,
     *  safety and undo history wired; added to the list after the active one. */
    Document *makeDocument(TextField *field);
    RecentFiles *recent() const { return m_recent; }
    FileInfo *fileInfo() const { return m_fileInfo; }
    Preferences *preferences() const { return m_preferences; }
    SearchCommands *search() const { return m_search; }
    EntityCommands *entities() const { return m_entities; }
    TagCommands *tags() const { return m_tags; }
    Builders *builders() const { return m_builders; }
    Preview *preview() const { return m_preview; }
    Launcher *launcher() const { return m_launcher; }
    ViewCommands *view() const { return m_view; }
    /** The program's top-level windows in the order they came into being. */
    WindowRegistry *windows() const { return m_windows; }

    /** The start-up sequence; commandLine is the whole argument text (may be empty). */
    void LoadApplication(const QString &commandLine);
    /** The same for several files: the first opens in the first document, every other
     *  one in a tab of its own. A file that does not exist opens as an empty document of
     *  that name, which Save writes. */
    void LoadApplication(const QStringList &files);

    /** The screen test: true when the screen is high enough. Otherwise it shows the
     *  message, marks start-up as ended (startupEnded()) and returns false. */
    bool CheckScreenResolution();
    /** True when the screen test failed: the program must end at once, saving nothing. */
    bool startupEnded() const { return m_startupEnded; }

    /** The screen that start-up measures and places the splash on, in pixels: the
     *  primary screen unless a test set one. */
    QRect screenGeometry() const;
    void setScreenGeometry(const QRect &pixels) { m_screenOverride = pixels; }
    /** Where a window centred at that point may lie: the available area of the screen
     *  that holds the point, else of the primary screen (the set screen, in tests). */
    QRect availableGeometryAt(const QPoint &centre) const;

private:
    /** Connects the menu item of that control name to a command of a subsystem. */
    template <typename Receiver, typename Command>
    void wire(const char *item, Receiver *receiver, Command command);
    void wireMenus();
    /** A check item of the Edit menu: its state read from the settings store and applied,
     *  then each toggle stored and applied. */
    void wireSwitch(const char *item, const char *key, const std::function<void(bool)> &apply);
    /** Points every subsystem at the document that became active. */
    void onActiveChanged(Document *now, Document *before);
    void showFormat();

    Dialogs &m_dialogs;
    SettingsStore &m_settings;
    QString m_appDir;
    frmMain *m_main = nullptr;
    frmSplashScreen *m_splash = nullptr;
    DocumentList *m_docList = nullptr;
    TabCommands *m_tabs = nullptr;
    CheckCommands *m_check = nullptr;
    HtmlAssist *m_assist = nullptr;
    SiteCommands *m_site = nullptr;
    KeyboardShortcuts *m_keys = nullptr;
    Guide *m_guide = nullptr;
    bool m_manyUndoLevels = false;
    int m_nextJournalSlot = 0;
    bool m_advancedWired = false;
    ClipboardCommands *m_clipboard = nullptr;
    RecentFiles *m_recent = nullptr;
    FileInfo *m_fileInfo = nullptr;
    Preferences *m_preferences = nullptr;
    SearchCommands *m_search = nullptr;
    EntityCommands *m_entities = nullptr;
    TagCommands *m_tags = nullptr;
    Builders *m_builders = nullptr;
    Preview *m_preview = nullptr;
    Launcher *m_launcher = nullptr;
    ViewCommands *m_view = nullptr;
    WindowRegistry *m_windows = nullptr;
    QRect m_screenOverride;
    bool m_startupEnded = false;
};
