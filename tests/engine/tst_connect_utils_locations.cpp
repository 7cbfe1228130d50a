// The stored location choice: what is written, and what every stored text reads back as.
#include "base/local_storage.h"
#include "engine/connect_utils.h"
#include "support/temp_install.h"

#include <QTest>

namespace {

// The storage key as a QString, for the calls that read and write the raw text behind the
// ConnectUtils functions.
const QString key = QString::fromLatin1(StorageKeys::selectedLocation);

// Fills plain text members, a nested address list and a flag, so the round trip covers more than
// the node code.
DropOffPointsResponseArray tokyo() {
    DropOffPointsResponseArray location;
    location.city = "Tokyo";
    location.country = "Japan";
    location.ZNodeCode = "jp-tyo-01";
    location.routerName = "router-jp-tyo";
    DropOffPointsResponseArrayIpInfo address;
    address.ip = "198.51.100.11";
    location.ipInfo = std::vector{address};
    location.isFavorite = true;
    return location;
}

}  // namespace

class TestConnectUtilsLocations : public QObject {
    Q_OBJECT

    std::unique_ptr<TempInstall> install_;

private slots:
    // The install is made before the storage is initialised and is new for each data row. The row
    // "nothing stored" relies on no earlier row having left a value.
    void init() {
        install_ = std::make_unique<TempInstall>();
        LocalStorage::init();
    }
    // Also runs after a failed test, so a temporary install is not carried into the next one.
    void cleanup() { install_.reset(); }

    void savedChoiceReadsBack() {
        QVERIFY(ConnectUtils::saveSelectedLocation(tokyo()));
        QCOMPARE(ConnectUtils::getSelectedLocation(), std::optional(tokyo()));
        // Smart is stored as the JSON text null, not as a missing key.
        QVERIFY(ConnectUtils::saveSelectedLocation(std::nullopt));
        QCOMPARE(LocalStorage::getString(key), QStringLiteral("null"));
        QVERIFY(!ConnectUtils::getSelectedLocation());
    }

    // A null QString in the first column means that nothing is written at all, which differs from
    // storing the text "null". Both read back as smart without a log record.
    void storedText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("node");  // empty: smart
        QTest::addColumn<bool>("logged");
        QTest::newRow("nothing stored") << QString() << QString() << false;
        QTest::newRow("smart") << "null" << QString() << false;
        QTest::newRow("a location")
            << R"({"city":"Oslo","country":"Norway","ZNodeCode":"no-osl-01"})"
            << "no-osl-01" << false;
        // The number in city and the text in ipInfo are dropped one by one; the node code survives
        // and nothing is logged.
        QTest::newRow("members of the wrong type keep the rest")
            << R"({"city":7,"ZNodeCode":"no-osl-01","ipInfo":"x"})"
            << "no-osl-01" << false;
        QTest::newRow("broken JSON") << R"({"city":"Oslo")" << QString() << true;
        // 42 and the list below are valid JSON but not objects, so they are treated like broken
        // text: smart is used and one record is written.
        QTest::newRow("a number") << "42" << QString() << true;
        QTest::newRow("a list") << R"([{"ZNodeCode":"no-osl-01"}])" << QString() << true;
    }
    void storedText() {
        QFETCH(QString, stored);
        QFETCH(QString, node);
        QFETCH(bool, logged);
        // Tests for null rather than empty, so that just the first row skips the write.
        if (!stored.isNull()) {
            LocalStorage::setString(key, stored);
        }
        const auto location = ConnectUtils::getSelectedLocation();
        // An empty node column stands for smart, so a location must be present exactly when the
        // column has text.
        QCOMPARE(location.has_value(), !node.isEmpty());
        if (location) {
            QCOMPARE(location->ZNodeCode, std::optional(node));
        }
        const QStringList log = install_->logRecords();
        // Counts the matching records, so a message logged twice for one read fails too.
        QCOMPARE(log.filter("selected location unreadable, smart used").size(), logged ? 1 : 0);
        // Reading never rewrites what is stored.
        QCOMPARE(LocalStorage::getString(key), stored.isNull() ? QString() : stored);
    }
};

QTEST_GUILESS_MAIN(TestConnectUtilsLocations)
#include "tst_connect_utils_locations.moc"
