#pragma once

#include "ui/pages/languages/languages_logic.h"

// Creates the Languages screen's controller when its route opens.
class LanguagesBinding {
public:
    static LanguagesLogic* dependencies() { return new LanguagesLogic; }
};
