/*
 * Applies the layout direction of the current display locale once at construction and again on
 * each change, and passes the system's locale events on to Language.
 */
#include "app/locale_binding.h"

#include "i18n/language.h"

#include <QEvent>
#include <QGuiApplication>

namespace {

void applyDirection(const QLocale& locale) {
    QGuiApplication::setLayoutDirection(Language::isRightToLeft(locale) ? Qt::RightToLeft
                                                                        : Qt::LeftToRight);
}

}  // namespace

LocaleBinding::LocaleBinding(QObject* parent) : QObject(parent) {
    applyDirection(Language::currentLocale().value());
    Language::currentLocale().listen(this, applyDirection);
    // A filter on the application object sees the events of other objects too, hence the check of
    // `watched`.
    qApp->installEventFilter(this);
}

bool LocaleBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::LocaleChange) {
        Language::onSystemLocaleChanged();
    }
    return QObject::eventFilter(watched, event);
}
