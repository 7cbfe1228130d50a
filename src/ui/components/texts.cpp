/*
 * Runs the setter immediately, then hands a copy to the locale listener.
 */
#include "ui/components/texts.h"

#include "i18n/language.h"

void bindTexts(QObject* owner, std::function<void()> setTexts) {
    setTexts();
    Language::currentLocale().listen(owner, [setTexts](const QLocale&) { setTexts(); });
}
