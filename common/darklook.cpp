/*
 * Decides whether the program is drawn dark and switches the application's style and palette to
 * match. The user's choice comes in through Look::start() or setChoice(), the desktop's state
 * through readDesktopHints() and desktopIsDark(); Look::apply() joins the two, changes what is
 * needed and emits changed(). The outcome is kept in g_inForce for the whole process. The Look
 * must first be made while the platform's own style and palette are still in place, because its
 * constructor records them as the ones to return to. shownColors() and readableOnDark() adapt
 * single colours and change no state.
 */
#include "darklook.h"

#include "settingsstore.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

namespace darklook {

namespace {

bool g_inForce = false;

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. Bits above the third
// byte are ignored.
QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 toBgr(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// Styles that draw every control with the palette's colours.
bool styleFollowsPalette(const QString &name)
{
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Case and outer blanks do not matter, so " Dark " is AlwaysDark. An empty, missing or unknown
// value follows the desktop.
Choice choiceFromSetting(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("light"))
        return Choice::AlwaysLight;
    if (v == QLatin1String("dark"))
        return Choice::AlwaysDark;
    return Choice::FollowDesktop;
}

// These words must stay the ones choiceFromSetting() reads; "desktop" comes back as FollowDesktop
// because it is neither of the other two.
QString settingOf(Choice choice)
{
    switch (choice) {
    case Choice::AlwaysLight:
        return QStringLiteral("light");
    case Choice::AlwaysDark:
        return QStringLiteral("dark");
    case Choice::FollowDesktop:
        break;
    }
    return QStringLiteral("desktop");
}

Choice readChoice(const SettingsStore &store)
{
    return choiceFromSetting(store.ReadSetting(QString::fromLatin1(kApplication),
                                               QString::fromLatin1(kSection),
                                               QString::fromLatin1(kKey), QString()));
}

void storeChoice(SettingsStore &store, Choice choice)
{
    store.WriteSetting(QString::fromLatin1(kApplication), QString::fromLatin1(kSection),
                       QString::fromLatin1(kKey), settingOf(choice));
}

// The hints are asked in order of weight and the first that speaks decides. A dark window colour
// settles it; a light one does not, as the later hints may still say dark.
bool desktopIsDark(const DesktopHints &hints)
{
    if (hints.window.isValid() && hints.window.lightness() < 128)
        return true;
    // A named theme has the last word: "Adwaita:dark" and "Adwaita-dark" are dark, while plain
    // "Adwaita" is light whatever colorScheme says.
    const QString theme = hints.gtkTheme.trimmed().toLower();
    if (!theme.isEmpty())
        return theme.endsWith(QLatin1String(":dark")) || theme.endsWith(QLatin1String("-dark"));
    // gsettings prints the value in single quotes, 'prefer-dark', so they are taken off before
    // comparing.
    QString scheme = hints.colorScheme.trimmed();
    scheme.remove(QLatin1Char('\''));
    return scheme == QLatin1String("prefer-dark");
}

DesktopHints readDesktopHints(const QPalette &platformPalette)
{
    DesktopHints hints;
    hints.window = platformPalette.color(QPalette::Window);
    if (qEnvironmentVariableIsSet("TAGLOOM_NO_DESKTOP_LOOKUP"))
        return hints;
    hints.gtkTheme = qEnvironmentVariable("GTK_THEME");
    // desktopIsDark() decides on either of these alone, so the cost of running a program is
    // spared.
    if (hints.window.lightness() < 128 || !hints.gtkTheme.isEmpty())
        return hints;
    // GNOME 42 and later keep the dark preference here; the program is run directly,
    // with fixed arguments, and given half a second at most.
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return hints;
    QProcess p;
    p.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                        QStringLiteral("color-scheme")});
    // On a timeout or a failure colorScheme stays empty, which desktopIsDark() takes for light.
    if (p.waitForFinished(500) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        hints.colorScheme = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    else
        p.kill();
    return hints;
}

bool resolve(Choice choice, bool desktopDark)
{
    switch (choice) {
    case Choice::AlwaysLight:
        return false;
    case Choice::AlwaysDark:
        return true;
    case Choice::FollowDesktop:
        break;
    }
    return desktopDark;
}

QPalette darkPalette()
{
    const QColor window(0x2D, 0x2D, 0x2D);
    const QColor base(0x1E, 0x1E, 0x1E);
    const QColor text(0xE0, 0xE0, 0xE0);
    const QColor disabledText(0x80, 0x80, 0x80);
    const QColor button(0x3A, 0x3A, 0x3A);
    const QColor highlight(0x2A, 0x64, 0x96);
    // This constructor derives a full palette from one colour, so roles not set below still have a
    // fitting value.
    QPalette p(window);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, off ? disabledText : text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, off ? disabledText : text);
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, off ? disabledText : text);
        p.setColor(g, QPalette::BrightText, QColor(0xFF, 0x60, 0x60));
        p.setColor(g, QPalette::Light, QColor(0x50, 0x50, 0x50));
        p.setColor(g, QPalette::Midlight, QColor(0x44, 0x44, 0x44));
        p.setColor(g, QPalette::Mid, QColor(0x26, 0x26, 0x26));
        p.setColor(g, QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
        p.setColor(g, QPalette::Shadow, QColor(0x0A, 0x0A, 0x0A));
        p.setColor(g, QPalette::Highlight, off ? QColor(0x44, 0x44, 0x44) : highlight);
        p.setColor(g, QPalette::HighlightedText, off ? disabledText : QColor(Qt::white));
        p.setColor(g, QPalette::ToolTipBase, QColor(0x3C, 0x3C, 0x3C));
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::PlaceholderText, disabledText);
        p.setColor(g, QPalette::Link, QColor(0x6C, 0xB4, 0xFF));
        p.setColor(g, QPalette::LinkVisited, QColor(0xC0, 0x9C, 0xFF));
    }
    return p;
}

// Either built-in pair counts as "not chosen" and follows the look, so a dark pair kept from an
// earlier dark session turns back into the designed one. Any other pair is the user's own and is
// left alone.
FieldColors shownColors(FieldColors chosen, bool dark)
{
    if (chosen != kDesignedColors && chosen != kDarkColors)
        return chosen;
    return dark ? kDarkColors : kDesignedColors;
}

// Raises the HSL lightness to at least 170 of 255 and keeps hue and saturation. Black becomes the
// grey 0xAAAAAA, and dark blue 0x800000 becomes about 0xFF5555; a colour that is light enough
// comes back unchanged, apart from its top byte being cleared.
quint32 readableOnDark(quint32 bgr)
{
    QColor c = fromBgr(bgr & 0xFFFFFF).toHsl();
    constexpr int kLeast = 170;
    if (c.lightness() >= kLeast)
        return bgr & 0xFFFFFF;
    c.setHsl(c.hslHue(), c.hslSaturation(), kLeast);
    return toBgr(c.toRgb());
}

bool inForce()
{
    return g_inForce;
}

// The application object owns the Look and deletes it; the QPointer then turns null, so no
// dangling pointer is handed out. The application must exist before the first call.
Look &Look::instance()
{
    static QPointer<Look> look;
    if (!look)
        look = new Look(qApp);
    return *look;
}

Look::Look(QObject *parent) : QObject(parent)
{
    m_platformPalette = QGuiApplication::palette();
    m_platformDark = m_platformPalette.color(QPalette::Window).lightness() < 128;
    // Without widgets there is no style to ask, and m_platformStyle stays empty.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) && QApplication::style())
        m_platformStyle = QApplication::style()->name();
}

// A negative m_desktopDark means not asked yet. The answer is kept, since finding it may take up
// to half a second; only setDesktopDark() replaces it afterwards.
bool Look::desktopDark()
{
    if (m_desktopDark < 0)
        m_desktopDark = desktopIsDark(readDesktopHints(m_platformPalette)) ? 1 : 0;
    return m_desktopDark == 1;
}

void Look::setDesktopDark(bool dark)
{
    m_desktopDark = dark ? 1 : 0;
    apply();
}

// Applies the choice to the running program only; storeChoice() is what writes it to the settings.
void Look::setChoice(Choice choice)
{
    m_choice = choice;
    apply();
}

void Look::start(const SettingsStore &store)
{
    setChoice(readChoice(store));
}

void Look::apply()
{
    // Only "follow the desktop" asks the desktop.
    const bool dark = m_choice == Choice::FollowDesktop ? desktopDark() : resolve(m_choice, false);
    if (dark == g_inForce)
        return;
    // Set before the style and palette change, so code that runs during those calls already gets
    // the new answer from inForce().
    g_inForce = dark;
    const bool widgets = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    if (widgets) {
        if (dark) {
            // A style that may ignore the palette, say "breeze", gives way to Fusion; an empty
            // name means that there would be no style to return to.
            if (!styleFollowsPalette(m_platformStyle) && !m_platformStyle.isEmpty()) {
                QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
                m_styleChanged = true;
            }
            // A platform palette that is dark already is preferred to the built-in one, so the
            // desktop's own shades stay.
            QApplication::setPalette(m_platformDark ? m_platformPalette : darkPalette());
            m_paletteChanged = true;
        } else {
            if (m_styleChanged) {
                // The style goes back first, because standardPalette() below is asked of the style
                // in place at that moment.
                QApplication::setStyle(QStyleFactory::create(m_platformStyle));
                m_styleChanged = false;
            }
            // The desktop's own palette when it is light; a light one of the style's when
            // the desktop is dark and the user chose light.
            if (!m_platformDark) {
                if (m_paletteChanged)
                    QApplication::setPalette(m_platformPalette);
            } else {
                QApplication::setPalette(QApplication::style()->standardPalette());
            }
            m_paletteChanged = false;
        }
    }
    // Sent last, so receivers find the new style and palette in place; it is sent without widgets
    // too.
    emit changed(dark);
}

} // namespace darklook
