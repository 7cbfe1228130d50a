#pragma once

#include "ui/router/get_page.h"
#include "ui/router/navigator.h"

#include <QList>

// The named routes of the client's screens.
class AppPages {
public:
    static constexpr auto main = Navigator::kMainRoute;
    static constexpr auto signIn = "/signIn";
    static constexpr auto signUp = "/signUp";
    static constexpr auto forgetPassword = "/forgetPassword";
    static constexpr auto account = "/account";
    static constexpr auto changePassword = "/changePassword";
    static constexpr auto deleteAccount = "/deleteAccount";
    static constexpr auto devices = "/devices";
    static constexpr auto languages = "/languages";
    static constexpr auto locationList = "/locationList";
    static constexpr auto setPassword = "/setPassword";
    static constexpr auto about = "/about";
    static constexpr auto reportRecordList = "/reportRecordList";
    static constexpr auto log = "/log";
    static constexpr auto feedback = "/feedback";
    static constexpr auto reportDetails = "/reportDetails";
    static constexpr auto reportProblem = "/reportProblem";
    static constexpr auto replyProblem = "/replyProblem";

    // Every route, in the order of the table.
    static QList<GetPage> routes();
    // Opens the route `name` on top in the application's navigator, when there is one.
    static void open(const char* name);
};
