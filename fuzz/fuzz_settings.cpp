// The settings store over an arbitrary Tagloom.conf: a file that cannot be used is moved
// aside whole (nothing of it lost), a sound one is left as it was, reads never fail, and a
// value written afterwards reads back as written.
#include "common/settingsstore.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString g_config;
const QString kApp = QStringLiteral("Tagloom");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A private configuration folder for the whole run, before the store looks for one.
    // In memory where there is a tmpfs: the store syncs every write to disk.
    char shm[] = "/dev/shm/tagloom-fuzz-settings-XXXXXX";
    char tmp[] = "/tmp/tagloom-fuzz-settings-XXXXXX";
    char *tmpl = ::access("/dev/shm", W_OK) == 0 ? shm : tmp;
    FUZZ_CHECK(::mkdtemp(tmpl));
    g_config = QString::fromLocal8Bit(tmpl);
    ::setenv("XDG_CONFIG_HOME", tmpl, 1);
    std::atexit([] { QDir(g_config).removeRecursively(); });
    // The store checks its file once per run, at the first use: with no file there, every
    // later read and write goes to the file, so each input exercises both.
    SettingsStore().ReadSetting(kApp, QStringLiteral("Settings"), QStringLiteral("x"), QString());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &app = kApp;
    const QString path = SettingsStore::filePath(app);
    FUZZ_CHECK(path.startsWith(g_config + QLatin1Char('/')));
    FUZZ_CHECK(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }

    const QString aside = SettingsStore::setAsideIfBroken(app);
    if (aside.isEmpty()) {
        FUZZ_CHECK(SettingsStore::looksSound(bytes));
        FUZZ_CHECK(fileBytes(path) == bytes);
    } else {
        FUZZ_CHECK(aside == path + QStringLiteral(".bad"));
        FUZZ_CHECK(!QFileInfo::exists(path));
        FUZZ_CHECK(fileBytes(aside) == bytes);
    }

    SettingsStore store;
    store.ReadSetting(app, QStringLiteral("Settings"), QStringLiteral("TextColor"),
                      QStringLiteral("0"));
    const QList<SettingsStore::Row> rows = store.ReadSection(app, QStringLiteral("Menu"));
    for (const SettingsStore::Row &row : rows)
        FUZZ_CHECK(store.ReadSetting(app, QStringLiteral("Menu"), row.first, QString())
                   == row.second);

    // A value made of the input's first bytes (as a path or a browser name could be) is
    // kept as written, next to whatever the file held.
    const QString value = QString::fromLatin1(bytes.left(64)).remove(QChar(0));
    store.WriteSetting(app, QStringLiteral("Settings"), QStringLiteral("Browser1"), value);
    FUZZ_CHECK(store.ReadSetting(app, QStringLiteral("Settings"), QStringLiteral("Browser1"),
                                 QStringLiteral("*"))
               == value);

    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    return 0;
}
