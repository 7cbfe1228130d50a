#include "ui/components/entry_row.h"

#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int kMarkSize = 12;

// The unread mark: a red dot, drawn only; the row tells screen readers about it.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(kMarkSize, kMarkSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::unreadMark);
        painter.drawEllipse(rect());
    }
};
}  // namespace

EntryRow::EntryRow(SvgWidget* icon, QWidget* parent) : Pressable(parent) {
    // Read as one button: its title is its name, the pictures and the dot are not read.
    Accessibility::describeControl(staticMetaObject, QAccessible::Button);
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 10, 0);
    row->setSpacing(0);
    if (icon) {
        row->addWidget(icon);
        // The title starts where the lines between the entries do.
        row->addSpacing(kTitleStart - 15 - icon->sizeHint().width());
    }
    title_ = new QLabel(this);
    Style::s14w700(AppColors::text).applyTo(title_);
    row->addWidget(title_, 1);
    mark_ = new Dot(this);
    mark_->hide();
    row->addWidget(mark_);
    row->addSpacing(6);
    row->addWidget(SvgWidget::commonRightArrow());
    for (QWidget* part : findChildren<QWidget*>()) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void EntryRow::setTitle(const QString& title) {
    title_->setText(title);
    setText(title);
    setAccessibleName(title);
}

void EntryRow::setMark(const QString& description) {
    mark_->setVisible(!description.isEmpty());
    setAccessibleDescription(description);
}

bool EntryRow::hasMark() const {
    return !mark_->isHidden();
}

void EntryRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintFocusRing(painter, this, rect());
}
