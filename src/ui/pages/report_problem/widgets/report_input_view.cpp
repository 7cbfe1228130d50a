#include "ui/pages/report_problem/widgets/report_input_view.h"

#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/divider.h"
#include "ui/components/style.h"
#include "ui/pages/report_problem/widgets/nine_image_view.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kContentWidth = 375 - 4 * 15;

}  // namespace

ReportInputView::ReportInputView(QWidget* parent) : QWidget(parent) {
    images_ = new NineImageView(kContentWidth);
    text_ = new QPlainTextEdit;
    text_->setFrameShape(QFrame::NoFrame);
    text_->setMinimumHeight(120);
    text_->setTabChangesFocus(true);
    Style::s14w400(AppColors::text).applyTo(text_);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(images_);
    column->addWidget(divider());
    column->addWidget(text_, 1);
    auto* panel = new BaseContainer(content);
    panel->setPaddings(QMargins(15, 0, 15, 15));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

QString ReportInputView::text() const {
    return text_->toPlainText();
}

QStringList ReportInputView::selectedImages() const {
    return images_->images();
}

void ReportInputView::setHint(const QString& hint) {
    text_->setPlaceholderText(hint);
    text_->setAccessibleName(hint);
}
