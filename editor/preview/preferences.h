#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Dialogs;
class QPalette;
class QWidget;
class SettingsStore;
class TextField;
class frmPreferences;

/** The five keys of section "Settings", with their defaults, in one place. */
namespace prefs {

struct Setting {
    const char *key;
    const char *defaultValue;
};

// The first slot opens the page in the desktop's web browser: this default stands when
// nothing resolves; Preferences looks the browser up (webbrowser::firstSlotDefault).
constexpr Setting kIEPath{"IEPath", "/usr/bin/xdg-open"};
constexpr Setting kOperaPath{"OperaPath", "/usr/bin/opera"};
constexpr Setting kMurzillaPath{"MurzillaPath", "/usr/bin/firefox"};
constexpr Setting kTextColor{"TextColor", "0"};
constexpr Setting kBGColor{"BGColor", "16777215"};

/** A stored colour: the decimal text of 0x00BBGGRR. Anything else (not a decimal number,
 *  negative, above 0xFFFFFF) gives the fallback. */
quint32 colorFromSetting(const QString &value, quint32 fallback);

/** The colours used while none is stored (0x00BBGGRR): black on white, unless the
 *  desktop's palette is dark (its window colour's lightness below 128): then the
 *  palette's own text and base colours, so a dark desktop gets no white field. */
struct Colors {
    quint32 text;
    quint32 back;
};
Colors defaultColors(const QPalette &palette);

} // namespace prefs

/**
 * The preferences window and the settings in force (its fields). This object owns the
 * window, a child of `window` (the main window); it colours the main window's text field,
 * which the main window owns, and keeps the five keys of section "Settings".
 */
class Preferences : public QObject
{
    Q_OBJECT

public:
    /** clearRecentList: the window's button that removes the stored recent list. */
    Preferences(SettingsStore &settings, Dialogs &dialogs, QWidget *window, TextField &field,
                std::function<void()> clearRecentList, QObject *parent);
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field) { m_field = &field; }
    /** The chosen colours on another document's field, storing nothing (a new tab). */
    void ColorField(TextField &field);

    /** Reads the stored settings into the (hidden) preferences window and applies colours. */
    void LoadSettings();
    void SaveSettings();
    /** Colours the whole text and the field, then writes all five settings. */
    void ApplyColors();
    void showWindow();

    /** The browser paths as the preferences fields hold them now (before OK). */
    QString IEPath() const;
    QString OperaPath() const;
    QString MurzillaPath() const;

    /** The window, created hidden on first use (its load handling). */
    frmPreferences *window();
    /** The window if it is loaded now, else nullptr. */
    frmPreferences *loadedWindow() const;

private:
    QString stored(const prefs::Setting &setting) const;
    QString field(int index) const;
    void choosePath(int index);
    void chooseColor(bool text);
    void ok();
    void cancel();

    SettingsStore &m_settings;
    Dialogs &m_dialogs;
    QWidget *m_mainWindow;
    TextField *m_field;
    std::function<void()> m_clearRecentList;
    QPointer<frmPreferences> m_window;
};
