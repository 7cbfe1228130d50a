/*
 * Lets Enter and Return click a button by means of an event filter, which is a child of that
 * button and so is destroyed with it.
 */
#include "ui/components/keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {
class EnterActivates : public QObject {
public:
    explicit EnterActivates(QAbstractButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Enter || key->key() == Qt::Key_Return;
        // Enter on the number pad carries KeypadModifier, so that one is ignored; Ctrl+Enter and
        // other combinations are left to the normal handling.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!enter || modifiers != Qt::NoModifier || !button_->isEnabled()) {
            return false;
        }
        // Held down, the key activates once.
        if (!key->isAutoRepeat()) {
            noteKeyboardUse(button_);
            button_->click();
        }
        // Repeats are consumed as well, so a held key does not travel on to the parent widgets.
        return true;
    }

private:
    QAbstractButton* button_;
};
}  // namespace

void activateOnEnter(QAbstractButton* button) {
    button->installEventFilter(new EnterActivates(button));
}

void noteKeyboardUse(QWidget* widget) {
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}
