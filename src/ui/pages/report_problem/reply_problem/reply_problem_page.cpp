/*
 * Fits the shared report form to replies by passing it two text keys and a callback into the
 * controller.
 */
#include "ui/pages/report_problem/reply_problem/reply_problem_page.h"

#include "ui/pages/report_problem/reply_problem/reply_problem_logic.h"

// The callback keeps a reference, so the controller must outlive the page.
ReplyProblemPage::ReplyProblemPage(ReplyProblemLogic& logic, QWidget* parent)
    : ReportFormPage(
          "replyProblem", "feedBackReplyContentHint",
          [&logic](QString text, QStringList pictures) { return logic.submit(text, pictures); },
          parent) {}
