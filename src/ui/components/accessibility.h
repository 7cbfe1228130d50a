#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

// What assistive technology is told about one of the client's own widgets where Qt cannot tell
// it from the widget's class: its role, its extra states, and which children it shows.
class AccessibleControl : public QAccessibleWidget {
public:
    // Adds the states that only the widget's own class knows (selected, busy, ...).
    using States = void (*)(const QWidget* widget, QAccessible::State& state);

    // A leaf control (a button, a tab) is read as one thing: the pictures and labels it is
    // drawn with are not its children. A container lists its children, except decorative ones.
    AccessibleControl(QWidget* widget, QAccessible::Role role, bool leaf, States states = nullptr);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QList<QAccessibleInterface*> shownChildren() const;

    bool leaf_;
    States states_;
};

namespace Accessibility {
// From now on every widget of `type` (and of its subclasses that are not described themselves)
// is read as a leaf control with `role`.
void describeControl(const QMetaObject& type, QAccessible::Role role,
                     AccessibleControl::States states = nullptr);
// The same for a container whose children are read one by one.
void describeContainer(const QMetaObject& type, QAccessible::Role role);
// Plain widgets keep decorative children out of the tree from now on.
void install();

// A picture or line that only decorates stays out of the tree, unless it is given a name.
void setDecorative(QWidget* widget, bool decorative = true);
bool isDecorative(const QWidget* widget);

// Tells assistive technology about `event` on `widget` (delivered only while one listens).
void notify(QWidget* widget, QAccessible::Event event);
// Tells it that some of `widget`'s states have changed.
void notifyStates(QWidget* widget, QAccessible::State changed);
}  // namespace Accessibility
