#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {

// Checked once per application and run, before the first read or write.
QSet<QString> &checkedApplications()
{
    static QSet<QString> set;
    return set;
}

std::unique_ptr<QSettings> open(const QString &application)
{
    if (!checkedApplications().contains(application)) {
        checkedApplications().insert(application);
        SettingsStore::setAsideIfBroken(application);
    }
    auto s = std::make_unique<QSettings>(SettingsStore::filePath(application), QSettings::IniFormat);
    return s;
}

bool looksBinary(const QByteArray &bytes)
{
    return bytes.contains('\0');
}

} // namespace

QString SettingsStore::filePath(const QString &application)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + application + QLatin1Char('/') + application
        + QStringLiteral(".conf");
}

QString SettingsStore::setAsideIfBroken(const QString &application)
{
    const QString path = filePath(application);
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    bool broken = false;
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        broken = true;
    } else {
        const QByteArray bytes = f.readAll();
        f.close();
        if (looksBinary(bytes)) {
            broken = true;
        } else {
            QSettings probe(path, QSettings::IniFormat);
            probe.allKeys();
            broken = probe.status() != QSettings::NoError;
        }
    }
    if (!broken)
        return QString();
    const QString aside = path + QStringLiteral(".bad");
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) {
        // Cannot move it: at least do not write over it in place.
        QFile::remove(path);
    }
    return aside;
}

QString SettingsStore::ReadSetting(const QString &application, const QString &section,
                                   const QString &key, const QString &defaultValue) const
{
    auto s = open(application);
    const QString full = section + QLatin1Char('/') + key;
    if (!s->contains(full))
        return defaultValue;
    const QVariant v = s->value(full);
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void SettingsStore::WriteSetting(const QString &application, const QString &section,
                                 const QString &key, const QString &value)
{
    auto s = open(application);
    QDir().mkpath(QFileInfo(filePath(application)).absolutePath());
    s->setValue(section + QLatin1Char('/') + key, value);
    s->sync();
}

QList<SettingsStore::Row> SettingsStore::ReadSection(const QString &application,
                                                     const QString &section) const
{
    auto s = open(application);
    s->beginGroup(section);
    QStringList keys = s->childKeys();
    std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        bool okA = false, okB = false;
        const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
        if (okA && okB)
            return na < nb;
        if (okA != okB)
            return okA; // numbers first
        return a < b;
    });
    QList<Row> rows;
    for (const QString &k : keys) {
        const QVariant v = s->value(k);
        rows << Row(k, v.userType() == QMetaType::QStringList
                           ? v.toStringList().join(QLatin1Char(','))
                           : v.toString());
    }
    s->endGroup();
    return rows;
}

bool SettingsStore::DeleteSection(const QString &application, const QString &section)
{
    auto s = open(application);
    if (!s->childGroups().contains(section))
        return false;
    s->remove(section);
    s->sync();
    return s->status() == QSettings::NoError;
}
