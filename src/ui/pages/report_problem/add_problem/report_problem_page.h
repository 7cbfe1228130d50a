/*
 * Declares the form page whose submissions go to a ReportProblemLogic passed in by reference.
 */
#pragma once

#include "ui/pages/report_problem/widgets/report_form_page.h"

class ReportProblemLogic;

// The new-report screen.
class ReportProblemPage : public ReportFormPage {
    Q_OBJECT
public:
    explicit ReportProblemPage(ReportProblemLogic& logic, QWidget* parent = nullptr);
};
