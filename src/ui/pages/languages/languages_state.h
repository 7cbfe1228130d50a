#pragma once

#include "base/observable.h"
#include "i18n/language.h"

#include <QObject>
#include <optional>

// The Languages screen's state: the entry marked as chosen, if any.
class LanguagesState : public QObject {
    Q_OBJECT
public:
    Observable<std::optional<Language>> selected;
};
