/*
 * Chooses the display locale and keeps it in one process-wide observable. At start the stored text
 * decides, or the system's locale when that text is empty; later a picked entry is applied with
 * use and remembered with save, two separate calls. A change of the system's locale counts only
 * while the stored text is empty.
 */
#include "i18n/language.h"

#include "base/local_storage.h"
#include "i18n/messages.h"

namespace {

// A POSIX "C" system locale names no language at all; it reads as the fallback language.
QLocale usableSystemLocale(const QLocale& systemLocale) {
    // Passing "C" on would also look like the "none yet" value that currentLocale starts with.
    return systemLocale.language() == QLocale::C ? Messages::fallbackLocale() : systemLocale;
}

// A stored choice is recognised by its prefix, so values this version never offered still
// land on the nearest table.
QLocale localeOfStoredChoice(const QString& stored) {
    static const std::pair<const char*, QLocale> prefixes[] = {
        {"zh", QLocale(QLocale::Chinese, QLocale::Taiwan)},
        {"ko", QLocale(QLocale::Chinese, QLocale::Taiwan)},
        {"es", QLocale(QLocale::Spanish, QLocale::Spain)},
        {"pt", QLocale(QLocale::Spanish, QLocale::Spain)},
        {"ar", QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates)},
        {"ja", QLocale(QLocale::Japanese, QLocale::Japan)},
    };
    for (const auto& [prefix, locale] : prefixes) {
        // Only the start of the text counts: "es_MX" matches "es" and gives Spanish for Spain.
        if (stored.startsWith(QLatin1String(prefix))) {
            return locale;
        }
    }
    // English has no row of its own, so "en_US" ends here like any unknown text.
    return Messages::fallbackLocale();
}

}  // namespace

QString Language::storedValue() const {
    return locale ? localeText(*locale) : QString();
}

void Language::save() const {
    LocalStorage::setString(StorageKeys::language, storedValue());
}

void Language::use(const QLocale& systemLocale) const {
    currentLocale().set(locale.value_or(usableSystemLocale(systemLocale)));
}

QLocale Language::init(const QLocale& systemLocale) {
    const QString stored = LocalStorage::getString(StorageKeys::language);
    // Empty covers both cases, nothing stored yet and the system entry saved, since storedValue
    // writes "" for that entry.
    const QLocale chosen =
        stored.isEmpty() ? usableSystemLocale(systemLocale) : localeOfStoredChoice(stored);
    currentLocale().set(chosen);
    return chosen;
}

void Language::onSystemLocaleChanged(const QLocale& systemLocale) {
    if (LocalStorage::getString(StorageKeys::language).isEmpty()) {
        currentLocale().set(usableSystemLocale(systemLocale));
    }
}

Observable<QLocale>& Language::currentLocale() {
    static Observable<QLocale> locale{QLocale::c()};
    return locale;
}

QString Language::localeText(const QLocale& locale) {
    // This text is what gets stored, and localeOfStoredChoice recognises it by the language code,
    // so the code has to stay in front.
    return QLocale::languageToCode(locale.language()) + QLatin1Char('_') +
           QLocale::territoryToCode(locale.territory());
}

bool Language::isRightToLeft(const QLocale& locale) {
    static const QStringList rightToLeft = {"ar", "fa", "he", "ps", "ur"};
    // The territory plays no part: Arabic is right to left for every country.
    return rightToLeft.contains(QLocale::languageToCode(locale.language()));
}
