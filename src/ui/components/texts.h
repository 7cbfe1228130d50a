#pragma once

#include <QObject>
#include <functional>

// Sets `owner`'s texts now and again whenever the display language changes, for as long as
// `owner` lives.
void bindTexts(QObject* owner, std::function<void()> setTexts);
