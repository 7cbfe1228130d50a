/*
 * Drives toasts through ToastUtils::show() and inspects the label that the test window's overlay
 * then holds. Each test builds its own OverlayWindow before showing anything, and the animation
 * and timer are pushed forward by hand instead of being waited for. The tests cover replacement,
 * lifetime, size, position and clicks.
 */
#include "support/overlay_window.h"
#include "ui/components/overlay_host.h"
#include "ui/components/toast_overlay.h"
#include "ui/components/toast_utils.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestToast : public QObject {
    Q_OBJECT

private slots:
    void aNewToastReplacesTheOneShowing() {
        OverlayWindow window;
        ToastUtils::show("first");
        QPointer<QLabel> first = window.toasts().toast();
        QVERIFY(first);
        ToastUtils::show("second");
        // The QPointer turns null only when the label is destroyed. No event loop runs in between,
        // so show() must delete the old toast at once, not by deleteLater().
        QVERIFY(first.isNull());
        QCOMPARE(window.toasts().findChildren<QLabel*>().size(), 1);
        QCOMPARE(window.toasts().toast()->text(), QString("second"));
    }

    void fadesInStaysAndGoes() {
        OverlayWindow window;
        ToastUtils::show("saved");
        QPointer<QLabel> toast = window.toasts().toast();
        auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect());
        QCOMPARE(opacity->opacity(), 0.0);

        auto* fadeIn = toast->findChild<QPropertyAnimation*>();
        QCOMPARE(fadeIn->duration(), ToastOverlay::kFadeInMs);
        // Jumps to the end of the fade instead of waiting for it. Reaching the end must also start
        // the stay timer, which is checked next.
        fadeIn->setCurrentTime(fadeIn->duration());
        QCOMPARE(opacity->opacity(), 1.0);
        auto* stay = toast->findChild<QTimer*>();
        QVERIFY(stay->isActive());
        QCOMPARE(stay->interval(), ToastOverlay::kStayMs);

        // Restarts the timer with no delay to skip the stay. QTRY_VERIFY then runs the event loop
        // until the toast has deleted itself.
        stay->start(0);
        QTRY_VERIFY(toast.isNull());
    }

    void emptyMessageShowsNothing() {
        OverlayWindow window;
        ToastUtils::show("");
        QVERIFY(!window.toasts().toast());
    }

    // As wide as its text needs: a message that fits between the edges stays on one line.
    void widthFollowsTheText_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << "Server is busy, try later";
        QTest::newRow("one word") << "Saved";
        QTest::newRow("a few words") << "Email address copied";
    }

    void widthFollowsTheText() {
        QFETCH(QString, message);
        OverlayWindow window;
        ToastUtils::show(message);
        QLabel* toast = window.toasts().toast();
        const QMargins padding = toast->contentsMargins();
        const int textWidth = toast->fontMetrics().horizontalAdvance(message);
        // The window's 375 less a margin of 18 on each side leaves 339 for the toast, and its
        // padding comes off that.
        const int available = 375 - 2 * 18 - padding.left() - padding.right();
        QVERIFY2(textWidth <= available, "the message must fit on one line");
        QCOMPARE(toast->height(), toast->fontMetrics().height() + padding.top() + padding.bottom());
        // A toast may take the full 339 only when its text comes within 10 pixels of the room
        // there is.
        QVERIFY(toast->width() < 375 - 2 * 18 || textWidth > available - 10);
        QCOMPARE(toast->geometry().center().x(), window.toasts().rect().center().x());
    }

    void staysInsideTheWindowAndLetsClicksThrough() {
        auto* beneath = new QPushButton("beneath");
        OverlayWindow window(beneath);
        ToastUtils::show(QString("A long message that has to wrap ").repeated(6));
        QLabel* toast = window.toasts().toast();
        QCOMPARE(toast->geometry().left(), 18);
        // QRect::right() is left + width - 1, hence the extra 1: 356 for a toast from 18 that is
        // 339 wide.
        QCOMPARE(toast->geometry().right(), 375 - 18 - 1);
        QVERIFY(toast->height() > toast->fontMetrics().height() * 2);
        // childAt() passes over widgets that are transparent to the mouse, so it finds the button
        // under the toast.
        QCOMPARE(window.host().childAt(toast->geometry().center()), beneath);
    }
};

QTEST_MAIN(TestToast)
#include "tst_toast.moc"
