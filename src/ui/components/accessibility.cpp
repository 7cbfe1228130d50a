/*
 * Supplies Qt's accessibility layer with descriptions of widgets, looked up by class name.
 * describeControl and describeContainer fill one shared table, and describedInterface, the factory
 * that install registers, turns a matching row into an AccessibleControl. That object answers Qt's
 * questions about name, state, children and actions, falling back on QAccessibleWidget.
 * Descriptions should be registered before a widget is first queried, because Qt keeps an
 * interface it has already created.
 */
#include "ui/components/accessibility.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>

namespace {
constexpr char kDecorative[] = "nuvroDecorative";

struct Description {
    QAccessible::Role role;
    bool leaf;
    AccessibleControl::States states;
};

QHash<QString, Description>& descriptions() {
    // Created on first use, so a description may be registered during start-up without regard to
    // the order of static objects.
    static QHash<QString, Description> table;
    return table;
}

QAccessibleInterface* describedInterface(const QString& className, QObject* object) {
    const auto found = descriptions().constFind(className);
    // A null result lets Qt go on to its other factories and then to the base class. That is how a
    // subclass without a row of its own gets the description of its parent.
    if (found == descriptions().constEnd() || !object->isWidgetType()) {
        return nullptr;
    }
    return new AccessibleControl(static_cast<QWidget*>(object), found->role, found->leaf,
                                 found->states);
}

void describe(const QMetaObject& type, Description description) {
    // Registers the factory with the first description, so callers need no separate install call.
    Accessibility::install();
    descriptions().insert(QString::fromLatin1(type.className()), description);
}

// The texts a leaf control is drawn with, for one that has neither a name nor a text.
QString drawnTexts(const QWidget* widget) {
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if the widget did, so the name is complete
        // even while the window is hidden.
        if (label->isVisibleTo(widget) && !label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts.join(QLatin1Char(' '));
}
}  // namespace

AccessibleControl::AccessibleControl(QWidget* widget, QAccessible::Role role, bool leaf,
                                     States states)
    : QAccessibleWidget(widget, role), leaf_(leaf), states_(states) {}

QString AccessibleControl::text(QAccessible::Text t) const {
    QString text = QAccessibleWidget::text(t);
    // Only an empty name of a leaf is filled in. An accessible name set on the widget wins, and
    // containers leave their texts to their children.
    if (t != QAccessible::Name || !text.isEmpty() || !leaf_) {
        return text;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
        text = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget())) {
        text = label->text();
    }
    // A button that draws its caption with child labels has an empty text of its own and is named
    // by them: labels "Save" and "now" give "Save now".
    return text.isEmpty() ? drawnTexts(widget()) : text;
}

QAccessible::State AccessibleControl::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
        state.pressed = button->isDown();
        state.checkable = button->isCheckable();
        state.checked = button->isChecked();
    }
    // Runs last, so the class's own function can override what was set above.
    if (states_) {
        states_(widget(), state);
    }
    return state;
}

// The one list behind childCount, child and indexOfChild, which keeps their numbering in
// agreement. With a decorative picture followed by a button, the count is 1 and the button has
// index 0, not 1.
QList<QAccessibleInterface*> AccessibleControl::shownChildren() const {
    QList<QAccessibleInterface*> children;
    if (leaf_) {
        return children;
    }
    // The calls name the base class explicitly; the overrides would lead back into this method
    // without end.
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface* child = QAccessibleWidget::child(i);
        const auto* childWidget = child ? qobject_cast<const QWidget*>(child->object()) : nullptr;
        // A child that is not a widget cannot be marked decorative and stays in the list.
        if (child && !(childWidget && Accessibility::isDecorative(childWidget))) {
            children << child;
        }
    }
    return children;
}

int AccessibleControl::childCount() const {
    return static_cast<int>(shownChildren().size());
}

QAccessibleInterface* AccessibleControl::child(int index) const {
    // value gives null for an index out of range instead of failing.
    return shownChildren().value(index);
}

int AccessibleControl::indexOfChild(const QAccessibleInterface* child) const {
    return static_cast<int>(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QStringList AccessibleControl::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    // A disabled button does not offer the press action.
    if (qobject_cast<const QAbstractButton*>(widget()) && widget()->isEnabled()) {
        names.prepend(QAccessibleActionInterface::pressAction());
    }
    return names;
}

void AccessibleControl::doAction(const QString& actionName) {
    auto* button = qobject_cast<QAbstractButton*>(widget());
    if (button && actionName == QAccessibleActionInterface::pressAction()) {
        // click() goes through the button's normal path, so its signals fire as for a mouse click
        // and a disabled button ignores it.
        button->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

namespace Accessibility {
void describeControl(const QMetaObject& type, QAccessible::Role role,
                     AccessibleControl::States states) {
    describe(type, {role, true, states});
}

void describeContainer(const QMetaObject& type, QAccessible::Role role) {
    describe(type, {role, false, nullptr});
}

void install() {
    // The static initializer runs the registration once, however often install is called. It fills
    // the table directly because describe would call install again while this initializer is still
    // running.
    static const bool installed = [] {
        // Consulted before Qt's own factory, class by class from the most derived one: plain
        // widgets (the "QWidget" level) become containers that hide their decorative children.
        descriptions().insert(QStringLiteral("QWidget"), {QAccessible::Client, false, nullptr});
        QAccessible::installFactory(&describedInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void setDecorative(QWidget* widget, bool decorative) {
    widget->setProperty(kDecorative, decorative);
}

bool isDecorative(const QWidget* widget) {
    // A widget that was never marked has no such property, which reads as false.
    return widget->property(kDecorative).toBool() && widget->accessibleName().isEmpty();
}

void notify(QWidget* widget, QAccessible::Event event) {
    QAccessibleEvent accessibleEvent(widget, event);
    QAccessible::updateAccessibility(&accessibleEvent);
}

void notifyStates(QWidget* widget, QAccessible::State changed) {
    // The set bits name the states that changed, not their new values; those are read through
    // state().
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
}  // namespace Accessibility
