/*
 * Gives the shared form a submit callback that holds the controller by reference, so the
 * controller must outlive its use.
 */
#include "ui/pages/report_problem/add_problem/report_problem_page.h"

#include "ui/pages/report_problem/add_problem/report_problem_logic.h"

ReportProblemPage::ReportProblemPage(ReportProblemLogic& logic, QWidget* parent)
    : ReportFormPage(
          "addReport", "pleaseInput",
          [&logic](QString text, QStringList pictures) { return logic.submit(text, pictures); },
          parent) {}
