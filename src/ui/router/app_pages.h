#pragma once

#include "ui/router/get_page.h"
#include "ui/router/navigator.h"

#include <QList>

// The named routes of the client's screens.
class AppPages {
public:
    static constexpr auto main = Navigator::kMainRoute;
    static constexpr auto languages = "/languages";
    static constexpr auto locationList = "/locationList";

    // Every route, in the order of the table.
    static QList<GetPage> routes();
};
