#include "ui/router/app_pages.h"

#include "ui/pages/feedback/feedback_binding.h"
#include "ui/pages/feedback/feedback_page.h"
#include "ui/pages/languages/languages_binding.h"
#include "ui/pages/languages/languages_page.h"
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

QList<GetPage> AppPages::routes() {
    return {
        GetPage::of<MainBinding, MainPage>(QString::fromLatin1(main)),
        GetPage::of<LanguagesBinding, LanguagesPage>(QString::fromLatin1(languages)),
        GetPage::of<FeedbackBinding, FeedbackPage>(QString::fromLatin1(feedback)),
        GetPage::of<LogBinding, LogPage>(QString::fromLatin1(log)),
        GetPage::of<ReportRecordListBinding, ReportRecordListPage>(
            QString::fromLatin1(reportRecordList)),
        GetPage::of<ReportDetailsBinding, ReportDetailsPage>(QString::fromLatin1(reportDetails)),
        GetPage::of<ReportProblemBinding, ReportProblemPage>(QString::fromLatin1(reportProblem)),
        GetPage::of<ReplyProblemBinding, ReplyProblemPage>(QString::fromLatin1(replyProblem)),
    };
}
