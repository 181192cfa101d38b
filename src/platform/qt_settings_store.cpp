#include "platform/file_writer.h"
#include "platform/ini_lines.h"
#include "platform/settings_store.h"
#include "platform/user_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <cerrno>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

constexpr auto kFormat = QSettings::IniFormat;
// A literal, not a QString object: a store used while the program's statics are still being
// made must not find the name empty (QSettings then writes "Unknown Organization.ini").
constexpr auto kOrganisation = "Velmora";

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The file's bytes; nothing with `err` clear when there is no file.
std::optional<std::string> fileBytes(const std::string& path, std::error_code& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            err = {errno, std::system_category()};
        return std::nullopt;
    }
    std::string bytes;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = {errno, std::system_category()};
        if (n <= 0)
            break;
        bytes.append(buf, std::size_t(n));
    }
    ::close(fd);
    if (err)
        return std::nullopt;
    return bytes;
}

std::int64_t milliseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Qt reloads a cached settings file only when its size or its time to the millisecond
// changed: a rewrite of the same size within that millisecond gets the next one.
void markChanged(const std::string& path, const std::optional<struct stat>& before) {
    struct stat now;
    if (!before || ::stat(path.c_str(), &now) != 0 || now.st_size != before->st_size ||
        milliseconds(now.st_mtim) > milliseconds(before->st_mtim))
        return;
    const std::int64_t next = milliseconds(before->st_mtim) + 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(next / 1000), long(next % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The directory and its parents, as far as they are missing.
std::error_code makeDirectories(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::error_code()
                                   : std::make_error_code(std::errc::not_a_directory);
    if (errno != ENOENT)
        return {errno, std::system_category()};
    const std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        if (const std::error_code e = makeDirectories(dir.substr(0, slash)))
            return e;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {errno, std::system_category()};
    return {};
}

class QtSettingsStore final : public SettingsStore {
public:
    std::optional<std::string> read(const std::string& name) override {
        // A fresh QSettings for every call, so each read sees the file as it is now.
        const QSettings settings(kFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation));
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

    std::optional<std::string> readVerbatim(const std::string& name) override {
        // The user's file first, then the machine-wide one, as QSettings falls back.
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            const QSettings settings(kFormat, scope, QString::fromLatin1(kOrganisation));
            std::error_code err;
            if (const auto text = fileBytes(nativePath(settings.fileName()), err))
                if (auto value = iniValueText(*text, name))
                    return value;
        }
        return std::nullopt;
    }

    std::string location() const override { return nativePath(userFile()); }

    // The value's line is set in the file as it stands and the file is written as the CSV
    // report is: a complete new file renamed into place, never over a file the user may
    // not write, in place where the directory takes no new file.
    void write(const std::string& name, std::uint32_t value) override {
        const std::string path = location();
        const auto fail = [&](const std::error_code& err) {
            throw UserError(failedToSetDataText(name) + "\n" + path + ": " + err.message());
        };
        if (const std::error_code e =
                makeDirectories(nativePath(QFileInfo(userFile()).absolutePath())))
            fail(e);
        std::optional<struct stat> before;
        if (struct stat st; ::stat(path.c_str(), &st) == 0)
            before = st;
        std::error_code err;
        const std::optional<std::string> old = fileBytes(path, err);
        if (err)
            fail(err);
        const std::string text = setIniValue(old.value_or(""), name, std::to_string(value));
        if (const std::error_code e = writeFileReplacing(path, text))
            fail(e);
        markChanged(path, before);
    }

private:
    static QString userFile() {
        const QSettings user(kFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation));
        return user.fileName();
    }
};

} // namespace

SettingsStore& userSettingsStore() {
    static QtSettingsStore store;
    return store;
}

} // namespace quillfen
