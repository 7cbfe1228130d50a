/*
 * Pins down when Observable calls its listeners, in which order, and how a listener's life ends.
 * The tests assign values with set and record what the listeners receive, including the case where
 * a listener changes the observable while it is being notified.
 */
#include "base/observable.h"

#include <QTest>

class TestObservable : public QObject {
    Q_OBJECT

private slots:
    void notifiesOnChangeAndFirstAssignment() {
        Observable<int> value{0};
        QList<int> seen;
        value.listen([&seen](int v) { seen << v; });
        // The first set notifies even without a change; after that only a different value does. Of
        // 0, 0, 3, 3 the listener therefore sees 0 and 3.
        value.set(0);  // first assignment, equal to the initial value
        value.set(0);
        value.set(3);
        value.set(3);
        QCOMPARE(seen, QList<int>({0, 3}));
    }

    void listenersRunInRegistrationOrder() {
        Observable<QString> value;
        QStringList calls;
        value.listen([&calls](const QString&) { calls << "first"; });
        value.listen([&calls](const QString&) { calls << "second"; });
        value.set("x");
        QCOMPARE(calls, QStringList({"first", "second"}));
    }

    void listenersEndWithTheirContextOrOnUnlisten() {
        Observable<int> value;
        int count = 0;
        auto* context = new QObject;
        value.listen(context, [&count](int) { ++count; });
        const int id = value.listen([&count](int) { count += 10; });
        // Both listeners run once, giving 1 + 10 = 11. The second assignment finds neither of them
        // and adds nothing.
        value.set(1);
        delete context;
        value.unlisten(id);
        value.set(2);
        QCOMPARE(count, 11);
    }

    void listenerMayUnlistenItselfAndAssignAgain() {
        Observable<int> value;
        QList<int> seen;
        int id = 0;
        // The lambda captures id by reference because listen returns it only after the lambda has
        // been built.
        id = value.listen([&](int v) {
            seen << v;
            value.unlisten(id);
            value.set(v + 1);
        });
        value.listen([&seen](int v) { seen << v * 100; });
        value.set(1);
        // The nested assignment notifies the second listener first; the first is gone by then.
        QCOMPARE(seen, QList<int>({1, 200, 100}));
    }
};

QTEST_GUILESS_MAIN(TestObservable)
#include "tst_observable.moc"
