#include "ui/pages/report_problem/widgets/report_form_page.h"

#include "i18n/messages.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"
#include "ui/pages/report_problem/widgets/report_input_view.h"

#include <QVBoxLayout>

ReportFormPage::ReportFormPage(QString titleKey, QString hintKey, Submit submit, QWidget* parent)
    : QWidget(parent), onSubmit_(std::move(submit)) {
    appBar_ = new MyAppbar(QString());
    input_ = new ReportInputView;
    submit_ = new RoundedCornersButton(QString(), [this] {
        QCoro::connect(onSubmit_(input_->text(), input_->selectedImages()), this, [] {});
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
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyScaffold(body, appBar_));
    bindTexts(this, [this, titleKey, hintKey] {
        appBar_->setTitle(translate(titleKey));
        input_->setHint(translate(hintKey));
        submit_->setText(translate(QStringLiteral("submit")));
        submit_->setAccessibleName(submit_->text());
    });
}
