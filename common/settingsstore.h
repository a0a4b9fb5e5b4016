#pragma once

#include <QList>
#include <QPair>
#include <QString>

/** The per-user store of text values addressed by application, section and key:
 *  an INI file at $XDG_CONFIG_HOME/<application>/<application>.conf. */
class SettingsStore
{
public:
    using Row = QPair<QString, QString>;

    QString ReadSetting(const QString &application, const QString &section, const QString &key,
                        const QString &defaultValue) const;
    void WriteSetting(const QString &application, const QString &section, const QString &key,
                      const QString &value);
    /** The same for several keys of a section at once (key, value): one write of the file. */
    void WriteSettings(const QString &application, const QString &section, const QList<Row> &rows);
    /** Every key of the section with its value, first row to last (numeric keys in
     *  number order). */
    QList<Row> ReadSection(const QString &application, const QString &section) const;
    /** Removes the section; false when there was nothing to remove or it failed. */
    bool DeleteSection(const QString &application, const QString &section);

    /** Where an application's values live. */
    static QString filePath(const QString &application);

    /** A store file that cannot be read or parsed, or is over 1 MiB, is renamed to
     *  "<file>.bad" before anything is written over it; the run then starts from the
     *  defaults. Returns the
     *  path it was moved to, or an empty string when the file was sound or absent. Should
     *  the move fail, the file is left alone and the store reads defaults and writes
     *  nothing for the rest of the run. Runs by itself before a run's first use. */
    static QString setAsideIfBroken(const QString &application);

    /** Whether these bytes can be the contents of a store file: no NUL byte and valid
     *  UTF-8 (the INI reader takes the rest). */
    static bool looksSound(const QByteArray &bytes);
};
