/*
 * Turns a message key into display text. The translate functions converge on translateRuntimeKey,
 * which asks Messages::lookUp with the locale that is current at that moment, so text fetched
 * earlier does not follow a later language change. lookUp tries the tables found through keys()
 * and its language-code index before English. Each table is a function-local static that lives
 * until the program ends, which is what keeps the raw pointers in both indexes valid.
 */
#include "i18n/messages.h"

#include "i18n/language.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A table compiled into the executable; a missing or malformed file gives an empty table, so
// every look-up falls through to English or to the key.
LanguageTable loadTable(const QString& resource) {
    LanguageTable table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return table;
    }
    // Malformed JSON gives a null document, whose object() is empty, so the loop below does not
    // run.
    const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        // Other value types are skipped rather than stored as empty text: a stored entry would
        // satisfy contains() in lookUp and stop the fall-through to English.
        if (it.value().isString()) {
            table.insert(it.key(), it.value().toString());
        }
    }
    return table;
}

// The catalogue re-keyed by the language code of each table key; a later key wins.
const QHash<QString, const LanguageTable*>& byLanguageCode() {
    static const QHash<QString, const LanguageTable*> tables = [] {
        QHash<QString, const LanguageTable*> result;
        // "es_MX" is indexed as "es"; a key with no underscore, such as "ar", is its own code.
        for (const auto& [tableKey, table] : Messages::keys()) {
            result.insert(tableKey.section('_', 0, 0), table);
        }
        return result;
    }();
    return tables;
}

const LanguageTable* fullMatch(const QString& localeText) {
    for (const auto& [tableKey, table] : Messages::keys()) {
        if (tableKey == localeText) {
            return table;
        }
    }
    return nullptr;
}

}  // namespace

const LanguageTable& Messages::intlEnUs() {
    static const LanguageTable table = loadTable(QStringLiteral(":/i18n/english.json"));
    return table;
}

const LanguageTable& Messages::intlTraditionalChinese() {
    static const LanguageTable table = loadTable(QStringLiteral(":/i18n/traditional_chinese.json"));
    return table;
}

const LanguageTable& Messages::intlJapanese() {
    static const LanguageTable table = loadTable(QStringLiteral(":/i18n/japanese.json"));
    return table;
}

const LanguageTable& Messages::intlSpanish() {
    static const LanguageTable table = loadTable(QStringLiteral(":/i18n/spanish.json"));
    return table;
}

const LanguageTable& Messages::intlArabic() {
    static const LanguageTable table = loadTable(QStringLiteral(":/i18n/arabic.json"));
    return table;
}

const std::vector<std::pair<QString, const LanguageTable*>>& Messages::keys() {
    // The first call loads all five tables, because each accessor below runs to supply an address.
    static const auto catalogue = [] {
        std::vector<std::pair<QString, const LanguageTable*>> result;
        const auto add = [&result](const QStringList& tableKeys, const LanguageTable& table) {
            for (const QString& tableKey : tableKeys) {
                result.emplace_back(tableKey, &table);
            }
        };
        add({"zh_CN", "zh_HK", "zh_MO", "zh_TW", "ko_KR"}, intlTraditionalChinese());
        add({"ja_JP"}, intlJapanese());
        add({"es_ES", "es_AR", "es_MX", "es_BO", "es_CL", "es_PA", "es_VE",
             "es_CO", "es_PE", "es_CR", "es_DO", "es_EC", "es_SV", "es_GT",
             "es_HN", "es_NI", "es_PY", "es_PR", "es_UY", "pt_BR", "pt_PT"},
            intlSpanish());
        add({"ar"}, intlArabic());
        add({"en_US"}, intlEnUs());
        return result;
    }();
    return catalogue;
}

QString Messages::lookUp(const QLocale& locale, const QString& key) {
    if (locale.language() == QLocale::C) {
        return key;
    }
    if (const LanguageTable* table = fullMatch(Language::localeText(locale));
        table && table->contains(key)) {
        return table->value(key);
    }
    // A Spanish locale outside the catalogue, such as es_US, misses the full match and is served
    // here through "es". A language without an entry yields a null pointer, which the condition
    // rejects.
    if (const LanguageTable* table =
            byLanguageCode().value(QLocale::languageToCode(locale.language()));
        table && table->contains(key)) {
        return table->value(key);
    }
    return intlEnUs().value(key, key);
}

namespace {

QString keyText(MessageKey key) {
    // The view's length is passed explicitly, and each byte becomes one character, so a key with
    // multi-byte characters would not match its table entry.
    return QString::fromLatin1(key.name().data(), qsizetype(key.name().size()));
}

}  // namespace

QString translate(MessageKey key) {
    return translateRuntimeKey(keyText(key));
}

QString translateArgs(MessageKey key, const QStringList& args) {
    return translateRuntimeKeyArgs(keyText(key), args);
}

QString translateRuntimeKey(const QString& key) {
    return Messages::lookUp(Language::currentLocale().value(), key);
}

QString translateRuntimeKeyArgs(const QString& key, const QStringList& args) {
    static const QString placeholder = QStringLiteral("%s");
    QString text = translateRuntimeKey(key);
    // With "%s of %s" and the arguments "3" and "10", the first match is at 0 and the search
    // resumes at 1; the second is at 5, giving "3 of 10".
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(placeholder, from);
        if (at < 0) {
            break;
        }
        text.replace(at, placeholder.size(), arg);
        // An argument that itself holds "%s" is never filled again.
        from = at + arg.size();
    }
    return text;
}
