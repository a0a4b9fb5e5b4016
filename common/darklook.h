#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>

class SettingsStore;

/**
 * The dark look of every program of the suite: follow the desktop (the default), always
 * light or always dark. The choice lives in section "DarkLook" of the editor's settings
 * store, so that the companions, which have no View menu, read the same one at start.
 *
 * Dark means a dark palette on the application (with the Fusion style where the style in
 * force draws with colours of its own), and dark paper, text, margins and indicators in
 * every text field. Light is the look as it was before: the desktop's own palette and the
 * designed black text on white paper.
 */
namespace darklook {

enum class Choice { FollowDesktop, AlwaysLight, AlwaysDark };

/** Where the choice is kept: application "Tagloom", this section and key. */
inline constexpr const char *kApplication = "Tagloom";
inline constexpr const char *kSection = "DarkLook";
inline constexpr const char *kKey = "Look";

/** "light" and "dark" name the fixed looks; anything else follows the desktop. */
Choice choiceFromSetting(const QString &value);
QString settingOf(Choice choice);
Choice readChoice(const SettingsStore &store);
void storeChoice(SettingsStore &store, Choice choice);

/** What the desktop tells about its colour scheme. */
struct DesktopHints {
    /** `gsettings get org.gnome.desktop.interface color-scheme`, quotes removed
     *  ("prefer-dark", "prefer-light", "default"), empty when unknown. */
    QString colorScheme;
    /** The GTK_THEME variable ("Adwaita:dark"), empty when unset. */
    QString gtkTheme;
    /** The window colour of the palette the platform theme gave the application. */
    QColor window;
};

/** The first hint that decides: a dark palette from the platform theme, then GTK_THEME
 *  (a ":dark" variant or a name ending in "-dark" is dark, any other name light), then
 *  GNOME's colour scheme ("prefer-dark"); else light. */
bool desktopIsDark(const DesktopHints &hints);
/** The hints of this session. The colour scheme is asked of gsettings only when the
 *  palette and GTK_THEME leave the question open; TAGLOOM_NO_DESKTOP_LOOKUP keeps to the
 *  palette (tests). */
DesktopHints readDesktopHints(const QPalette &platformPalette);

/** Whether that choice gives the dark look on a desktop that is dark or not. */
bool resolve(Choice choice, bool desktopDark);

/** The application palette of the dark look. */
QPalette darkPalette();

/** Field colours as 0x00BBGGRR. */
struct FieldColors {
    quint32 text;
    quint32 back;
    friend bool operator==(FieldColors a, FieldColors b)
    {
        return a.text == b.text && a.back == b.back;
    }
    friend bool operator!=(FieldColors a, FieldColors b) { return !(a == b); }
};
inline constexpr FieldColors kDesignedColors{0x000000, 0xFFFFFF};
inline constexpr FieldColors kDarkColors{0xD4D4D4, 0x1E1E1E};
/** The margin beside the text (fold margin) in the dark look, and its fold marks. */
inline constexpr quint32 kDarkMargin = 0x2A2A2A;
inline constexpr quint32 kDarkFoldLines = 0x909090;

/** What a field shows for the colours chosen in the preferences: the look's own pair
 *  while the chosen one is the designed black on white (or the dark look's pair, which a
 *  start in the dark look stores), else the chosen colours, which always win. */
FieldColors shownColors(FieldColors chosen, bool dark);

/** An indicator colour made readable on dark paper: its hue kept, its lightness raised
 *  to at least two thirds. Light colours stay. */
quint32 readableOnDark(quint32 bgr);

/** Whether the dark look is in force in this program now. */
bool inForce();

/**
 * The look of this program: puts the choice in force on the application and tells every
 * text field (changed()). One per program, made on first use.
 */
class Look : public QObject
{
    Q_OBJECT

public:
    static Look &instance();

    Choice choice() const { return m_choice; }
    bool dark() const { return inForce(); }
    /** Whether the desktop counts as dark (read once, when first asked). */
    bool desktopDark();
    /** What the desktop is, as another source (or a test) tells it; applied at once. */
    void setDesktopDark(bool dark);
    /** Puts the choice in force on the application and every field at once. */
    void setChoice(Choice choice);
    /** Reads the stored choice and puts it in force: every program's start. */
    void start(const SettingsStore &store);

signals:
    /** The look in force changed (dark or light), after the palette was set. */
    void changed(bool dark);

private:
    explicit Look(QObject *parent);
    void apply();

    Choice m_choice = Choice::FollowDesktop;
    QPalette m_platformPalette;
    bool m_platformDark = false;
    int m_desktopDark = -1; // unknown until asked
    QString m_platformStyle;
    bool m_styleChanged = false;
    bool m_paletteChanged = false;
};

} // namespace darklook
