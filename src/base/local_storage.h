#pragma once

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

// The persistent store of small settings: one compact JSON object in config_sp.json, rewritten
// whole on every change. Booleans and strings are stored as they are; objects as JSON strings
// holding their own encoding.
class LocalStorageWindows {
public:
    explicit LocalStorageWindows(QString filePath);

    void load();
    bool getBool(const QString& key) const;
    QString getString(const QString& key) const;
    bool setValue(const QString& key, nlohmann::ordered_json value);
    bool remove(const QString& key);

private:
    bool persist();

    QString filePath_;
    nlohmann::ordered_json cachedPreferences_ = nlohmann::ordered_json::object();
};

// Facade of static operations over the implementation chosen by init. Used on the UI thread.
class LocalStorage {
public:
    // Loads the settings file of PathConstant.
    static void init();
    // Loads a given settings file; tests use it.
    static void initWithFile(const QString& filePath);

    static bool getBool(const QString& key);
    static QString getString(const QString& key);

    // Decodes the stored JSON text and converts it with `fromJson`; empty when the key is absent
    // or its text does not decode.
    template <typename FromJson>
    static auto getObj(const QString& key, FromJson fromJson) -> std::optional<
        std::decay_t<decltype(*std::optional(fromJson(nlohmann::ordered_json())))>> {
        const QString text = getString(key);
        if (text.isEmpty()) {
            return std::nullopt;
        }
        auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
        if (json.is_discarded()) {
            return std::nullopt;
        }
        return fromJson(json);
    }

    // The results are true when the file was written.
    static bool setBool(const QString& key, bool value);
    static bool setString(const QString& key, const QString& value);
    template <typename Record>
    static bool setObj(const QString& key, const Record& record) {
        return setString(key, QString::fromStdString(record.toJson().dump()));
    }
    static bool remove(const QString& key);

private:
    static LocalStorageWindows& impl();
    static std::unique_ptr<LocalStorageWindows>& holder();
};

// The settings keys.
namespace StorageKeys {
inline constexpr auto isUseProxy = "isUseProxy";
inline constexpr auto selectedLocation = "selected_location_key";
inline constexpr auto ipInfo = "ipInfo";
inline constexpr auto language = "language";
inline constexpr auto ignoreUpdate = "ignore_update_key";
inline constexpr auto account = "account_key";
inline constexpr auto password = "password_key";
inline constexpr auto remember = "remember_key";
}  // namespace StorageKeys
