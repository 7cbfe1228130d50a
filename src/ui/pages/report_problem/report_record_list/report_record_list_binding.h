#pragma once

#include "ui/pages/report_problem/report_record_list/report_record_list_logic.h"

// Creates the ticket list's controller when its route opens.
class ReportRecordListBinding {
public:
    static ReportRecordListLogic* dependencies() { return new ReportRecordListLogic; }
};
