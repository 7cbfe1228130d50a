/*
 * Declares the variant of the shared report form whose submissions go to the reply controller.
 */
#pragma once

#include "ui/pages/report_problem/widgets/report_form_page.h"

class ReplyProblemLogic;

// The reply screen.
class ReplyProblemPage : public ReportFormPage {
    Q_OBJECT
public:
    explicit ReplyProblemPage(ReplyProblemLogic& logic, QWidget* parent = nullptr);
};
