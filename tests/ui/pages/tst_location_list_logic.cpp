// The location list's rules that need no service: favourites marked and listed, the stored
// choice restored, when the apply button shows, and the row labels.
#include "base/local_storage.h"
#include "engine/connect_utils.h"
#include "support/temp_install.h"
#include "ui/pages/location_list/location_list_logic.h"
#include "ui/pages/location_list/location_list_model.h"

#include <QTest>

namespace {

using Location = DropOffPointsResponseArray;
using Favorites = LocationListLogic::Favorites;

// Locations written as "node/country/city" (with "*" at the end when the answer marks it).
std::vector<Location> locations(const QStringList& rows) {
    // "jp-1/Japan/Tokyo*" gives node jp-1, country Japan, city Tokyo, a set favourite flag and the
    // router name "router-jp-1". Without the star the flag stays unset, which is not the same as
    // false.
    std::vector<Location> list;
    for (QString row : rows) {
        Location location;
        // The star has to be cut off before the split, or it would end up in the city. The loop
        // takes each row by value for this reason.
        if (row.endsWith('*')) {
            row.chop(1);
            location.isFavorite = true;
        }
        // QStringList::value() gives an empty string for a missing part, so a short row leaves
        // empty fields and does not read past the end.
        const QStringList parts = row.split('/');
        location.ZNodeCode = parts.value(0);
        location.country = parts.value(1);
        location.city = parts.value(2);
        location.routerName = "router-" + parts.value(0);
        list.push_back(location);
    }
    return list;
}

// Favourites as the service keeps them: "node/area/city"; absent for the null list.
Favorites favorites(const std::optional<QStringList>& rows) {
    // No list and an empty list are different cases: the first means that the favourites could not
    // be had, the second that there are none.
    if (!rows) {
        return std::nullopt;
    }
    std::vector<FavoriteLocationsResponseData> list;
    for (const QString& row : *rows) {
        const QStringList parts = row.split('/');
        FavoriteLocationsResponseData favorite;
        favorite.znodeCode = parts.value(0);
        // The second part goes into area, which the logic compares with the country of a location;
        // see the row "jp-1//Tokyo" below.
        favorite.area = parts.value(1);
        favorite.city = parts.value(2);
        list.push_back(favorite);
    }
    return list;
}

// Shortens a list to one word per entry, so that order and marks can be compared at a glance:
// "smart", "jp-1*" for a favourite, "de-1" for the rest. An unset favourite flag counts as no
// mark.
QStringList nodes(const std::vector<Location>& list) {
    QStringList result;
    for (const Location& location : list) {
        result << (location.isSmartEntry ? QStringLiteral("smart")
                                         : location.ZNodeCode.value_or("?") +
                                               (location.isFavorite.value_or(false) ? "*" : ""));
    }
    return result;
}

// The order matters: tests below take index 1 as de-1 and the last entry as sg-1.
const QStringList threeCities{"jp-1/Japan/Tokyo", "de-1/Germany/Frankfurt",
                              "sg-1/Singapore/Singapore"};

}  // namespace

// Needed so that Qt Test can hold these types in a data column and QFETCH can read them back.
Q_DECLARE_METATYPE(std::optional<QStringList>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestLocationListLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<TempInstall> install_;

private slots:
    void init() {
        install_ = std::make_unique<TempInstall>();
        LocalStorage::init();
    }
    void cleanup() { install_.reset(); }

    // The column "all" keeps the order of the answer and never holds the smart entry. The
    // favourite panel always starts with it, even when there are no locations.
    void favouritesAreMarkedAndListed_data() {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<std::optional<QStringList>>("favourites");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QStringList>("favouritePanel");
        QTest::newRow("no locations")
            << QStringList() << std::optional(QStringList{"jp-1/Japan/Tokyo"}) << QStringList()
            << QStringList{"smart"};
        // The panel follows the order of the locations and not that of the favourites: sg-1 is the
        // first favourite here, yet jp-1 is listed before it.
        QTest::newRow("two favourites, in the service's order")
            << threeCities
            << std::optional(QStringList{"sg-1/Singapore/Singapore", "jp-1/Japan/Tokyo"})
            << QStringList{"jp-1*", "de-1", "sg-1*"} << QStringList{"smart", "jp-1*", "sg-1*"};
        // Both sources count: jp-1 is marked by the answer, de-1 by the favourites, and the panel
        // lists the two.
        QTest::newRow("a mark of the answer stays")
            << QStringList{"jp-1/Japan/Tokyo*", "de-1/Germany/Frankfurt"}
            << std::optional(QStringList{"de-1/Germany/Frankfurt"}) << QStringList{"jp-1*", "de-1*"}
            << QStringList{"smart", "jp-1*", "de-1*"};
        QTest::newRow("a favourite of a location that is gone")
            << threeCities
            << std::optional(QStringList{"xx-9/Nowhere/Gone", "de-1/Germany/Frankfurt"})
            << QStringList{"jp-1", "de-1*", "sg-1"} << QStringList{"smart", "de-1*"};
        // The node and the city match, but the empty area does not equal "Japan", so nothing is
        // marked.
        QTest::newRow("a favourite without its country never matches")
            << threeCities << std::optional(QStringList{"jp-1//Tokyo"})
            << QStringList{"jp-1", "de-1", "sg-1"} << QStringList{"smart"};
        // An empty list is still an answer: jp-1 keeps its mark in the full list, but the panel
        // holds only the smart entry.
        QTest::newRow("no favourites at all")
            << QStringList{"jp-1/Japan/Tokyo*", "de-1/Germany/Frankfurt"}
            << std::optional(QStringList()) << QStringList{"jp-1*", "de-1"} << QStringList{"smart"};
        // The same locations as in the row above, but with no favourites list at all. Now the
        // panel is filled from the marks of the answer, so jp-1 appears in it.
        QTest::newRow("favourites unavailable: the answer's own marks")
            << QStringList{"jp-1/Japan/Tokyo*", "de-1/Germany/Frankfurt"}
            << std::optional<QStringList>() << QStringList{"jp-1*", "de-1"}
            << QStringList{"smart", "jp-1*"};
    }
    void favouritesAreMarkedAndListed() {
        QFETCH(QStringList, answer);
        QFETCH(std::optional<QStringList>, favourites);
        QFETCH(QStringList, all);
        QFETCH(QStringList, favouritePanel);
        LocationListLogic logic;
        // The favourites come first here, while getOffPointSuccess() below takes the locations
        // first.
        logic.handleLocations(favorites(favourites), locations(answer));
        QCOMPARE(nodes(logic.state.allLocations()), all);
        QCOMPARE(nodes(logic.state.favoriteOffList()), favouritePanel);
        QVERIFY(logic.state.favoriteOffList().front().isSmartEntry);
    }

    void storedChoiceIsRestoredOnce_data() {
        QTest::addColumn<QString>("stored");  // null: nothing stored
        QTest::addColumn<QString>("ticked");  // empty: smart
        QTest::addColumn<bool>("applyShown");
        QTest::addColumn<QString>("logged");
        QTest::newRow("nothing stored") << QString() << QString() << false << QString();
        // The text "null" is what apply() stores for smart, so it has to read back as smart
        // without a log message.
        QTest::newRow("smart stored") << "null" << QString() << false << QString();
        QTest::newRow("a listed location")
            << R"({"ZNodeCode":"de-1","country":"Germany","city":"Frankfurt"})"
            << "de-1" << false << QString();
        // The node, country and city decide whether it is the same place. The router name differs
        // here ("renamed" against "router-de-1"), yet the row is still ticked and there is nothing
        // to apply.
        QTest::newRow("the same place with other details")
            << R"({"ZNodeCode":"de-1","country":"Germany","city":"Frankfurt","status":"old",)"
               R"("routerName":"renamed","ipInfo":[]})"
            << "de-1" << false << QString();
        // The tick falls back to smart while Dallas is still stored. As the two differ, the apply
        // button shows.
        QTest::newRow("a location no longer listed")
            << R"({"ZNodeCode":"us-1","country":"United States","city":"Dallas"})" << QString()
            << true << "selected location no longer listed";
        // Text that cannot be parsed counts as smart, so the ticked row and the stored choice
        // agree and the button stays hidden, unlike in the row above.
        QTest::newRow("unreadable")
            << "{not json" << QString() << false << "selected location unreadable, smart used";
    }
    void storedChoiceIsRestoredOnce() {
        QFETCH(QString, stored);
        QFETCH(QString, ticked);
        QFETCH(bool, applyShown);
        QFETCH(QString, logged);
        if (!stored.isNull()) {
            LocalStorage::setString(StorageKeys::selectedLocation, stored);
        }
        LocationListLogic logic;
        // Marks the next load as the one that restores the stored choice. It is not set again for
        // the second load below.
        logic.isFirstLoad = true;
        logic.getOffPointSuccess(locations(threeCities), favorites(QStringList()));
        const auto& selected = logic.state.selected();
        QCOMPARE(selected ? selected->ZNodeCode.value_or("?") : QString(), ticked);
        QCOMPARE(logic.isSelectedSmart(), ticked.isEmpty());
        QCOMPARE(logic.isShowApplyButton(selected), applyShown);
        if (!logged.isEmpty()) {
            // The filter matches part of a record, and the count of 1 makes sure that the problem
            // is reported once and not repeated.
            QCOMPARE(install_->logRecords().filter(logged).size(), 1);
        }
        // What is stored is left alone until apply.
        QCOMPARE(LocalStorage::getString(StorageKeys::selectedLocation),
                 stored.isNull() ? QString() : stored);

        // A later reload keeps the ticked row.
        logic.selectLocation(logic.state.allLocations().back());
        // The last row, sg-1, is stored in none of the cases. A second restore would therefore
        // bring back de-1 or smart and be noticed.
        logic.getOffPointSuccess(locations(threeCities), favorites(QStringList()));
        QCOMPARE(logic.state.selected()->ZNodeCode, std::optional<QString>("sg-1"));
    }

    void applyButtonFollowsTheTickedRow() {
        const auto list = locations(threeCities);
        const Location& tokyo = list[0];
        const Location& frankfurt = list[1];
        {
            // Nothing is stored yet, which counts as smart: ticking smart changes nothing, while
            // ticking Tokyo does.
            LocationListLogic smartStored;
            QVERIFY(!smartStored.isShowApplyButton(std::nullopt));
            QVERIFY(smartStored.isShowApplyButton(tokyo));
        }
        ConnectUtils::saveSelectedLocation(tokyo);
        // A new logic object is made after the save, so that it starts out with Tokyo as the
        // stored choice.
        LocationListLogic tokyoStored;
        QVERIFY(!tokyoStored.isShowApplyButton(tokyo));
        QVERIFY(tokyoStored.isShowApplyButton(frankfurt));
        // An empty optional means that smart is ticked, which differs from the stored Tokyo.
        QVERIFY(tokyoStored.isShowApplyButton(std::nullopt));
    }

    void applyStoresTheTickedRow() {
        LocationListLogic logic;
        logic.handleLocations(favorites(QStringList()), locations(threeCities));
        logic.selectLocation(logic.state.allLocations()[1]);
        logic.apply();
        QCOMPARE(ConnectUtils::getSelectedLocation()->ZNodeCode, std::optional<QString>("de-1"));
        // The text is matched from its first keys on, so the order "continent", "city" matters,
        // while the fields after the city are left open.
        QVERIFY(install_->logRecords().last().contains(
            R"(select location is {"continent":null,"city":"Frankfurt")"));

        logic.selectSmart();
        logic.apply();
        // Smart is written as the text "null" over the old location. If de-1 were left in storage,
        // the next start would restore it.
        QCOMPARE(LocalStorage::getString(StorageKeys::selectedLocation), QStringLiteral("null"));
        QVERIFY(!ConnectUtils::getSelectedLocation());
        QVERIFY(install_->logRecords().last().endsWith("select location is smart"));
    }

    void rowLabel_data() {
        QTest::addColumn<std::optional<QString>>("country");
        QTest::addColumn<std::optional<QString>>("city");
        QTest::addColumn<QString>("label");
        using Text = std::optional<QString>;
        QTest::newRow("country and city") << Text("Japan") << Text("Tokyo") << "Japan, Tokyo";
        // Country and city are both "Singapore", and the label must not become "Singapore,
        // Singapore".
        QTest::newRow("the same name once")
            << Text("Singapore") << Text("Singapore") << "Singapore";
        // An empty city is treated like a missing one, so no comma is left hanging after
        // "Iceland".
        QTest::newRow("empty city") << Text("Iceland") << Text("") << "Iceland";
        QTest::newRow("no city") << Text("Iceland") << Text() << "Iceland";
        QTest::newRow("no country") << Text() << Text("Tokyo") << "Tokyo";
        QTest::newRow("neither") << Text() << Text() << "";
    }
    void rowLabel() {
        QFETCH(std::optional<QString>, country);
        QFETCH(std::optional<QString>, city);
        QFETCH(QString, label);
        Location location;
        location.country = country;
        location.city = city;
        // label() is called on the class, so the rule can be checked without a model or any rows.
        QCOMPARE(LocationListModel::label(location), label);
    }
};

QTEST_MAIN(TestLocationListLogic)
#include "tst_location_list_logic.moc"
