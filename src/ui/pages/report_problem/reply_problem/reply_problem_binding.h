#pragma once

#include "ui/pages/report_problem/reply_problem/reply_problem_logic.h"

// Creates the reply screen's controller when its route opens.
class ReplyProblemBinding {
public:
    static ReplyProblemLogic* dependencies() { return new ReplyProblemLogic; }
};
