#include "base/detached_task.h"
#include "support/temp_install.h"

#include <qcoro/qcorotimer.h>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

// Waits a moment, then records that it ran or throws.
QCoro::Task<int> later(std::shared_ptr<bool> finished, bool fail) {
    QTimer timer;
    timer.start(std::chrono::milliseconds(20));
    co_await timer;
    if (fail) {
        throw std::runtime_error("the core went away");
    }
    *finished = true;
    co_return 1;
}

}  // namespace

class TestDetachedTask : public QObject {
    Q_OBJECT

private slots:
    // The task runs to its end after the caller has returned and dropped it.
    void outlivesItsCaller() {
        TempInstall install;
        auto finished = std::make_shared<bool>(false);
        startDetached(later(finished, false), QStringLiteral("status report"));
        QVERIFY(!*finished);
        QTRY_VERIFY(*finished);
        QVERIFY(install.logRecords().filter("failed").isEmpty());
    }

    // What it throws is not lost: the operation log names the task and the error.
    void whatItThrowsIsLogged() {
        TempInstall install;
        startDetached(later(std::make_shared<bool>(false), true), QStringLiteral("status report"));
        QTRY_COMPARE(install.logRecords().filter("status report failed: the core went away").size(),
                     1);
        QVERIFY(install.logRecords().last().contains("ERROR"));
    }
};

QTEST_GUILESS_MAIN(TestDetachedTask)
#include "tst_detached_task.moc"
