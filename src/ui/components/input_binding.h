#pragma once

#include "base/observable.h"

#include <functional>

class InputWidget;

// Keeps an input's text and a screen state's text equal in both directions: typing sets the
// state, and a state changed by the controller (a remembered e-mail) shows in the input. Enter
// or Return in the input runs `onSubmit` when given.
void bindInputText(InputWidget* input, Observable<QString>& text,
                   std::function<void()> onSubmit = {});

// Keeps an input's obscuring equal to a screen state's flag; the eye button flips the flag.
void bindObscure(InputWidget* input, Observable<bool>& obscure);
