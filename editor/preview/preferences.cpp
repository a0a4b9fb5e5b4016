#include "preferences.h"

#include "frmpreferences.h"
#include "webbrowser.h"
#include "common/darklook.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("Settings");
} // namespace

namespace prefs {

// The length is checked before the conversion, so at most eight digits reach it and it cannot
// overflow. "16777215" gives 0xFFFFFF; "16777216" also has eight digits but is out of range and
// gives the fallback, as do "-1" and "0xFF", which fail the digit test.
quint32 colorFromSetting(const QString &value, quint32 fallback)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v.size() > 8)
        return fallback;
    for (QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fallback;
    const qulonglong n = v.toULongLong();
    return n <= 0xFFFFFF ? quint32(n) : fallback;
}

Colors defaultColors(const QPalette &palette)
{
    if (palette.color(QPalette::Window).lightness() >= 128)
        return {0x000000, 0xFFFFFF};
    return {frmPreferences::fromQColor(palette.color(QPalette::Text)),
            frmPreferences::fromQColor(palette.color(QPalette::Base))};
}

} // namespace prefs

Preferences::Preferences(SettingsStore &settings, Dialogs &dialogs, QWidget *window,
                         TextField &field, std::function<void()> clearRecentList, QObject *parent)
    : QObject(parent), m_settings(settings), m_dialogs(dialogs), m_mainWindow(window),
      m_field(&field), m_clearRecentList(std::move(clearRecentList))
{
    // A switch of the look turns swatches of the designed or the dark pair with it; chosen
    // colours stay. The fields follow the look by themselves.
    connect(&darklook::Look::instance(), &darklook::Look::changed, this, [this](bool dark) {
        frmPreferences *w = m_window;
        if (!w)
            return;
        const darklook::FieldColors now{w->textColor(), w->backColor()};
        const darklook::FieldColors shown = darklook::shownColors(now, dark);
        if (shown != now) {
            w->setTextColor(shown.text);
            w->setBackColor(shown.back);
        }
    });
}

QString Preferences::stored(const prefs::Setting &setting) const
{
    if (qstrcmp(setting.key, prefs::kIEPath.key) != 0)
        return m_settings.ReadSetting(kApp, kSection, QString::fromLatin1(setting.key),
                                      QString::fromLatin1(setting.defaultValue));
    // The first slot's default is the desktop's web browser, looked up only while nothing
    // is stored; a stored path is used as it stands.
    const QString unset = QStringLiteral("\x01unset");
    const QString value = m_settings.ReadSetting(kApp, kSection, QString::fromLatin1(setting.key),
                                                 unset);
    // The marker stands for nothing stored. An empty value differs from it and is returned as it
    // is, so it does not start the browser lookup.
    return value == unset ? webbrowser::firstSlotDefault() : value;
}

frmPreferences *Preferences::window()
{
    if (frmPreferences *open = m_window)
        return open;
    auto *w = new frmPreferences(m_mainWindow);
    m_window = w;
    w->setTextColor(m_field->SelColor());
    w->setBackColor(m_field->BackColor());
    // A window made again after Cancel shows the settings in force, i.e. the stored ones.
    w->Text1->setText(stored(prefs::kIEPath));
    w->Text2->setText(stored(prefs::kOperaPath));
    w->Text3->setText(stored(prefs::kMurzillaPath));

    connect(w->Command3, &QPushButton::clicked, this, [this] { choosePath(1); });
    connect(w->Command4, &QPushButton::clicked, this, [this] { choosePath(2); });
    connect(w->Command5, &QPushButton::clicked, this, [this] { choosePath(3); });
    connect(w->cmdTextColor, &QPushButton::clicked, this, [this] { chooseColor(true); });
    connect(w->Command6, &QPushButton::clicked, this, [this] { chooseColor(false); });
    connect(w->Command7, &QPushButton::clicked, this, [this] {
        m_dialogs.message(m_window, preferencesString(103), QString(), Dialogs::Buttons::Ok,
                          Dialogs::Icon::None);
    });
    connect(w->Command1, &QPushButton::clicked, this, [this] { ok(); });
    connect(w, &frmPreferences::cancelled, this, [this] { cancel(); });
    connect(w->cmdClearRecentItems, &QPushButton::clicked, this, [this] {
        if (m_clearRecentList)
            m_clearRecentList();
    });
    return w;
}

frmPreferences *Preferences::loadedWindow() const
{
    return m_window;
}

void Preferences::LoadSettings()
{
    frmPreferences *w = window();
    w->Text1->setText(stored(prefs::kIEPath));
    w->Text2->setText(stored(prefs::kOperaPath));
    w->Text3->setText(stored(prefs::kMurzillaPath));
    // With nothing stored, the colours follow the desktop's palette; stored ones stand. In
    // the dark look the designed pair is stored, which the field shows dark (darklook).
    const prefs::Colors fallback = darklook::inForce()
                                     ? prefs::Colors{0x000000, 0xFFFFFF}
                                     : prefs::defaultColors(QGuiApplication::palette());
    const auto read = [this](const prefs::Setting &s, quint32 value) {
        return prefs::colorFromSetting(m_settings.ReadSetting(kApp, kSection,
                                                              QString::fromLatin1(s.key),
                                                              QString::number(value)),
                                       value);
    };
    // The swatches show what the field shows: the designed pair is dark in the dark look.
    const darklook::FieldColors shown = darklook::shownColors(
        {read(prefs::kTextColor, fallback.text), read(prefs::kBGColor, fallback.back)},
        darklook::inForce());
    w->setTextColor(shown.text);
    w->setBackColor(shown.back);
    ApplyColors();
}

void Preferences::SaveSettings()
{
    // With no window yet, window() makes and fills one, so there are fields to save from. Colours
    // are written in decimal because colorFromSetting() accepts nothing else.
    frmPreferences *w = window();
    const auto row = [](const prefs::Setting &s, const QString &value) {
        return SettingsStore::Row(QString::fromLatin1(s.key), value);
    };
    // One write of the file for the five values: this runs at every start too.
    m_settings.WriteSettings(kApp, kSection,
                             {row(prefs::kIEPath, w->Text1->text()),
                              row(prefs::kOperaPath, w->Text2->text()),
                              row(prefs::kMurzillaPath, w->Text3->text()),
                              row(prefs::kTextColor, QString::number(w->textColor())),
                              row(prefs::kBGColor, QString::number(w->backColor()))});
}

void Preferences::ApplyColors()
{
    ColorField(*m_field);
    SaveSettings();
}

void Preferences::ColorField(TextField &field)
{
    frmPreferences *w = window();
    // Colouring is no change of the text: the field raises no change for it.
    const qsizetype caret = field.SelStart();
    // The whole text takes the colour without being selected: on Linux a selection of it
    // would become the desktop's primary selection, in place of what the user selected.
    field.SetWholeTextColor(w->textColor());
    field.SetSelStart(caret);
    field.SetBackColor(w->backColor());
}

void Preferences::showWindow()
{
    frmPreferences *w = window();
    w->show();
    w->raise();
    w->activateWindow();
}

// Reads without making a window, so a preview after Cancel uses the stored paths. An index other
// than 1 or 2 means the third slot.
QString Preferences::field(int index) const
{
    if (m_window) {
        switch (index) {
        case 1:
            return m_window->Text1->text();
        case 2:
            return m_window->Text2->text();
        default:
            return m_window->Text3->text();
        }
    }
    switch (index) {
    case 1:
        return stored(prefs::kIEPath);
    case 2:
        return stored(prefs::kOperaPath);
    default:
        return stored(prefs::kMurzillaPath);
    }
}

QString Preferences::IEPath() const
{
    return field(1);
}
QString Preferences::OperaPath() const
{
    return field(2);
}
QString Preferences::MurzillaPath() const
{
    return field(3);
}

void Preferences::choosePath(int index)
{
    frmPreferences *w = window();
    QLineEdit *edit = index == 1 ? w->Text1 : index == 2 ? w->Text2 : w->Text3;
    Dialogs::FileRequest request;
    request.title = tr("Browse");
    // Linux programs carry no extension, so the first choice lists every file a program
    // may be; the second is everything.
    request.filters = {tr("Programs (*)"), tr("All files (*)")};
    request.startName = edit->text();
    if (!QFileInfo(edit->text()).isAbsolute())
        request.startDir = QStringLiteral("/usr/bin");
    const QString path = m_dialogs.openFile(w, request);
    if (!path.isEmpty())
        edit->setText(path);
}

void Preferences::chooseColor(bool text)
{
    frmPreferences *w = window();
    // The dialog is not given the swatch's colour; it starts from black.
    const Dialogs::ColorResult r = m_dialogs.chooseColor(w, QColor(Qt::black), false);
    if (!r.accepted || !r.color.isValid())
        return;
    // The swatch holds 0x00BBGGRR: pure red becomes 0x0000FF, stored as 255. The text field keeps
    // its colours until ApplyColors() runs.
    const quint32 bgr = frmPreferences::fromQColor(r.color);
    if (text)
        w->setTextColor(bgr);
    else
        w->setBackColor(bgr);
}

void Preferences::ok()
{
    ApplyColors();
    // Hidden, not destroyed: its fields go on giving the paths in force.
    if (m_window)
        m_window->hide();
}

void Preferences::cancel()
{
    // Closing drops the edits: the next use makes the window again from the store.
    frmPreferences *w = m_window;
    // Cleared before hiding, so that from here on field() reads the store although the old window
    // still exists.
    m_window = nullptr;
    if (w) {
        w->hide();
        // The cancelled signal comes from this window, so its deletion waits until control is back
        // in the event loop.
        w->deleteLater();
    }
}
