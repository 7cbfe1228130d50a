#include "ui/components/dialog_overlay.h"

#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/custom_loading.h"
#include "ui/components/dialog_card.h"
#include "ui/components/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
QPointer<DialogOverlay> currentOverlay;

void pressFromKeyboard(QAbstractButton* button) {
    if (button && button->isEnabled()) {
        noteKeyboardUse(button);
        button->click();
    }
}
}  // namespace

// One open dialog (or the loading indicator) on its mask, which fills the overlay. It keeps the
// focus inside while it is the top one, and answers Enter and Escape for its dialog.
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
    // Where the focus was when this layer opened.
    QWidget* previousFocus() const { return previousFocus_; }

    // After it has closed: hides and runs the close action.
    void closed() {
        hide();
        if (options_.onClose) {
            options_.onClose();
        }
    }

    // Gives the focus to the dialog's default button, else to its first control, else to the
    // content itself where it takes the focus (the loading box).
    void takeFocus() {
        QWidget* target = nullptr;
        if (auto* card = qobject_cast<DialogCard*>(content_.data());
            card && takesFocus(card->defaultButton())) {
            target = card->defaultButton();
        }
        for (QWidget* w : content_->findChildren<QWidget*>()) {
            if (!target && takesFocus(w) && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
            }
        }
        if (!target && content_->focusPolicy() != Qt::NoFocus) {
            target = content_;
        }
        (target ? target : this)->setFocus(Qt::OtherFocusReason);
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

    // Reached when the focused control does not take the key itself (a focused button takes
    // Enter, a text field does not).
    void keyPressEvent(QKeyEvent* event) override {
        const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const int key = event->key();
        if (modifiers != Qt::NoModifier ||
            (key != Qt::Key_Escape && key != Qt::Key_Enter && key != Qt::Key_Return)) {
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        if (key == Qt::Key_Escape) {
            overlay_->handleEscape();
        } else if (auto* card = qobject_cast<DialogCard*>(content_.data())) {
            pressFromKeyboard(card->defaultButton());
        }
    }

    // Tab stays inside the dialog.
    bool focusNextPrevChild(bool next) override {
        QList<QWidget*> chain;
        for (QWidget* w : findChildren<QWidget*>()) {
            if (takesFocus(w) && (w->focusPolicy() & Qt::TabFocus)) {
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

private:
    bool takesFocus(const QWidget* w) const { return w && w->isVisibleTo(this) && w->isEnabled(); }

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
    announce(content);
    // Under a loading indicator the dialog gets the focus once the indicator has closed.
    if (!loading_) {
        layer->takeFocus();
    }
}

void DialogOverlay::showLoading(const QString& message) {
    if (loading_) {
        loadingBox_->setMessage(message);
        loading_->place();
        Accessibility::notify(loadingBox_, QAccessible::NameChanged);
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

bool DialogOverlay::handleEscape() {
    if (loading_) {
        return true;
    }
    if (dialogs_.empty()) {
        return false;
    }
    DialogLayer* top = dialogs_.back();
    if (!top->options().backDismiss) {
        return true;
    }
    auto* card = qobject_cast<DialogCard*>(top->content());
    if (card && card->cancelButton()) {
        pressFromKeyboard(card->cancelButton());
    } else {
        close(top);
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
    const bool dialog = layer != loading_;
    if (dialog) {
        std::erase(dialogs_, layer);
    } else {
        loading_ = nullptr;
    }
    DialogLayer* top =
        loading_ ? loading_.data() : (dialogs_.empty() ? nullptr : dialogs_.back().data());
    // The focus goes back where it was, unless that lies under a layer still open. It moves
    // before the layer hides, so that it never passes through a stray control on the way.
    QWidget* previous = layer->previousFocus();
    if (previous && previous->isVisible() && previous->isEnabled() &&
        (!top || top->isAncestorOf(previous))) {
        previous->setFocus(Qt::OtherFocusReason);
    } else if (top) {
        top->takeFocus();
    }
    if (dialog && layer->content()) {
        Accessibility::notify(layer->content(), QAccessible::DialogEnd);
    }
    refresh();
    layer->closed();
    // It may be closing from inside one of its own event handlers.
    layer->deleteLater();
}

void DialogOverlay::announce(QWidget* content) {
    // Readers take the title and message from the dialog's name and description; an alert is
    // read out in full.
    Accessibility::notify(content, QAccessible::DialogStart);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(content);
    if (dialog && dialog->role() == QAccessible::AlertMessage) {
        Accessibility::notify(content, QAccessible::Alert);
    }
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
