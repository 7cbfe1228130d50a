/*
 * Checks the two time formats of TimeText, which differ only in the character between date and
 * time. A local calendar time is turned into a time point, so the expected text is the same in
 * every time zone.
 */
#include "base/time_text.h"

#include <QTest>
#include <ctime>

class TestTimeText : public QObject {
    Q_OBJECT

private slots:
    void microsecondDigitsOnlyWhenNotZero_data() {
        QTest::addColumn<int>("micros");
        QTest::addColumn<QString>("fraction");
        QTest::newRow("whole second") << 0 << ".000";
        QTest::newRow("milliseconds only") << 123000 << ".123";
        QTest::newRow("with microseconds") << 123456 << ".123456";
        // Seven microseconds need all six digits: 000 for the milliseconds, then 007.
        QTest::newRow("microseconds below a millisecond") << 7 << ".000007";
    }

    void microsecondDigitsOnlyWhenNotZero() {
        QFETCH(int, micros);
        QFETCH(QString, fraction);
        std::tm local{};
        // std::tm counts years from 1900 and months from 0, so month 11 prints as 12.
        local.tm_year = 2026 - 1900;
        local.tm_mon = 11;
        local.tm_mday = 5;
        local.tm_hour = 9;
        local.tm_min = 8;
        local.tm_sec = 7;
        // A negative value lets mktime find out whether daylight saving time applies.
        local.tm_isdst = -1;
        const auto when =
            TimeText::Clock::from_time_t(std::mktime(&local)) + std::chrono::microseconds(micros);
        QCOMPARE(TimeText::iso8601(when), "2026-12-05T09:08:07" + fraction);
        QCOMPARE(TimeText::plain(when), "2026-12-05 09:08:07" + fraction);
    }
};

QTEST_GUILESS_MAIN(TestTimeText)
#include "tst_time_text.moc"
