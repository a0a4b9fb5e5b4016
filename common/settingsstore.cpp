#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <memory>

namespace {

// Per store file and run: checked before the first use; false when a broken file could
// not be moved aside, so it must be neither read nor written over.
QHash<QString, bool> &usableFiles()
{
    static QHash<QString, bool> files;
    return files;
}

bool usable(const QString &application)
{
    const QString path = SettingsStore::filePath(application);
    auto it = usableFiles().find(path);
    if (it == usableFiles().end()) {
        const QString aside = SettingsStore::setAsideIfBroken(application);
        it = usableFiles().insert(path, aside.isEmpty() || !QFileInfo::exists(path));
    }
    return *it;
}

std::unique_ptr<QSettings> open(const QString &application)
{
    return std::make_unique<QSettings>(SettingsStore::filePath(application), QSettings::IniFormat);
}

// A hand-written "a,b" reads back as a list; the text is what was written.
QString asText(const QVariant &v)
{
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// The store holds a dozen short values; a file far larger is not one of ours.
constexpr qint64 kMaxStoreSize = qint64(1) << 20;

bool fileIsSound(const QString &path)
{
    const QFileInfo info(path);
    QFile f(path);
    if (!info.isFile() || info.size() > kMaxStoreSize || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || !SettingsStore::looksSound(bytes))
        return false;
    f.close();
    QSettings probe(path, QSettings::IniFormat);
    probe.allKeys();
    return probe.status() == QSettings::NoError;
}

} // namespace

QString SettingsStore::filePath(const QString &application)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + application + QLatin1Char('/') + application
         + QStringLiteral(".conf");
}

bool SettingsStore::looksSound(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

QString SettingsStore::setAsideIfBroken(const QString &application)
{
    const QString path = filePath(application);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (fileIsSound(path))
        return QString();
    // The newest broken file is kept as ".bad"; one that cannot be replaced stays, and the
    // broken file then takes the next free numbered name.
    QString aside = path + QStringLiteral(".bad");
    const QFileInfo old(aside);
    if ((old.isFile() || old.isSymLink()) && !old.isDir())
        QFile::remove(aside);
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n) {
        if (n > 99)
            return aside; // no free name: the caller leaves the file alone
        aside = path + QStringLiteral(".bad.") + QString::number(n);
    }
    QDir().rename(path, aside);
    return aside;
}

QString SettingsStore::ReadSetting(const QString &application, const QString &section,
                                   const QString &key, const QString &defaultValue) const
{
    if (!usable(application))
        return defaultValue;
    auto s = open(application);
    const QString full = section + QLatin1Char('/') + key;
    if (!s->contains(full))
        return defaultValue;
    return asText(s->value(full));
}

void SettingsStore::WriteSetting(const QString &application, const QString &section,
                                 const QString &key, const QString &value)
{
    if (!usable(application))
        return;
    auto s = open(application);
    QDir().mkpath(QFileInfo(filePath(application)).absolutePath());
    s->setValue(section + QLatin1Char('/') + key, value);
    s->sync();
}

void SettingsStore::WriteSettings(const QString &application, const QString &section,
                                  const QList<Row> &rows)
{
    if (!usable(application) || rows.isEmpty())
        return;
    auto s = open(application);
    QDir().mkpath(QFileInfo(filePath(application)).absolutePath());
    for (const Row &row : rows)
        s->setValue(section + QLatin1Char('/') + row.first, row.second);
    s->sync();
}

QList<SettingsStore::Row> SettingsStore::ReadSection(const QString &application,
                                                     const QString &section) const
{
    QList<Row> rows;
    if (!usable(application))
        return rows;
    auto s = open(application);
    s->beginGroup(section);
    QStringList keys = s->childKeys();
    // Numeric keys (the recent files "0" to "5") first, in number order; others by name.
    std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        bool okA = false, okB = false;
        const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
        if (okA && okB)
            return na < nb;
        if (okA != okB)
            return okA;
        return a < b;
    });
    for (const QString &k : keys)
        rows << Row(k, asText(s->value(k)));
    s->endGroup();
    return rows;
}

bool SettingsStore::DeleteSection(const QString &application, const QString &section)
{
    if (!usable(application))
        return false;
    auto s = open(application);
    if (!s->childGroups().contains(section))
        return false;
    s->remove(section);
    s->sync();
    return s->status() == QSettings::NoError;
}
