/*
 * Fills the list of display languages, finds the stored one among them and applies a new pick.
 * Entries are compared by storedValue(), not by name, so a translated name does not affect the
 * match.
 */
#include "ui/pages/languages/languages_logic.h"

#include "base/local_storage.h"
#include "i18n/messages.h"

void LanguagesLogic::onInit() {
    languages_ = {
        {translate("systemLanguage"), std::nullopt},
        {QStringLiteral("English"), QLocale(QLocale::English, QLocale::UnitedStates)},
        {QStringLiteral("繁體中文"), QLocale(QLocale::Chinese, QLocale::Taiwan)},
        {QStringLiteral("日本語"), QLocale(QLocale::Japanese, QLocale::Japan)},
        {QStringLiteral("Español"), QLocale(QLocale::Spanish, QLocale::Spain)},
        {QStringLiteral("عربي"), QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates)},
    };
    const QString stored = LocalStorage::getString(StorageKeys::language);
    for (const Language& language : languages_) {
        if (language.storedValue() == stored) {
            state.selected.set(language);
            return;
        }
    }
}

void LanguagesLogic::onLanguageChanged(const Language& language) {
    // The page's marks follow this state, so setting it is what moves the mark.
    state.selected.set(language);
    language.save();
    language.use();
}

bool LanguagesLogic::isSelected(const Language& language) const {
    const std::optional<Language>& selected = state.selected();
    // With nothing selected this is false for every entry, the system one included.
    return selected && selected->storedValue() == language.storedValue();
}
