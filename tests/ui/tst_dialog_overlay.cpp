/*
 * Drives the dialog overlay inside a real window. Each case builds an OverlayWindow, opens dialogs
 * or the loading indicator on its overlay or through DialogUtils, then sends close requests, keys
 * or clicks and checks what is left. The DialogUtils helpers take no window argument and only log
 * when there is none, so the window has to exist before they are called. Confirm actions are
 * coroutines; immediate wraps a plain function where there is nothing to wait for. Dialogs form a
 * stack, while the loading indicator lies above it and is not counted in dialogCount.
 */
#include "i18n/language.h"
#include "i18n/messages.h"
#include "support/accessibility_events.h"
#include "support/overlay_window.h"
#include "support/temp_install.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/custom_loading.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/info_dialog.h"
#include "ui/components/not_available_use_view.h"
#include "ui/components/overlay_host.h"
#include "ui/components/rounded_corners_button.h"

#include <qcoro/qcorosignal.h>
#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// The fixed size keeps the dialog away from the corner of the mask, where backAndMask clicks, and
// the object name tells which dialog is on top. The widget starts without a parent; the call that
// shows it takes it over, so tests never delete it.
QWidget* box(const QString& name) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    widget->setFixedSize(100, 80);
    return widget;
}

// Reads the name a screen reader is given instead of the painted text. The widget must not be
// null, because the interface is used without a check.
QString accessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Delivers only the deletions queued by deleteLater, for every receiver, and leaves other posted
// events waiting. A test function does not return to an event loop between its steps, so such
// objects would otherwise still be alive when it checks.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A page with one button, focused from the keyboard, under the overlay.
struct FocusedPage {
    // Declared before the window because members are initialised in declaration order and the
    // window is built from this pointer.
    QPushButton* button = new QPushButton("On the page");
    OverlayWindow window{button};

    // Qt sets WA_KeyboardFocusChange on a window when Tab or Backtab moves the focus in it.
    // Setting it by hand, with the Tab focus reason, gives the state a keyboard user leaves behind
    // without sending a key.
    FocusedPage() {
        button->setFocus(Qt::TabFocusReason);
        window.host().setAttribute(Qt::WA_KeyboardFocusChange);
    }
};

// Something a test can finish at a moment of its choosing.
class Gate : public QObject {
    Q_OBJECT
signals:
    // An action awaits this through qCoro, so emitting it is what lets the action go on to its
    // end.
    void opened();
};
}  // namespace

class TestDialogOverlay : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. The expected texts are
    // English, and infoDialogTexts switches to Spanish, so without the reset the later cases would
    // depend on the order they run in.
    void init() { Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each request removes one layer. With two dialogs and the indicator open, the dialog count
    // after the successive requests is 2, 1 and 0, and the overlay hides itself along with the
    // last dialog.
    void closeRequestTakesLoadingFirstThenTheTopDialog() {
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();
        overlay.showDialog(box("first"), {});
        overlay.showDialog(box("second"), {});
        overlay.showLoading("wait");
        QVERIFY(overlay.isVisible());

        overlay.closeRequest();
        QVERIFY(!overlay.isLoading());
        QCOMPARE(overlay.dialogCount(), 2);
        overlay.closeRequest();
        QCOMPARE(overlay.topDialog()->objectName(), QString("first"));
        overlay.closeRequest();
        QCOMPARE(overlay.dialogCount(), 0);
        QVERIFY(!overlay.isVisible());
        overlay.closeRequest();  // nothing open: nothing happens
        QCOMPARE(overlay.dialogCount(), 0);
    }

    // The second call replaces the message instead of stacking another indicator, which is why a
    // single close request is enough to end loading.
    void oneLoadingIndicatorAtMost() {
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();
        overlay.showLoading("one");
        overlay.showLoading("two");
        QCOMPARE(overlay.loadingMessage(), QString("two"));
        overlay.closeRequest();
        QVERIFY(!overlay.isLoading());
    }

    void backAndMask_data() {
        QTest::addColumn<bool>("backDismiss");
        QTest::addColumn<bool>("clickMaskDismiss");
        QTest::newRow("both") << true << true;
        QTest::newRow("back only") << true << false;
        QTest::newRow("mask only") << false << true;
        QTest::newRow("neither") << false << false;
    }

    // Back and mask clicks are tried in separate windows, so that the second half starts with an
    // open dialog even in the rows where back has closed the first one.
    void backAndMask() {
        QFETCH(bool, backDismiss);
        QFETCH(bool, clickMaskDismiss);
        const DialogOptions options{backDismiss, clickMaskDismiss, {}};
        {
            OverlayWindow window;
            int closed = 0;
            window.dialogs().showDialog(box("dialog"),
                                        {backDismiss, clickMaskDismiss, [&closed] { ++closed; }});
            QVERIFY(window.dialogs().handleBack());  // an open dialog always takes the event
            QCOMPARE(window.dialogs().dialogCount(), backDismiss ? 0 : 1);
            QCOMPARE(closed, backDismiss ? 1 : 0);
            // The second back event is taken only if the first left the dialog open. With
            // backDismiss true nothing is left to take it and the result is false; with
            // backDismiss false the dialog takes it again.
            QCOMPARE(window.dialogs().handleBack(), !backDismiss);
        }
        {
            OverlayWindow window;
            window.dialogs().showDialog(box("dialog"), options);
            QWidget* dialog = window.dialogs().topDialog();
            QWidget* mask = dialog->parentWidget();
            // The dialog's geometry is in the coordinates of its parent, the mask, so its centre
            // can be passed as it is. The event goes straight to the mask, which therefore has to
            // tell by position that the click fell on the dialog.
            QTest::mouseClick(mask, Qt::LeftButton, {}, dialog->geometry().center());
            QCOMPARE(window.dialogs().dialogCount(), 1);  // on the dialog itself
            QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(window.dialogs().dialogCount(), clickMaskDismiss ? 0 : 1);
        }
    }

    void loadingTakesBackWithoutClosing() {
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();
        overlay.showDialog(box("dialog"), {});
        overlay.showLoading("wait");
        // Back differs from closeRequest here: the indicator takes the event, yet both it and the
        // dialog beneath stay, whereas closeRequest would have ended the loading.
        QVERIFY(overlay.handleBack());
        QVERIFY(overlay.isLoading());
        QCOMPARE(overlay.dialogCount(), 1);
    }

    void maskKeepsInputFromTheScreen() {
        auto* screenButton = new QPushButton("beneath");
        OverlayWindow window(screenButton);
        window.dialogs().showLoading("wait");
        const QPoint centre = screenButton->rect().center();
        // childAt finds the widget under a point, as a real click would. The button's centre is
        // first mapped into host coordinates; if the mask did not cover the page, the result would
        // be the button itself.
        QWidget* hit = window.host().childAt(screenButton->mapTo(&window.host(), centre));
        QVERIFY(hit != screenButton);
    }

    void onCloseRunsOnceAfterClosing() {
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();
        int count = 0;
        // Starts at a value no dialog count can have, so that 0 at the end shows both that the
        // callback ran and that the dialog had already left the stack by then.
        int openWhenRun = -1;
        overlay.showDialog(box("dialog"), {true, true, [&] {
                                               ++count;
                                               openWhenRun = overlay.dialogCount();
                                           }});
        overlay.closeRequest();
        overlay.closeRequest();
        // Together with the second close request, this shows that neither a request with nothing
        // open nor the deletion of the closed dialog runs the callback again.
        flushDeletes();
        QCOMPARE(count, 1);
        QCOMPARE(openWhenRun, 0);
    }

    void helpersLogAndSkipWhenNotReal() {
        TempInstall install;
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();

        DialogUtils::showLoading(false);
        QVERIFY(!overlay.isLoading());
        DialogUtils::showLoading();
        QCOMPARE(overlay.loadingMessage(), QString("Loading..."));
        DialogUtils::dismissDialog("request", false);
        QVERIFY(overlay.isLoading());
        DialogUtils::dismissDialog();
        QVERIFY(!overlay.isLoading());
        DialogUtils::dismissDialog("after");  // nothing open: logged, nothing else
        DialogUtils::showDialog(box("dialog"));

        // Six helper calls leave four records. The dismissal passed false has none, and the two
        // showLoading calls have one between them, so a call switched off by its flag changes
        // nothing on screen and adds nothing to the log. A dismissal without a message is logged
        // as "null".
        QCOMPARE(logMessages(install.logRecords()),
                 QStringList({"showLoading", "dismissDialog----null", "dismissDialog----after",
                              "showDialog"}));
    }

    void helpersWithoutAWindowOnlyLog() {
        TempInstall install;
        // QPointer turns null when its widget is destroyed. That shows that showDialog deletes
        // content it has no overlay to put in; the caller has handed it over and would not free
        // it.
        QPointer<QWidget> content = box("orphan");
        {
            OverlayWindow window;  // built and gone: no overlay remains
        }
        DialogUtils::showDialog(content);
        DialogUtils::showLoading();
        DialogUtils::dismissDialog();
        QVERIFY(content.isNull());
        QCOMPARE(logMessages(install.logRecords()),
                 QStringList({"showDialog", "showLoading", "dismissDialog----null"}));
    }

    void infoDialogOkClosesThreeThenRunsItsAction() {
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();
        overlay.showDialog(box("beneath"), {});
        overlay.showDialog(box("kept"), {});
        overlay.showDialog(box("closed too"), {});
        int openWhenPressed = -1;
        // This is the fourth dialog on the stack. Its OK button takes away the indicator, this
        // dialog and "closed too", which leaves 4 - 2 = 2. The action reads that 2, so it runs
        // after the closing and not before it.
        DialogUtils::showInfoDialog("content", "", nullptr,
                                    [&] { openWhenPressed = overlay.dialogCount(); });
        // The indicator goes up last, yet topDialog below still returns the information dialog,
        // because loading is kept apart from the dialog stack.
        overlay.showLoading("wait");
        auto* info = qobject_cast<InfoDialog*>(overlay.topDialog());
        QVERIFY(info);
        // Relies on the title being the first label found among the dialog's children. A label
        // placed ahead of it would change what this line checks.
        QVERIFY(info->findChildren<QLabel*>().first()->isHidden());  // empty title

        info->okButton()->click();
        // The loading indicator, the information dialog and the dialog beneath it.
        QVERIFY(!overlay.isLoading());
        QCOMPARE(openWhenPressed, 2);
        QCOMPARE(overlay.topDialog()->objectName(), QString("kept"));
    }

    void infoDialogTexts() {
        OverlayWindow window;
        DialogUtils::showInfoDialog("The content", "The title", nullptr, {}, false);
        auto* info = qobject_cast<InfoDialog*>(window.dialogs().topDialog());
        QCOMPARE(info->title(), QString("The title"));
        QCOMPARE(info->content(), QString("The content"));
        QCOMPARE(accessibleName(info->okButton()), QString("Ok"));
        QVERIFY(window.dialogs().handleBack());
        QCOMPARE(window.dialogs().dialogCount(), 1);  // back-dismiss off

        // The button's text follows the display language while the dialog is open.
        Language::currentLocale().set(QLocale(QLocale::Spanish, QLocale::Spain));
        // translate is called after the switch, so the expected text comes from the same lookup in
        // the new language and no Spanish wording has to be written here.
        QCOMPARE(info->okButton()->label(), translate("ok"));
        QCOMPARE(accessibleName(info->okButton()), translate("ok"));
    }

    void confirmDialogClosesThenRunsTheMatchingAction_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("cancel") << false;
        QTest::newRow("confirm") << true;
    }

    void confirmDialogClosesThenRunsTheMatchingAction() {
        QFETCH(bool, right);
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();
        QStringList ran;
        int openWhenRun = -1;
        // Builds an action that notes its name and how many dialogs are open at that moment. The
        // name is captured by value because the action runs long after record has returned; the
        // other captures are locals of the test.
        auto record = [&](const QString& name) {
            return immediate([&ran, &openWhenRun, &overlay, name] {
                ran << name;
                openWhenRun = overlay.dialogCount();
            });
        };
        DialogUtils::showConfirmDialog(record("cancel"), record("confirm"), "Title", "Sure?");
        auto* dialog = qobject_cast<ConfirmDialog*>(overlay.topDialog());
        QCOMPARE(accessibleName(dialog->leftButton()), QString("Cancel"));
        QCOMPARE(accessibleName(dialog->rightButton()), QString("Confirm"));

        QTest::mouseClick(right ? dialog->rightButton() : dialog->leftButton(), Qt::LeftButton);
        QCOMPARE(ran, QStringList({right ? "confirm" : "cancel"}));
        // The only dialog is already gone when the chosen action runs, so an action may open a
        // dialog of its own without it being closed by this answer.
        QCOMPARE(openWhenRun, 0);
    }

    void confirmTapWhileItsActionRunsIsIgnored() {
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();
        Gate gate;
        int started = 0;
        DialogUtils::showConfirmDialog(immediate([] {}), [&]() -> QCoro::Task<void> {
            ++started;
            // The action stays suspended here until the gate opens, which leaves it running
            // between the first two clicks.
            co_await qCoro(&gate, &Gate::opened);
        });
        // A loading indicator above answers the first close request, so the dialog stays.
        auto* dialog = qobject_cast<ConfirmDialog*>(overlay.topDialog());
        overlay.showLoading("wait");
        dialog->rightButton()->click();
        QCOMPARE(started, 1);
        QCOMPARE(overlay.dialogCount(), 1);
        // The first click's close request was used up by the indicator, so the dialog is still
        // there to be clicked again. Its action has not ended, and the count stays at 1.
        dialog->rightButton()->click();
        QCOMPARE(started, 1);
        emit gate.opened();
        QCoreApplication::processEvents();  // the action ends
        dialog->rightButton()->click();
        QCOMPARE(started, 2);
    }

    void confirmDialogShowsItsContentWidget() {
        OverlayWindow window;
        auto* custom = new QLabel("custom");
        DialogUtils::showConfirmDialog(immediate({}), immediate({}), "", "unused", custom);
        auto* dialog = window.dialogs().topDialog();
        // The dialog takes the given widget in as its child, and the loop below makes sure the
        // message text is not shown beside it.
        QCOMPARE(custom->parentWidget(), dialog);
        for (auto* label : dialog->findChildren<QLabel*>()) {
            QVERIFY(label->text() != "unused");
        }
    }

    // The focus lands on the answer the user most likely wants; Cancel where confirming destroys.
    void focusGoesToTheLikelyAnswer_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("focused");
        QTest::newRow("information") << "info"
                                     << "Ok";
        QTest::newRow("confirmation") << "confirm"
                                      << "Confirm";
        QTest::newRow("destructive confirmation") << "destructive"
                                                  << "Cancel";
        QTest::newRow("region refused") << "region"
                                        << "Confirm";
    }

    void focusGoesToTheLikelyAnswer() {
        QFETCH(QString, dialog);
        QFETCH(QString, focused);
        FocusedPage page;
        if (dialog == "info") {
            DialogUtils::showInfoDialog("content", "title");
        } else if (dialog == "region") {
            NotAvailableUseView::open();
        } else {
            // The plain and destructive rows differ only in the kind passed here, so a change of
            // focus between Confirm and Cancel comes from that argument alone.
            DialogUtils::showConfirmDialog(
                immediate({}), immediate({}), "Delete", "Sure?", nullptr, true,
                dialog == "destructive" ? ConfirmDialog::Kind::destructive
                                        : ConfirmDialog::Kind::plain);
        }
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // isAncestorOf is false for the widget itself, so focus resting on the dialog's own frame,
        // and not on a button within it, fails here.
        QVERIFY(page.window.dialogs().topDialog()->isAncestorOf(focus));
        QCOMPARE(accessibleName(focus), focused);
    }

    void dialogsAreAnnouncedWhenTheyOpenAndClose_data() {
        QTest::addColumn<bool>("alert");
        QTest::newRow("information: an alert") << true;
        QTest::newRow("confirmation") << false;
    }

    void dialogsAreAnnouncedWhenTheyOpenAndClose() {
        QFETCH(bool, alert);
        FocusedPage page;
        // Has to exist before the dialog opens, or the opening events would be missed. It comes
        // after the page so that focusing the page's button is not part of what the test looks at.
        AccessibilityEvents events;
        if (alert) {
            DialogUtils::showInfoDialog("The device has been removed.", "Warn");
        } else {
            DialogUtils::showConfirmDialog(immediate({}), immediate({}), "Log out", "Sure?");
        }
        QWidget* dialog = page.window.dialogs().topDialog();
        // Positions in the recorded list stand for order in time, and a negative one means the
        // event never came. The focus check below needs this position to show that the dialog was
        // announced before the focus moved.
        const int start = events.indexOf(dialog, QAccessible::DialogStart);
        QVERIFY(start >= 0);
        // Compared with the flag and not merely verified, so the confirmation row also proves that
        // no alert is raised for it.
        QCOMPARE(events.contains(dialog, QAccessible::Alert), alert);
        // Then the focus moves into it, where a reader reads the dialog's name and message.
        QVERIFY(events.indexOf(QApplication::focusWidget(), QAccessible::Focus, start) > start);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dialog);
        QCOMPARE(iface->role(), alert ? QAccessible::AlertMessage : QAccessible::Dialog);
        QCOMPARE(iface->text(QAccessible::Name), alert ? QString("Warn") : QString("Log out"));

        page.window.dialogs().closeRequest();
        QVERIFY(events.contains(dialog, QAccessible::DialogEnd));
    }

    // Enter presses the focused button, or the default one when the focus is elsewhere in the
    // dialog; Escape presses Cancel, where the dialog may be dismissed.
    void dialogKeys_data() {
        QTest::addColumn<QString>("focus");
        // Keys travel as int because a row's value must have exactly the column's type. That is
        // why the rows cast each key and the test casts it back.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backDismiss");
        QTest::addColumn<QString>("ran");
        QTest::newRow("Enter on the default")
            << "default" << int(Qt::Key_Enter) << true << "confirm";
        // Qt tells the keypad's Enter from the main keyboard's Return, so a dialog that handled
        // only one of them would fail one of these rows.
        QTest::newRow("Return on the default")
            << "default" << int(Qt::Key_Return) << true << "confirm";
        QTest::newRow("Enter on Cancel") << "cancel" << int(Qt::Key_Enter) << true << "cancel";
        QTest::newRow("Enter in a text field")
            << "field" << int(Qt::Key_Return) << true << "confirm";
        QTest::newRow("Escape") << "default" << int(Qt::Key_Escape) << true << "cancel";
        QTest::newRow("Escape in a text field")
            << "field" << int(Qt::Key_Escape) << true << "cancel";
        // An empty answer means that neither action runs and the dialog stays open, which the test
        // turns into an expected dialog count of 1.
        QTest::newRow("Escape, not dismissible") << "default" << int(Qt::Key_Escape) << false << "";
    }

    void dialogKeys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, backDismiss);
        QFETCH(QString, ran);
        FocusedPage page;
        QStringList answers;
        auto* field = new QLineEdit;
        // The text field is passed as the content widget, so it sits inside the dialog and its
        // keys have to find their way from the field to the dialog's buttons.
        DialogUtils::showConfirmDialog(immediate([&] { answers << "cancel"; }),
                                       immediate([&] { answers << "confirm"; }), "Rename", "",
                                       field, backDismiss);
        auto* dialog = qobject_cast<ConfirmDialog*>(page.window.dialogs().topDialog());
        // Opening the dialog has put the focus on Confirm. The "default" rows send their key
        // there, the "cancel" row first steps back with Backtab, and the "field" rows move the
        // focus into the text field.
        QWidget* target = QApplication::focusWidget();
        if (focus == "cancel") {
            QTest::keyClick(target, Qt::Key_Backtab);
            target = QApplication::focusWidget();
            QCOMPARE(target, dialog->leftButton());
        } else if (focus == "field") {
            field->setFocus(Qt::TabFocusReason);
            target = field;
        }
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(answers.join(","), ran);
        QCOMPARE(page.window.dialogs().dialogCount(), ran.isEmpty() ? 1 : 0);
    }

    // Escape in a confirm dialog counts as the cancel answer and runs its action. An information
    // dialog has no such answer, so Escape only closes it and the action of the OK button must not
    // run.
    void escapeClosesAnInformationDialogWithoutItsAction() {
        FocusedPage page;
        int pressed = 0;
        DialogUtils::showInfoDialog("content", "title", nullptr, [&pressed] { ++pressed; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(page.window.dialogs().dialogCount(), 0);
        QCOMPARE(pressed, 0);
    }

    void tabStaysInsideTheDialog() {
        FocusedPage page;
        DialogUtils::showConfirmDialog(immediate({}), immediate({}), "Title", "Sure?");
        auto* dialog = qobject_cast<ConfirmDialog*>(page.window.dialogs().topDialog());
        QStringList order;
        // The name is read before each Tab, so the list holds the start and the next two stops.
        // The third Tab then moves from Confirm to Cancel, which is why one Backtab afterwards
        // lands on the right button. The page's button never appears in the cycle.
        for (int i = 0; i < 3; ++i) {
            order << accessibleName(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, QStringList({"Confirm", "Cancel", "Confirm"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), dialog->rightButton());
    }

    // Focus is handed back one layer at a time. It goes from the page's button to Confirm, by Tab
    // to Cancel, then to the indicator, and on closing returns to Cancel and at last to the page's
    // button.
    void focusReturnsWhereItWas() {
        FocusedPage page;
        DialogOverlay& overlay = page.window.dialogs();
        DialogUtils::showConfirmDialog(immediate({}), immediate({}), "Title", "Sure?");
        auto* dialog = qobject_cast<ConfirmDialog*>(overlay.topDialog());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // to Cancel

        // The loading indicator over the dialog holds the focus, then gives it back to Cancel.
        overlay.showLoading("wait");
        QVERIFY(qobject_cast<CustomLoading*>(QApplication::focusWidget()));
        overlay.closeRequest();
        QCOMPARE(QApplication::focusWidget(), dialog->leftButton());

        overlay.closeRequest();
        QCOMPARE(QApplication::focusWidget(), page.button);
    }

    // A dialog opened while the loading indicator shows gets the focus once it has gone, not
    // the page beneath both.
    void dialogOpenedUnderTheLoadingIndicatorGetsTheFocusAfterIt() {
        FocusedPage page;
        DialogOverlay& overlay = page.window.dialogs();
        overlay.showLoading("wait");
        DialogUtils::showInfoDialog("Failed", "Warn");
        // Loading is taken first, so this leaves the information dialog open. The focus was on the
        // page when the indicator appeared, and simply restoring it would put it behind the
        // dialog.
        overlay.closeRequest();
        auto* info = qobject_cast<InfoDialog*>(overlay.topDialog());
        QCOMPARE(QApplication::focusWidget(), info->okButton());
    }

    void notAvailableViewOnlyEndsTheClient() {
        OverlayWindow window;
        DialogOverlay& overlay = window.dialogs();
        NotAvailableUseView::open();
        // Opening the view while it is already up adds no second copy, so the count below stays at
        // 1.
        NotAvailableUseView::open();
        QCOMPARE(overlay.dialogCount(), 1);
        auto* view = qobject_cast<NotAvailableUseView*>(overlay.topDialog());
        QVERIFY(view);
        // Back is taken, so it does not travel on to the page, but it does not close the view. The
        // click near the corner of the mask has no effect either.
        QVERIFY(overlay.handleBack());
        QTest::mouseClick(view->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(overlay.dialogCount(), 1);
        QCOMPARE(accessibleName(view->confirmButton()), QString("Confirm"));

        // Ending the application only reaches event loops that are already running, so the click
        // is queued with a zero timer and fires inside exec. A normal end gives 0; if the button
        // does nothing, the ten-second timer leaves with 1 and the test fails instead of hanging.
        QEventLoop loop;
        QTimer::singleShot(0, view->confirmButton(), [view] { view->confirmButton()->click(); });
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
        QCOMPARE(loop.exec(), 0);
    }
};

// Supplies main with a QApplication, which widgets need. The moc file is included after it because
// Gate and the test class declare Q_OBJECT in a source file and not in a header.
QTEST_MAIN(TestDialogOverlay)
#include "tst_dialog_overlay.moc"
