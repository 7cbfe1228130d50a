/*
 * Lays out the input panel above the submit button and passes what was entered to the callback it
 * was given. The page does no checking or sending itself. Its texts are set in one place, the
 * callback given to bindTexts().
 */
#include "ui/pages/report_problem/widgets/report_form_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"
#include "ui/pages/report_problem/widgets/report_input_view.h"

#include <QVBoxLayout>

ReportFormPage::ReportFormPage(MessageKey titleKey, MessageKey hintKey, Submit submit,
                               QWidget* parent)
    : QWidget(parent), onSubmit_(std::move(submit)) {
    input_ = new ReportInputView;
    // The text and pictures are read at the moment of the click, and the task then runs on its
    // own.
    submit_ = new RoundedCornersButton(QString(), [this] {
        startDetached(onSubmit_(input_->text(), input_->selectedImages()),
                      QStringLiteral("problem report form"));
    });
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 15);
    column->setSpacing(10);
    column->addWidget(input_);
    auto* button = new QHBoxLayout;
    button->setContentsMargins(15, 10, 15, 0);
    button->addWidget(submit_);
    column->addLayout(button);
    // Takes the spare height, keeping the panel and button at the top.
    column->addStretch(1);
    appBar_ = MyScaffold::fill(this, body);
    // Bound last, since the callback uses the title bar, the input and the button. It holds keys,
    // not translated strings, so each run translates afresh.
    bindTexts(this, [this, titleKey, hintKey] {
        appBar_->setTitle(translate(titleKey));
        input_->setHint(translate(hintKey));
        submit_->setText(translate("submit"));
        submit_->setAccessibleName(submit_->text());
    });
}
