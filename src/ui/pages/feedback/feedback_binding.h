#pragma once

#include "ui/pages/feedback/feedback_logic.h"

// Creates the feedback form's controller when its route opens.
class FeedbackBinding {
public:
    static FeedbackLogic* dependencies() { return new FeedbackLogic; }
};
