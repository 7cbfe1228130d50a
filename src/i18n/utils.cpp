#include "i18n/utils.h"

#include "i18n/language.h"

bool Utils::isArLanguage() {
    return QLocale::languageToCode(Language::currentLocale().value().language()) ==
           QLatin1String("ar");
}
