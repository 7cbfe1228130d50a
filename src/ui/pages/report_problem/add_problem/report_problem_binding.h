#pragma once

#include "ui/pages/report_problem/add_problem/report_problem_logic.h"

// Creates the new-report screen's controller when its route opens.
class ReportProblemBinding {
public:
    static ReportProblemLogic* dependencies() { return new ReportProblemLogic; }
};
