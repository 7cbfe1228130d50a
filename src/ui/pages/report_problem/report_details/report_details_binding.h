#pragma once

#include "ui/pages/report_problem/report_details/report_details_logic.h"

// Creates the conversation screen's controller when its route opens.
class ReportDetailsBinding {
public:
    static ReportDetailsLogic* dependencies() { return new ReportDetailsLogic; }
};
