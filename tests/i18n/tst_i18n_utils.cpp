/*
 * Checks the text for the time since the last sign-in, which is cut down to one whole unit and
 * written in the current display language. Both times are passed in, so the results do not depend
 * on the clock.
 */
#include "i18n/language.h"
#include "i18n/utils.h"

#include <QTest>

namespace {
constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kNow = 1'800'000'000'000;
}  // namespace

class TestI18nUtils : public QObject {
    Q_OBJECT

private slots:
    void init() { Language::currentLocale().set(QLocale("en_US")); }

    void lastSignIn_data() {
        QTest::addColumn<qint64>("ago");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 seconds") << 30 * 1000LL << "0 minutes";
        QTest::newRow("59 minutes") << 59 * kMinute << "59 minutes";
        QTest::newRow("an hour") << kHour << "1 hours";
        QTest::newRow("23 hours 59 minutes") << 23 * kHour + 59 * kMinute << "23 hours";
        QTest::newRow("29 days") << 29 * kDay << "29 days";
        // The rows fit months of 30 days and years of 365, always rounded down: 45 / 30 gives 1,
        // 364 / 30 gives 12, and 800 / 365 gives 2.
        QTest::newRow("45 days") << 45 * kDay << "1 months";
        QTest::newRow("364 days") << 364 * kDay << "12 months";
        QTest::newRow("400 days") << 400 * kDay << "1 years";
        QTest::newRow("800 days") << 800 * kDay << "2 years";
        // A sign-in time later than now counts as zero minutes rather than a negative number.
        QTest::newRow("in the future, another clock") << -3 * kHour << "0 minutes";
    }
    void lastSignIn() {
        QFETCH(qint64, ago);
        QFETCH(QString, text);
        QCOMPARE(Utils::calLastSignIn(kNow - ago, kNow), text);
    }

    void lastSignInInTheDisplayLanguage() {
        Language::currentLocale().set(QLocale("ja_JP"));
        QVERIFY(!Utils::calLastSignIn(kNow - 2 * kDay, kNow).endsWith("days"));
        // The number stays 2; just the words around it change with the language.
        QVERIFY(Utils::calLastSignIn(kNow - 2 * kDay, kNow).startsWith("2 "));
    }
};

QTEST_GUILESS_MAIN(TestI18nUtils)
#include "tst_i18n_utils.moc"
