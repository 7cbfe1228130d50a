/*
 * Collects Qt's accessibility events in a list by taking the place of the installed update
 * handler. Qt calls that handler as a plain function, so record finds its object through the
 * file-wide recorder pointer, which the constructor sets and the destructor clears. That leaves
 * room for one live recorder at a time.
 */
#include "support/accessibility_events.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {
AccessibilityEvents* recorder = nullptr;
}  // namespace

namespace {
// QAccessible::setActive only tells the observers; the platform's switch is what Qt reads.
void setPlatformAccessibilityActive(bool active) {
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        platform->setActive(active);
    }
}
}  // namespace

AccessibilityEvents::AccessibilityEvents() {
    recorder = this;
    // The handler found here is kept in previous_ so that the destructor can put it back.
    previous_ = QAccessible::installUpdateHandler(&AccessibilityEvents::record);
    setPlatformAccessibilityActive(true);
}

AccessibilityEvents::~AccessibilityEvents() {
    setPlatformAccessibilityActive(false);
    QAccessible::installUpdateHandler(previous_);
    recorder = nullptr;
}

int AccessibilityEvents::indexOf(const QObject* object, QAccessible::Event type, int from) const {
    for (int i = from; i < events_.size(); ++i) {
        if (events_[i].object == object && events_[i].type == type) {
            return i;
        }
    }
    return -1;
}

void AccessibilityEvents::record(QAccessibleEvent* event) {
    if (!recorder) {
        return;
    }
    QAccessible::State changed;
    if (event->type() == QAccessible::StateChanged) {
        // Only a StateChanged event is of the subclass that carries changedStates, so the cast
        // depends on the type check; for other types the stored state keeps its default, with no
        // bit set.
        changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    }
    recorder->events_.append({event->object(), event->type(), changed});
}
