#pragma once

#include "i18n/message_key.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// One language's texts by message key. Built once, on first use, and never changed.
using LanguageTable = QHash<QString, QString>;

// The message catalogue: which language table serves which locale.
class Messages {
public:
    // The locale whose table answers every key that the current locale's table does not.
    static QLocale fallbackLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

    static const LanguageTable& intlEnUs();
    static const LanguageTable& intlTraditionalChinese();
    static const LanguageTable& intlJapanese();
    static const LanguageTable& intlSpanish();
    static const LanguageTable& intlArabic();

    // Table keys (locale texts or bare language codes) with their tables, in catalogue order.
    static const std::vector<std::pair<QString, const LanguageTable*>>& keys();

    // The text of `key` for `locale`: the table of its full locale text, else the table of its
    // language code, else English, else the key itself. QLocale::c() stands for "no locale".
    static QString lookUp(const QLocale& locale, const QString& key);
};

// The text of `key` in the current display language (Language::currentLocale).
QString translate(MessageKey key);

// translate(key) with its "%s" placeholders filled from `args`, in order. Surplus arguments are
// ignored; placeholders without an argument stay visible as "%s".
QString translateArgs(MessageKey key, const QStringList& args);

// The same for a key that arrives at run time (from the service, from a table of keys): it is
// not checked by the build, and an unknown key shows itself.
QString translateRuntimeKey(const QString& key);
QString translateRuntimeKeyArgs(const QString& key, const QStringList& args);
