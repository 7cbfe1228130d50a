/*
 * Runs TimeUtils::formatTimeAgo against a table of creation times, each row with its own "now", so
 * the expected texts don't depend on the clock.
 */
#include "i18n/language.h"
#include "support/time_utils.h"

#include <QTest>

class TestTimeUtils : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Language::currentLocale().set(QLocale("en_US")); }

    void formatTimeAgo_data() {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDateTime noon(QDate(2026, 6, 15), QTime(12, 0, 0));
        // Below one minute the count is held at 1, also for a time in the future.
        QTest::newRow("30 seconds") << noon.addSecs(-30) << noon << "1 minutes ago";
        QTest::newRow("in the future") << noon.addSecs(120) << noon << "1 minutes ago";
        // 59 * 60 + 59 = 3599 seconds, one short of an hour, so minutes are cut off, not rounded.
        QTest::newRow("59 minutes") << noon.addSecs(-59 * 60 - 59) << noon << "59 minutes ago";
        QTest::newRow("one hour") << noon.addSecs(-3600) << noon << "1 hours ago";
        QTest::newRow("23 hours") << noon.addSecs(-23 * 3600 - 3599) << noon << "23 hours ago";
        QTest::newRow("one day") << noon.addDays(-1) << noon << "1 days ago";
        QTest::newRow("29 days") << noon.addDays(-29) << noon << "29 days ago";
        QTest::newRow("30 days, one calendar month") << noon.addDays(-30) << noon << "1 months ago";
        // Months are counted by calendar number: 12 + 1 - 11 = 2, though only one full month has
        // passed.
        QTest::newRow("20 November to 10 January")
            << QDateTime(QDate(2025, 11, 20), QTime(9, 0))
            << QDateTime(QDate(2026, 1, 10), QTime(9, 0)) << "2 months ago";
        // 364 days back is 16 June 2025, 12 calendar months away; years start at 365 days.
        QTest::newRow("364 days") << noon.addDays(-364) << noon << "12 months ago";
        QTest::newRow("365 days") << noon.addDays(-365) << noon << "1 years ago";
        QTest::newRow("three years") << noon.addYears(-3) << noon << "3 years ago";
    }

    void formatTimeAgo() {
        QFETCH(QDateTime, created);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(TimeUtils::formatTimeAgo(created.toMSecsSinceEpoch(), now), text);
    }
};

QTEST_GUILESS_MAIN(TestTimeUtils)
#include "tst_time_utils.moc"
