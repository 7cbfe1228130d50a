#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>

// Records what the client tells assistive technology, for as long as it lives. Qt hands out
// accessibility events only while the platform's accessibility is active, which nothing
// switches on offscreen: the recorder switches it on and takes the events in place of a
// platform bridge.
class AccessibilityEvents {
public:
    struct Event {
        QPointer<QObject> object;
        QAccessible::Event type;
        QAccessible::State changedStates;  // of a state change
    };

    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    const QList<Event>& events() const { return events_; }
    // The position of the first `type` event on `object` from `from` on, or -1.
    int indexOf(const QObject* object, QAccessible::Event type, int from = 0) const;
    bool contains(const QObject* object, QAccessible::Event type) const {
        return indexOf(object, type) >= 0;
    }
    void clear() { events_.clear(); }

private:
    static void record(QAccessibleEvent* event);

    QList<Event> events_;
    QAccessible::UpdateHandler previous_;
};
