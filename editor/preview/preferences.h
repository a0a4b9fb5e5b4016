#pragma once

#include <QObject>
#include <QString>

class Editor;

/** The preferences window and the settings in force (its fields). */
class Preferences : public QObject
{
    Q_OBJECT

public:
    explicit Preferences(Editor &editor);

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

private:
    Editor &m_editor;
};
