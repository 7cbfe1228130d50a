#include "ui/components/dialog_overlay.h"

#include "ui/components/app_colors.h"
#include "ui/components/custom_loading.h"
#include "ui/components/dialog_card.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
QPointer<DialogOverlay> currentOverlay;
}  // namespace

// One open dialog (or the loading indicator) on its mask, which fills the overlay.
class DialogLayer : public QWidget {
public:
    DialogLayer(DialogOverlay* overlay, QWidget* content, DialogOptions options, QColor mask)
        : QWidget(overlay),
          overlay_(overlay),
          content_(content),
          options_(std::move(options)),
          mask_(std::move(mask)),
          previousFocus_(QApplication::focusWidget()) {
        setFocusPolicy(Qt::StrongFocus);
        content->setParent(this);
        setGeometry(overlay->rect());
        show();
        place();
        content->show();
    }

    QWidget* content() const { return content_; }
    const DialogOptions& options() const { return options_; }

    // After it has closed: runs the close action and gives the focus back.
    void closed() {
        hide();
        if (previousFocus_ && previousFocus_->isVisible()) {
            previousFocus_->setFocus();
        }
        if (options_.onClose) {
            options_.onClose();
        }
    }

    void place() {
        if (!content_) {
            return;
        }
        QSize size;
        if (auto* card = qobject_cast<DialogCard*>(content_.data())) {
            const int width = qMax(0, this->width() - 2 * card->edgeInset());
            const int height =
                card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
            size = QSize(width, height);
        } else {
            size = content_->sizeHint().expandedTo(content_->minimumSizeHint());
        }
        size = size.boundedTo(this->size());
        QRect box(QPoint(), size);
        box.moveCenter(rect().center());
        content_->setGeometry(box);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    void paintEvent(QPaintEvent*) override {
        if (mask_.alpha() > 0) {
            QPainter(this).fillRect(rect(), mask_);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        const bool outside =
            !content_ || !content_->geometry().contains(event->position().toPoint());
        if (outside && options_.clickMaskDismiss) {
            overlay_->close(this);
        }
    }

    // Tab stays inside the dialog.
    bool focusNextPrevChild(bool next) override {
        QList<QWidget*> chain;
        for (QWidget* w : findChildren<QWidget*>()) {
            if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                chain << w;
            }
        }
        if (chain.isEmpty()) {
            return true;
        }
        const int at = chain.indexOf(QApplication::focusWidget());
        const int step = next ? 1 : -1;
        chain[(at + step + chain.size()) % chain.size()]->setFocus(Qt::TabFocusReason);
        return true;
    }

public:
    void takeFocus() {
        for (QWidget* w : content_->findChildren<QWidget*>()) {
            if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        setFocus(Qt::OtherFocusReason);
    }

private:
    DialogOverlay* overlay_;
    QPointer<QWidget> content_;
    DialogOptions options_;
    QColor mask_;
    QPointer<QWidget> previousFocus_;
};

DialogOverlay::DialogOverlay(QWidget* parent) : QWidget(parent) {
    hide();
    currentOverlay = this;
}

DialogOverlay::~DialogOverlay() = default;

DialogOverlay* DialogOverlay::current() {
    return currentOverlay;
}

DialogOverlay* DialogOverlay::of(const QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<DialogOverlay*>(w)) {
            return overlay;
        }
    }
    return nullptr;
}

void DialogOverlay::showDialog(QWidget* content, DialogOptions options) {
    setGeometry(parentWidget() ? parentWidget()->rect() : geometry());
    auto* layer = new DialogLayer(this, content, std::move(options), AppColors::dialogMask);
    dialogs_.push_back(layer);
    refresh();
    if (!loading_) {
        layer->takeFocus();
    }
}

void DialogOverlay::showLoading(const QString& message) {
    if (loading_) {
        loadingBox_->setMessage(message);
        loading_->place();
        return;
    }
    setGeometry(parentWidget() ? parentWidget()->rect() : geometry());
    loadingBox_ = new CustomLoading(message);
    // The loading indicator blocks the input without darkening the screen.
    loading_ = new DialogLayer(this, loadingBox_, {false, false, {}}, Qt::transparent);
    refresh();
    loading_->takeFocus();
}

void DialogOverlay::closeRequest() {
    if (loading_) {
        close(loading_);
    } else if (!dialogs_.empty()) {
        close(dialogs_.back());
    }
}

bool DialogOverlay::handleBack() {
    if (loading_) {
        return true;
    }
    if (dialogs_.empty()) {
        return false;
    }
    if (dialogs_.back()->options().backDismiss) {
        close(dialogs_.back());
    }
    return true;
}

bool DialogOverlay::isLoading() const {
    return !loading_.isNull();
}

QString DialogOverlay::loadingMessage() const {
    return loadingBox_ ? loadingBox_->message() : QString();
}

QWidget* DialogOverlay::topDialog() const {
    return dialogs_.empty() ? nullptr : dialogs_.back()->content();
}

void DialogOverlay::close(DialogLayer* layer) {
    if (layer == loading_) {
        loading_ = nullptr;
    } else {
        std::erase(dialogs_, layer);
    }
    refresh();
    layer->closed();
    if (loading_) {
        loading_->takeFocus();
    } else if (!dialogs_.empty()) {
        dialogs_.back()->takeFocus();
    }
    // It may be closing from inside one of its own event handlers.
    layer->deleteLater();
}

void DialogOverlay::refresh() {
    if (loading_) {
        loading_->raise();
    }
    const bool open = loading_ || !dialogs_.empty();
    if (open) {
        raise();
    }
    setVisible(open);
}

void DialogOverlay::resizeEvent(QResizeEvent*) {
    for (const auto& layer : dialogs_) {
        layer->setGeometry(rect());
    }
    if (loading_) {
        loading_->setGeometry(rect());
    }
}
