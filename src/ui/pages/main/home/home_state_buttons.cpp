#include "ui/pages/main/home/home_state_buttons.h"

#include "i18n/messages.h"
#include "ui/components/accessibility.h"
#include "ui/components/focus_ring.h"
#include "ui/components/keyboard.h"
#include "ui/components/shaking_text_widget.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"
#include "ui/pages/main/home/breathe_widget.h"

#include <QPainter>
#include <QPointer>

namespace {

// The state's label, white and bold, drawn by the button's own layer so that it is read once,
// as the button's name.
class StateLabel : public QWidget {
public:
    explicit StateLabel(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(Style::s12w700().font());
    }
    void setText(const QString& text) {
        text_ = text;
        setFixedSize(HomeStateButton::kSize, fontMetrics().height());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// A ring just inside the circle while the button has the keyboard focus.
class FocusCircle : public QWidget {
public:
    explicit FocusCircle(QAbstractButton* button) : QWidget(button), button_(button) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFocusRing(painter, button_, rect(), width() / 2.0);
    }

private:
    QAbstractButton* button_;
};

}  // namespace

HomeStateButton::HomeStateButton(MessageKey labelKey, AsyncAction action, QWidget* parent)
    : QAbstractButton(parent),
      labelKey_(labelKey),
      action_(std::move(action)),
      focusRing_(new FocusCircle(this)) {
    // One button named by its label; the pictures it is drawn with are not read. The connecting
    // view is a busy button that takes no taps.
    Accessibility::describeControl(staticMetaObject, QAccessible::Button,
                                   [](const QWidget* widget, QAccessible::State& state) {
                                       const auto* button =
                                           static_cast<const HomeStateButton*>(widget);
                                       state.busy = button->isBusy() || !button->isEnabled();
                                   });
    setFixedSize(kSize, kSize);
    setMask(QRegion(rect(), QRegion::Ellipse));
    if (action_) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        activateOnEnter(this);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (!busy_) {
                run();
            }
        });
    } else {
        setFocusPolicy(Qt::NoFocus);
        setEnabled(false);
    }
    bindTexts(this, [this] {
        const QString text = translate(labelKey_);
        setText(text);
        setAccessibleName(text);
        if (label_) {
            static_cast<StateLabel*>(label_)->setText(text);
            placeLayers();
        }
    });
}

void HomeStateButton::addLayer(QWidget* layer) {
    layer->setParent(this);
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layers_.append(layer);
    focusRing_->raise();
    placeLayers();
}

void HomeStateButton::addLabel() {
    auto* label = new StateLabel(this);
    label->setText(text());
    label_ = label;
    addLayer(label);
}

QCoro::Task<void> HomeStateButton::run() {
    busy_ = true;
    // The action changes the state, which replaces this button: touch it only if it is left.
    QPointer<HomeStateButton> self(this);
    AsyncAction action = action_;
    co_await action();
    if (self) {
        self->busy_ = false;
    }
}

void HomeStateButton::placeLayers() {
    for (QWidget* layer : layers_) {
        if (layer == label_) {
            layer->move((width() - layer->width()) / 2, height() - kLabelBottom - layer->height());
        } else {
            layer->move((width() - layer->width()) / 2, (height() - layer->height()) / 2);
        }
    }
    focusRing_->setGeometry(rect());
}

void HomeStateButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeLayers();
}

void HomeStateButton::paintEvent(QPaintEvent*) {
    // Everything is drawn by the layers, the focus ring by the front one; they are repainted
    // with the button (a focus change repaints it).
}

UnConnectButton::UnConnectButton(AsyncAction onTap, QWidget* parent)
    : HomeStateButton("connect", std::move(onTap), parent), power_(new ShakingTextWidget) {
    addLayer(SvgWidget::homeUnConnectBtnBg());
    addLayer(SvgWidget::homeConnectBtnCenter());
    addLayer(power_);
    addLabel();
    addLayer(SvgWidget::homeRotateUnConnect());
}

ConnectingButton::ConnectingButton(QWidget* parent)
    : HomeStateButton("connecting", {}, parent), breathe_(new BreatheWidget) {
    addLayer(breathe_);
    addLayer(SvgWidget::homeConnectBtnCenter());
    addLayer(SvgWidget::homeConnectPower());
    addLabel();
    addLayer(SvgWidget::homeRotate());
}

ConnectedButton::ConnectedButton(AsyncAction onTap, QWidget* parent)
    : HomeStateButton("connected", std::move(onTap), parent) {
    addLayer(SvgWidget::homeConnectedBtn());
    addLayer(SvgWidget::homeConnectBtnCenter());
    addLayer(SvgWidget::homeConnectPower());
    addLabel();
    addLayer(SvgWidget::homeRotate());
}
