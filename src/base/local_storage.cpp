/*
 * Keeps small settings in one JSON object in memory and mirrors it to a file. The static calls go
 * to a single store object held in a function-local static, which init replaces and loads. Reads
 * are answered from memory; a write or removal changes memory first and then rewrites the file.
 * init has to run before the first read that should see saved values, because an earlier call gets
 * a store without a path.
 */
#include "base/local_storage.h"

#include "base/file_utils.h"
#include "base/json_text.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"

#include <QFile>

LocalStorageWindows::LocalStorageWindows(QString filePath) : filePath_(std::move(filePath)) {}

// Starts from an empty object and replaces it only with a parsed object, so a missing, empty,
// malformed or non-object file leaves an empty store.
void LocalStorageWindows::load() {
    cachedPreferences_ = nlohmann::ordered_json::object();
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray text = file.readAll();
    if (text.isEmpty()) {
        return;
    }
    auto json = parseJsonText(text.toStdString());
    if (json.is_object()) {
        cachedPreferences_ = std::move(json);
    }
}

bool LocalStorageWindows::getBool(const QString& key) const {
    auto it = cachedPreferences_.find(key.toStdString());
    // An absent key and a value of another type both read as false; without the type check, get
    // would throw.
    return it != cachedPreferences_.end() && it->is_boolean() && it->get<bool>();
}

QString LocalStorageWindows::getString(const QString& key) const {
    auto it = cachedPreferences_.find(key.toStdString());
    if (it == cachedPreferences_.end() || !it->is_string()) {
        return QString();
    }
    return QString::fromStdString(it->get<std::string>());
}

bool LocalStorageWindows::setValue(const QString& key, nlohmann::ordered_json value) {
    // Memory changes before the write, so after a false result reads in this run still see the new
    // value while the file is behind.
    cachedPreferences_[key.toStdString()] = std::move(value);
    return persist();
}

bool LocalStorageWindows::remove(const QString& key) {
    cachedPreferences_.erase(key.toStdString());
    return persist();
}

bool LocalStorageWindows::persist() {
    QString error;
    if (filePath_.isEmpty()) {
        error = QStringLiteral("the settings store is not initialised");
    } else if (!FileUtils::writePrivateFile(QByteArray::fromStdString(cachedPreferences_.dump()),
                                            filePath_)) {
        error = QStringLiteral("cannot write ") + filePath_;
    }
    if (!error.isEmpty()) {
        loggerManager().writeOperationLog(QStringLiteral("Error saving preferences to disk: ") +
                                          error);
        return false;
    }
    return true;
}

std::unique_ptr<LocalStorageWindows>& LocalStorage::holder() {
    static std::unique_ptr<LocalStorageWindows> storage;
    return storage;
}

LocalStorageWindows& LocalStorage::impl() {
    auto& storage = holder();
    if (!storage) {
        // Used before init: reads see nothing and writes report failure.
        storage = std::make_unique<LocalStorageWindows>(QString());
    }
    return *storage;
}

void LocalStorage::init() {
    initWithFile(PathConstant::windowsSpFilePath());
}

void LocalStorage::initWithFile(const QString& filePath) {
    // Destroys the previous store, so a reference obtained from impl() must not be kept across
    // this call.
    holder() = std::make_unique<LocalStorageWindows>(filePath);
    holder()->load();
}

bool LocalStorage::getBool(const QString& key) {
    return impl().getBool(key);
}

QString LocalStorage::getString(const QString& key) {
    return impl().getString(key);
}

bool LocalStorage::setBool(const QString& key, bool value) {
    return impl().setValue(key, value);
}

bool LocalStorage::setString(const QString& key, const QString& value) {
    // An empty text is stored as an absent key; getString returns an empty string for both.
    if (value.isEmpty()) {
        return impl().remove(key);
    }
    return impl().setValue(key, value.toStdString());
}

bool LocalStorage::remove(const QString& key) {
    return impl().remove(key);
}
