/*
 * Checks what the controls and overlays tell assistive technology, by asking Qt's accessibility
 * interfaces for roles, names, descriptions, states and children, and by recording the events that
 * are sent. One table-driven test builds each kind of control through a Build function and
 * compares it with its row; the other tests work on live widgets, mostly in an OverlayWindow, and
 * read their interfaces again after a change. An AccessibilityEvents recorder has to exist before
 * the change whose event is looked for. The locale is shared by the whole process, so init() sets
 * it to English, on which compared names such as "Back" depend.
 */
#include "i18n/language.h"
#include "support/accessibility_events.h"
#include "support/overlay_window.h"
#include "ui/components/accessibility.h"
#include "ui/components/app_bar_back.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/custom_inkwell.h"
#include "ui/components/custom_loading.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/divided_column.h"
#include "ui/components/info_dialog.h"
#include "ui/components/input_widget.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/svg_widget.h"
#include "ui/components/toast_overlay.h"
#include "ui/components/toast_utils.h"
#include "ui/pages/languages/language_row.h"
#include "ui/pages/main/main_tab_bar.h"
#include "ui/pages/main/main_tab_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Walks the children by index and keeps their order, so comparing the result with a list checks
// both which objects are exposed and the sequence in which they are read. The object must have an
// accessible interface, because the pointer is used untested.
QList<QObject*> accessibleChildren(QObject* object) {
    QList<QObject*> children;
    QAccessibleInterface* parent = accessible(object);
    for (int i = 0; i < parent->childCount(); ++i) {
        children << parent->child(i)->object();
    }
    return children;
}

using Build = std::function<QWidget*()>;
}  // namespace

// Lets a Build be stored in a QTest column and fetched again. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Build)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init() { Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Groundwork for the other event tests: accessibility has to be active while a recorder lives,
    // even without a real screen. If this fails, an event missing elsewhere says nothing about the
    // control.
    void eventsReachTheRecorderOffscreen() {
        AccessibilityEvents events;
        QVERIFY(QAccessible::isActive());
        QWidget widget;
        Accessibility::notify(&widget, QAccessible::Alert);
        QVERIFY(events.contains(&widget, QAccessible::Alert));
    }

    // Each kind of control tells its role and a name, and is read as one thing: the pictures
    // and labels it is drawn with are not children of its own.
    void controlsTellRoleAndName_data() {
        // A row streams its values in the order of these columns, and each value must have its
        // column's type. That is why the roles are cast to int below.
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("children");

        QTest::newRow("main button with a picture") << Build([] {
            auto* button = new RoundedCornersButton("Save", [] {});
            button->setIconRight(SvgWidget::commonRightArrow());
            return button;
        }) << int(QAccessible::Button) << "Save"
                                                    << "" << 0;
        QTest::newRow("tap area named by its labels")
            << Build([] { return new CustomInkwell(new QLabel("Languages"), immediate({})); })
            << int(QAccessible::Button) << "Languages"
            << "" << 0;
        QTest::newRow("back arrow")
            << Build([] { return new AppBarBack([] {}); }) << int(QAccessible::Button) << "Back"
            << "Back" << 0;
        QTest::newRow("tab") << Build([] {
            auto* tab = new MainTabButton(":/svg/tab_icon_home.svg");
            tab->setLabel("Home");
            return tab;
        }) << int(QAccessible::PageTab)
                             << "Home"
                             << "" << 0;
        // The list has no name of its own; the two tabs added here are its two children.
        QTest::newRow("tab list") << Build([] {
            auto* bar = new MainTabBar;
            bar->addTab(":/svg/tab_icon_home.svg");
            bar->addTab(":/svg/tab_icon_settings.svg");
            return bar;
        }) << int(QAccessible::PageTabList)
                                  << ""
                                  << "" << 2;
        QTest::newRow("language row") << Build([] { return new LanguageRow("English"); })
                                      << int(QAccessible::RadioButton) << "English"
                                      << "" << 0;
        QTest::newRow("loading box") << Build([] { return new CustomLoading("Loading..."); })
                                     << int(QAccessible::ProgressBar) << "Loading..."
                                     << "" << 0;
        QTest::newRow("toast") << Build([] { return new ToastMessage("Saved", nullptr); })
                               << int(QAccessible::Notification) << "Saved"
                               << "" << 0;
        // A picture needs a name to be read at all. An unnamed one is left out of the tree, which
        // is why the information dialog below, with picture, title, content and button, counts
        // only three children.
        QTest::newRow("named picture") << Build([] {
            auto* picture = SvgWidget::commonLogoW60();
            picture->setAccessibleName("Nuvro");
            return picture;
        }) << int(QAccessible::Graphic) << "Nuvro"
                                       << "" << 0;
        // The field of the input box; its hint describes it.
        QTest::newRow("input field")
            << Build([] { return new InputWidget("Email", "Your email address"); })
            << int(QAccessible::EditableText) << "Email"
            << "Your email address" << 0;
        // Title line, content line, two buttons.
        QTest::newRow("confirmation") << Build([] {
            return new ConfirmDialog(immediate({}), immediate({}),
                                     {"Log out", "Are you sure?", nullptr, {}, {}, {}});
        }) << int(QAccessible::Dialog) << "Log out"
                                      << "Are you sure?" << 4;
        // Without a title the content becomes the name, and the description is left empty so that
        // the same text is not given twice. The child count stays at four.
        QTest::newRow("confirmation without a title") << Build([] {
            return new ConfirmDialog(immediate({}), immediate({}),
                                     {"", "Are you sure?", nullptr, {}, {}, {}});
        }) << int(QAccessible::Dialog) << "Are you sure?"
                                                      << "" << 4;
        // Picture, title, content, Ok.
        QTest::newRow("information")
            << Build([] { return new InfoDialog("Warn", "Offline", SvgWidget::iconImgError(40)); })
            << int(QAccessible::AlertMessage) << "Warn"
            << "Offline" << 3;
    }

    void controlsTellRoleAndName() {
        QFETCH(Build, build);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(int, children);
        // The builder hands over a control without a parent; the pointer deletes it at the end of
        // each row, also when a comparison fails and returns early.
        std::unique_ptr<QWidget> control(build());
        // For an InputWidget the thing to ask is the line edit inside it, not the box around it.
        // For other controls the cast gives null and the control itself is asked.
        auto* input = qobject_cast<InputWidget*>(control.get());
        QAccessibleInterface* iface =
            accessible(input ? static_cast<QWidget*>(input->controller()) : control.get());
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->text(QAccessible::Description), description);
        QCOMPARE(iface->childCount(), children);
    }

    void statesFollowTheControls() {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* bar = new MainTabBar;
        MainTabButton* home = bar->addTab(":/svg/tab_icon_home.svg");
        MainTabButton* settings = bar->addTab(":/svg/tab_icon_settings.svg");
        auto* row = new LanguageRow("English");
        auto* button = new RoundedCornersButton("Go");
        column->addWidget(bar);
        column->addWidget(row);
        column->addWidget(button);
        OverlayWindow window(content);
        // Made after the window and the tabs, so that the events recorded come from the steps
        // below and not from setting up.
        AccessibilityEvents events;

        QVERIFY(accessible(home)->state().selected);
        QVERIFY(accessible(home)->state().selectable);
        QVERIFY(!accessible(settings)->state().selected);
        // The first tab added starts out selected. Moving to index 1 must select the second and
        // release the first, so both sides are checked.
        bar->setCurrentIndex(1);
        QVERIFY(accessible(settings)->state().selected);
        QVERIFY(!accessible(home)->state().selected);
        // Both tabs tell that their selection changed.
        for (QObject* tab : {static_cast<QObject*>(home), static_cast<QObject*>(settings)}) {
            // The index is negative when no such event was recorded, so it is checked before it is
            // used. changedStates tells which state changed, not its new value.
            const int at = events.indexOf(tab, QAccessible::StateChanged);
            QVERIFY(at >= 0);
            QVERIFY(events.events()[at].changedStates.selected);
        }

        QVERIFY(accessible(row)->state().checkable);
        QVERIFY(!accessible(row)->state().checked);
        row->setSelected(true);
        QVERIFY(accessible(row)->state().checked);

        QVERIFY(accessible(button)->state().disabled);  // no action
        // Setting an action enables the button. This has to come before setFocus(), because a
        // disabled widget does not take the focus.
        button->setOnPressed([] {});
        QVERIFY(!accessible(button)->state().disabled);
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(accessible(button)->state().focused);
        QVERIFY(accessible(button)->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }

    void loadingIsBusyAndNamedByItsMessage() {
        OverlayWindow window;
        AccessibilityEvents events;
        window.dialogs().showLoading("Loading...");
        auto* box = window.dialogs().findChild<CustomLoading*>();
        QAccessibleInterface* iface = accessible(box);
        QVERIFY(iface->state().busy);
        QVERIFY(iface->state().focused);
        // The second call must change the message in place: box and iface come from the first call
        // and are read again, and the event has to come from that same box.
        window.dialogs().showLoading("Uploading...");
        QCOMPARE(iface->text(QAccessible::Name), QString("Uploading..."));
        QVERIFY(events.contains(box, QAccessible::NameChanged));
    }

    void toastIsAnnouncedWithoutTakingTheFocus() {
        auto* field = new QLineEdit;
        OverlayWindow window(field);
        // The field must hold the focus before the toast appears; otherwise the later check could
        // not show that the toast left it alone.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        AccessibilityEvents events;
        ToastUtils::show("Server is busy, try later");
        ToastMessage* toast = window.toasts().toast();
        QVERIFY(events.contains(toast, QAccessible::Alert));
        QVERIFY(field->hasFocus());
        QVERIFY(!accessible(toast)->state().focusable);
    }

    // With no dialog and no toast up, nothing lies over the screen for assistive technology.
    void emptyOverlaysAreNotShowing() {
        OverlayWindow window;
        // Reads the state told to assistive technology rather than isVisible(), since that is what
        // this test is about.
        auto showing = [](QWidget* layer) { return !accessible(layer)->state().invisible; };
        QVERIFY(!showing(&window.toasts()));
        QVERIFY(!showing(&window.dialogs()));

        ToastUtils::show("Saved");
        QVERIFY(showing(&window.toasts()));
        // A QPointer turns null when its object is deleted, which is how the test sees that the
        // toast is gone. It is fetched again after the second message, because that one replaces
        // the first toast.
        QPointer<ToastMessage> toast = window.toasts().toast();
        ToastUtils::show("Saved again");  // the replaced toast leaves the layer up
        QVERIFY(showing(&window.toasts()));
        toast = window.toasts().toast();
        // Restarting the toast's own timer at 0 ms lets it run out in the next pass of the event
        // loop, which QTRY_VERIFY turns, instead of after the full display time.
        toast->findChild<QTimer*>()->start(0);
        QTRY_VERIFY(toast.isNull());
        QVERIFY(!showing(&window.toasts()));

        window.dialogs().showLoading("wait");
        QVERIFY(showing(&window.dialogs()));
        window.dialogs().closeRequest();
        QVERIFY(!showing(&window.dialogs()));
    }

    void decorationStaysOutOfTheTree() {
        QWidget panel;
        auto* layout = new QVBoxLayout(&panel);
        auto* label = new QLabel("Text");
        auto* picture = SvgWidget::commonLogoW60();
        auto* named = SvgWidget::commonLogoW60();
        // Both pictures come from the same factory and differ only in this name, so the name alone
        // decides that one is listed and the other is not.
        named->setAccessibleName("Nuvro");
        auto* rows = new DividedColumn;
        auto* first = new LanguageRow("English");
        auto* second = new LanguageRow("Español");
        rows->addRow(first);
        rows->addRow(second);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(picture),
                           static_cast<QWidget*>(named), static_cast<QWidget*>(rows)}) {
            layout->addWidget(w);
        }
        // Four widgets were added and three are expected, in layout order: the unnamed picture is
        // missing. The rows are not listed here, as they belong to the column.
        QCOMPARE(accessibleChildren(&panel), QList<QObject*>({label, named, rows}));
        // The lines between the rows are painted, not children.
        QCOMPARE(accessibleChildren(rows), QList<QObject*>({first, second}));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
