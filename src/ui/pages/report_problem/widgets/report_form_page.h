#pragma once

#include "i18n/message_key.h"

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <functional>

class MyAppbar;
class ReportInputView;
class RoundedCornersButton;

// The screen shared by the new-report and reply forms: the title bar, the pictures and text
// panel and the submit button, which hands the text and pictures to the screen's controller.
class ReportFormPage : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<QCoro::Task<void>(QString text, QStringList pictures)>;

    ReportFormPage(MessageKey titleKey, MessageKey hintKey, Submit submit,
                   QWidget* parent = nullptr);

    ReportInputView* input() const { return input_; }
    RoundedCornersButton* submitButton() const { return submit_; }

private:
    Submit onSubmit_;
    MyAppbar* appBar_;
    ReportInputView* input_;
    RoundedCornersButton* submit_;
};
