#include "ui/components/entry_row.h"

#include "ui/components/app_colors.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int kMarkSize = 12;
const QColor kMarkColor{0xF0, 0x41, 0x41};

// The unread mark: a red dot.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(kMarkSize, kMarkSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMarkColor);
        painter.drawEllipse(rect());
    }
};
}  // namespace

EntryRow::EntryRow(SvgWidget* icon, QWidget* parent) : Pressable(parent) {
    setMinimumHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 10, 0);
    row->setSpacing(14);
    if (icon) {
        icon->setParent(this);
        row->addWidget(icon);
    }
    title_ = new QLabel(this);
    Style::s14w700(AppColors::text).applyTo(title_);
    row->addWidget(title_, 1);
    mark_ = new Dot(this);
    mark_->hide();
    row->addWidget(mark_);
    row->addWidget(SvgWidget::commonRightArrow());
}

QString EntryRow::title() const {
    return title_->text();
}

void EntryRow::setTitle(const QString& title) {
    title_->setText(title);
    setAccessibleName(title);
}

void EntryRow::setMark(bool shown, const QString& description) {
    mark_->setVisible(shown);
    setAccessibleDescription(shown ? description : QString());
}

bool EntryRow::hasMark() const {
    return !mark_->isHidden();
}

void EntryRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFocusRing(painter);
}
