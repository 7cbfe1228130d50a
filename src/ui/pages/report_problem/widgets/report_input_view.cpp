/*
 * Stacks the picture grid and a plain text field as two rows of one panel, and offers their
 * contents to the owner. It keeps no copies: text() and selectedImages() read the two children
 * when called.
 */
#include "ui/pages/report_problem/widgets/report_input_view.h"

#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/divided_column.h"
#include "ui/components/style.h"
#include "ui/pages/report_problem/widgets/nine_image_view.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Comes to 315, which the grid takes as its fixed width and divides into tiles; two of the four
// 15s match the panel's side paddings below.
constexpr int kContentWidth = 375 - 4 * 15;

// `widget` with room above and below it, so the line between the parts keeps its distance.
QWidget* spaced(QWidget* widget, int above, int below) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, above, 0, below);
    layout->addWidget(widget);
    return box;
}

}  // namespace

ReportInputView::ReportInputView(QWidget* parent) : QWidget(parent) {
    images_ = new NineImageView(kContentWidth);
    text_ = new QPlainTextEdit;
    text_->setFrameShape(QFrame::NoFrame);
    text_->setMinimumHeight(120);
    // Tab moves on to the next control instead of typing a tab character.
    text_->setTabChangesFocus(true);
    Style::s14w400(AppColors::text).applyTo(text_);

    auto* content = new DividedColumn;
    content->addRow(spaced(images_, 0, 10));
    content->addRow(spaced(text_, 10, 0));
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
    // The placeholder vanishes once something is typed; the accessible name remains.
    text_->setAccessibleName(hint);
}
