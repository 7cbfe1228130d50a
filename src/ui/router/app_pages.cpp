/*
 * Maps route names to the screens behind them and offers a shortcut for opening one. The table is
 * handed to a Navigator, which looks names up in it and then calls the row's binding and page
 * functions, so listing a screen here creates nothing yet. A new screen needs its name constant in
 * the header, its binding and page includes, and a row in the table.
 */
#include "ui/router/app_pages.h"

#include "ui/pages/about/about_binding.h"
#include "ui/pages/about/about_page.h"
#include "ui/pages/account/account_binding.h"
#include "ui/pages/account/account_page.h"
#include "ui/pages/change_password/change_password_binding.h"
#include "ui/pages/change_password/change_password_page.h"
#include "ui/pages/delete_account/delete_account_binding.h"
#include "ui/pages/delete_account/delete_account_page.h"
#include "ui/pages/device_list/device_list_binding.h"
#include "ui/pages/device_list/device_list_page.h"
#include "ui/pages/feedback/feedback_binding.h"
#include "ui/pages/feedback/feedback_page.h"
#include "ui/pages/forget_password/forget_password_binding.h"
#include "ui/pages/forget_password/forget_password_page.h"
#include "ui/pages/languages/languages_binding.h"
#include "ui/pages/languages/languages_page.h"
#include "ui/pages/location_list/location_list_binding.h"
#include "ui/pages/location_list/location_list_page.h"
#include "ui/pages/log/log_binding.h"
#include "ui/pages/log/log_page.h"
#include "ui/pages/main/main_binding.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/report_problem/add_problem/report_problem_binding.h"
#include "ui/pages/report_problem/add_problem/report_problem_page.h"
#include "ui/pages/report_problem/reply_problem/reply_problem_binding.h"
#include "ui/pages/report_problem/reply_problem/reply_problem_page.h"
#include "ui/pages/report_problem/report_details/report_details_binding.h"
#include "ui/pages/report_problem/report_details/report_details_page.h"
#include "ui/pages/report_problem/report_record_list/report_record_list_binding.h"
#include "ui/pages/report_problem/report_record_list/report_record_list_page.h"
#include "ui/pages/set_password/set_password_binding.h"
#include "ui/pages/set_password/set_password_page.h"
#include "ui/pages/sign_in/sign_in_binding.h"
#include "ui/pages/sign_in/sign_in_page.h"
#include "ui/pages/sign_up/sign_up_binding.h"
#include "ui/pages/sign_up/sign_up_page.h"

// The pairing in each row is checked by the compiler: the page is constructed with the controller
// type its binding returns, so a page combined with a foreign binding does not build. The name is
// not checked that way. A constant without a row compiles, but pushing it only logs a warning and
// opens nothing. Names must be unique, because the lookup stops at the first match and a second
// row of the same name would never be reached.
QList<GetPage> AppPages::routes() {
    return {
        GetPage::of<MainBinding, MainPage>(QString::fromLatin1(main)),
        GetPage::of<SignInBinding, SignInPage>(QString::fromLatin1(signIn)),
        GetPage::of<SignUpBinding, SignUpPage>(QString::fromLatin1(signUp)),
        GetPage::of<ForgetPasswordBinding, ForgetPasswordPage>(QString::fromLatin1(forgetPassword)),
        GetPage::of<AccountBinding, AccountPage>(QString::fromLatin1(account)),
        GetPage::of<ChangePasswordBinding, ChangePasswordPage>(QString::fromLatin1(changePassword)),
        GetPage::of<DeleteAccountBinding, DeleteAccountPage>(QString::fromLatin1(deleteAccount)),
        GetPage::of<DeviceListBinding, DeviceListPage>(QString::fromLatin1(devices)),
        GetPage::of<LanguagesBinding, LanguagesPage>(QString::fromLatin1(languages)),
        GetPage::of<LocationListBinding, LocationListPage>(QString::fromLatin1(locationList)),
        GetPage::of<SetPasswordBinding, SetPasswordPage>(QString::fromLatin1(setPassword)),
        GetPage::of<AboutBinding, AboutPage>(QString::fromLatin1(about)),
        GetPage::of<FeedbackBinding, FeedbackPage>(QString::fromLatin1(feedback)),
        GetPage::of<LogBinding, LogPage>(QString::fromLatin1(log)),
        GetPage::of<ReportRecordListBinding, ReportRecordListPage>(
            QString::fromLatin1(reportRecordList)),
        GetPage::of<ReportDetailsBinding, ReportDetailsPage>(QString::fromLatin1(reportDetails)),
        GetPage::of<ReportProblemBinding, ReportProblemPage>(QString::fromLatin1(reportProblem)),
        GetPage::of<ReplyProblemBinding, ReplyProblemPage>(QString::fromLatin1(replyProblem)),
    };
}

// Does nothing when no navigator exists, for example after it has been destroyed. It passes no
// arguments, takes no result and drops push's success flag; callers that need any of these use the
// Navigator's push or toNamed directly.
void AppPages::open(const char* name) {
    if (Navigator* navigator = Navigator::current()) {
        navigator->push(QString::fromLatin1(name));
    }
}
