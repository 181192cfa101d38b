#include "platform/file_writer.h"
#include "platform/settings_store.h"
#include "platform/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>
#include <QUuid>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace quillfen {

namespace {

constexpr auto kFormat = QSettings::IniFormat;
const QString kOrganisation = QStringLiteral("Velmora");

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

std::optional<QByteArray> fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

using Values = QList<std::pair<QString, QVariant>>;

Values valuesOf(const QSettings& s) {
    Values v;
    for (const QString& key : s.allKeys())
        v.emplaceBack(key, s.value(key));
    return v;
}

// Whether the bytes of `path` parse to exactly `expected`. They are parsed from a copy
// under another name, since Qt answers a second QSettings of one file from its cache.
bool fileHolds(const QString& path, const Values& expected) {
    const std::optional<QByteArray> bytes = fileBytes(path);
    if (!bytes)
        return false;
    QTemporaryFile copy(QFileInfo(path).absolutePath() + QStringLiteral("/.verify-XXXXXX.ini"));
    if (!copy.open() || copy.write(*bytes) != bytes->size() || !copy.flush())
        return false;
    copy.close();
    const QSettings written(copy.fileName(), kFormat);
    if (written.status() != QSettings::NoError || written.allKeys().size() != expected.size())
        return false;
    for (const auto& [key, value] : expected)
        if (written.value(key) != value)
            return false;
    return true;
}

// The new file keeps the old one's permissions. And Qt reloads a cached settings file
// only when its size or its time to the millisecond changed, so the new file must not
// carry the old one's time.
void matchPrevious(const std::string& file, const std::string& previous) {
    struct stat old, now;
    if (::stat(previous.c_str(), &old) != 0 || ::stat(file.c_str(), &now) != 0)
        return;
    ::chmod(file.c_str(), old.st_mode & 07777);
    const auto ms = [](const timespec& t) {
        return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    if (ms(now.st_mtim) > ms(old.st_mtim))
        return;
    const std::int64_t next = ms(old.st_mtim) + 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(next / 1000), long(next % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

class QtSettingsStore final : public SettingsStore {
public:
    std::optional<std::string> read(const std::string& name) override {
        // A fresh QSettings for every call, so each read sees the file as it is now.
        const QSettings settings(kFormat, QSettings::UserScope, kOrganisation);
        const QVariant v = settings.value(QString::fromStdString(name));
        if (!v.isValid())
            return std::nullopt;
        // An INI value with commas reads as a list; it is no integer either way.
        if (v.typeId() == QMetaType::QStringList)
            return v.toStringList().join(QLatin1Char(',')).toStdString();
        if (v.typeId() != QMetaType::QString)
            return std::string(); // a typed value (@Variant): not plain digits
        return v.toString().toStdString();
    }

    // QSettings writes the new file over the old one even when a short write cut it
    // off, and reports success. So it writes a copy beside the settings file, the copy
    // is checked, and only a complete copy is renamed over the settings file.
    void write(const std::string& name, std::uint32_t value) override {
        QSettings user(kFormat, QSettings::UserScope, kOrganisation);
        user.setFallbacksEnabled(false); // what the user's own file holds
        const QString path = user.fileName();
        const QString dir = QFileInfo(path).absolutePath();
        const QFileInfo info(path);
        if (user.status() != QSettings::NoError || (info.exists() && !info.isFile()) ||
            !QDir().mkpath(dir))
            throw UserError(failedToSetDataText(name));

        const QString key = QString::fromStdString(name);
        const QString text = QString::number(value); // plain digits in the file
        Values expected = valuesOf(user);
        expected.removeIf([&](const auto& kv) { return kv.first == key; });
        expected.emplaceBack(key, text);

        const QString scratch = dir + QStringLiteral("/.Velmora-") +
                                QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".ini");
        bool ok = true;
        if (const std::optional<QByteArray> old = fileBytes(path))
            ok = !writeFileReplacing(nativePath(scratch),
                                     std::string_view(old->constData(), std::size_t(old->size())));
        if (ok) {
            QSettings copy(scratch, kFormat);
            copy.setValue(key, text);
            copy.sync();
            ok = copy.status() == QSettings::NoError;
        }
        ok = ok && fileHolds(scratch, expected);
        if (ok) {
            matchPrevious(nativePath(scratch), nativePath(path));
            ok = std::rename(nativePath(scratch).c_str(), nativePath(path).c_str()) == 0;
        }
        if (!ok) {
            QFile::remove(scratch);
            throw UserError(failedToSetDataText(name));
        }
    }
};

} // namespace

SettingsStore& userSettingsStore() {
    static QtSettingsStore store;
    return store;
}

} // namespace quillfen
