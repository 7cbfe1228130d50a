#pragma once

#include "base/observable.h"

#include <QLocale>
#include <QString>
#include <optional>

// One display language the user can pick. An entry without a locale stands for the operating
// system's language.
struct Language {
    QString name;
    std::optional<QLocale> locale;

    friend bool operator==(const Language&, const Language&) = default;

    // The text stored under "language": the locale text, or "" for the system's language.
    QString storedValue() const;

    // Stores this entry as the user's choice.
    void save() const;

    // Makes this entry the current display language; the system entry takes `systemLocale`.
    void use(const QLocale& systemLocale = QLocale::system()) const;

    // The locale to start with, from the stored choice (the system's locale when none is
    // stored). It also becomes the current locale.
    static QLocale init(const QLocale& systemLocale = QLocale::system());

    // The operating system's locale changed while the client runs: with no stored choice the
    // display language follows it; an explicit choice stays.
    static void onSystemLocaleChanged(const QLocale& systemLocale = QLocale::system());

    // The process-wide display locale. Until init it holds QLocale::c(), meaning "none yet".
    static Observable<QLocale>& currentLocale();

    // Language code, "_" and country code, e.g. "en_US" (deprecated codes already replaced).
    static QString localeText(const QLocale& locale);

    // True for the languages written right to left: "ar", "fa", "he", "ps", "ur".
    static bool isRightToLeft(const QLocale& locale);
};
