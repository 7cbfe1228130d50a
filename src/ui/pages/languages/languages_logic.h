#pragma once

#include "i18n/language.h"
#include "ui/pages/languages/languages_state.h"
#include "ui/router/page_logic.h"

#include <QList>

// The Languages screen's controller: offers the display languages and applies the user's pick.
class LanguagesLogic : public PageLogic {
    Q_OBJECT
public:
    LanguagesState state;

    // Builds the entries and marks the stored choice. A stored value that no entry offers
    // (written by another version) marks nothing.
    void onInit() override;

    // Stores `language` and makes it the display language at once.
    void onLanguageChanged(const Language& language);

    // The entries in the order shown: the system's language first.
    const QList<Language>& languages() const { return languages_; }

    // Entries are told apart by their stored value; the system entry matches only itself.
    bool isSelected(const Language& language) const;

private:
    QList<Language> languages_;
};
