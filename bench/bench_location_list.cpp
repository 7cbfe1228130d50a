// The location list with 2,000 locations and 200 favourites: decoding the enciphered answer
// alone, against decoding it and laying out the screen (both lists built, the list view shown
// and painted). Scrolling the whole list then shows that no widget is created per row.
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "network/api/drop_off_point_api.h"
#include "ui/pages/location_list/location_list_logic.h"
#include "ui/pages/location_list/location_list_page.h"
#include "ui/pages/location_list/location_list_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The number of locations should stay a multiple of the number of favourites, so that the
// favourites spread evenly over the whole list.
constexpr int kLocations = 2000;
constexpr int kFavorites = 200;
constexpr int kRuns = 10;
// The key is derived from this id both when enciphering and when deciphering, so the two sides
// must use the same one.
const QString uuid = QStringLiteral("bench-user");

// The service's answer: the locations split over the three lists, enciphered for the user.
QString cipherText() {
    Json plain = {
        {"beginArray", Json::array()}, {"array", Json::array()}, {"endArray", Json::array()}};
    // Twenty consecutive locations share a country, which gives 100 countries; location 45 is
    // "City 45" in "Country 2".
    for (int i = 0; i < kLocations; ++i) {
        const std::string n = std::to_string(i);
        Json location = {
            {"continent", "Europe"},
            {"city", "City " + n},
            {"cityCode", "C" + n},
            {"countryCode", "DE"},
            {"country", "Country " + std::to_string(i / 20)},
            {"ZNodeCode", "node-" + n},
            {"status", "online"},
            {"iconUrl", "http://127.0.0.1:9/flags/de.png"},
            {"plat", "pc"},
            {"pickUpPoint", "edge-" + n},
            {"routerName", "router-" + n},
            {"ipInfo",
             {{{"ip", "198.51.100.1"}, {"isp", "Example"}, {"port", "443"}, {"pingPort", "8443"}}}},
            {"isFavorite", false}};
        // Locations 0 to 9 go to the first list, 1990 to 1999 to the last, and the 1,980 between
        // them to the middle one.
        const char* list = i < 10 ? "beginArray" : i >= kLocations - 10 ? "endArray" : "array";
        plain[list].push_back(location);
    }
    const QString key = *EncryptUtils::getAESSecret(uuid);
    // Base64 output is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(
        EncryptUtils::aesEncryptBytes(QByteArray::fromStdString(plain.dump()), key.toUtf8(),
                                      AppConfig::instance().environment.aesIv.toUtf8())
            .toBase64());
}

// Undoes cipherText and derives the key afresh on each call, so that derivation is part of the
// measured time. Both optionals are dereferenced unchecked: pass only text that cipherText
// produced.
std::vector<DropOffPointsResponseArray> decode(const QString& cipher) {
    const QString key = *EncryptUtils::getAESSecret(uuid);
    return *DropOffPointApi::decodeLocations(EncryptUtils::aesDecryptWithKeyOffset(key, cipher));
}

// Picks every tenth location, and its fields must match those made in cipherText: favourite 3 is
// node-30, "City 30" in "Country 1".
LocationListLogic::Favorites favorites() {
    std::vector<FavoriteLocationsResponseData> list;
    for (int i = 0; i < kFavorites; ++i) {
        const int n = i * (kLocations / kFavorites);
        FavoriteLocationsResponseData favorite;
        favorite.znodeCode = QStringLiteral("node-%1").arg(n);
        favorite.area = QStringLiteral("Country %1").arg(n / 20);
        favorite.city = QStringLiteral("City %1").arg(n);
        list.push_back(favorite);
    }
    return list;
}

double millis(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    PathConstant::init(dir.path());
    LocalStorage::init();
    // The cipher text and the favourites are prepared once, outside the timed sections.
    const QString cipher = cipherText();
    const auto favoriteList = favorites();

    double decodeOnly = 0;
    double decodeAndLayOut = 0;
    int shownRows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        auto decoded = decode(cipher);
        decodeOnly += millis(clock);

        // Each run gets a fresh logic and page, so no rows carry over from the previous one. The
        // logic is declared first and therefore outlives the page built on it.
        LocationListLogic logic;
        LocationListPage page(logic);
        page.resize(375, 667);
        page.show();
        // Handles the events pending from show() before the clock restarts, so that opening the
        // empty window is not charged to the layout.
        QCoreApplication::processEvents();
        clock.restart();
        logic.isFirstLoad = true;
        // Deciphers and decodes again inside the timed section, so this total includes the same
        // work as decodeOnly, and the difference between the two is the cost of the screen.
        logic.getOffPointSuccess(decode(cipher), favoriteList);
        logic.state.isAllExpanded.set(true);
        logic.state.isFavoriteExpanded.set(true);
        // repaint() draws at once, whereas update() would only queue the drawing and let it fall
        // outside the measurement.
        page.view()->viewport()->repaint();
        decodeAndLayOut += millis(clock);
        shownRows = int(logic.state.allLocations().size() + logic.state.favoriteOffList().size());
    }

    // Scroll through everything; count the widgets before and after.
    LocationListLogic logic;
    LocationListPage page(logic);
    page.resize(375, 667);
    page.show();
    logic.getOffPointSuccess(decode(cipher), favoriteList);
    logic.state.isAllExpanded.set(true);
    logic.state.isFavoriteExpanded.set(true);
    QCoreApplication::processEvents();
    // findChildren searches the whole tree below the page, so a widget made for a row would be
    // counted at whatever depth it sits.
    const auto widgetsBefore = page.findChildren<QWidget*>().size();
    QScrollBar* bar = page.view()->verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    // Moves on by one viewport height per step. The test includes the maximum, so even a list that
    // needs no scrolling paints one frame and the division by frames cannot meet a zero.
    for (int value = 0; value <= bar->maximum(); value += page.view()->viewport()->height()) {
        bar->setValue(value);
        page.view()->viewport()->repaint();
        ++frames;
    }
    const double perFrame = millis(clock) / frames;
    const auto widgetsAfter = page.findChildren<QWidget*>().size();

    std::printf("locations: %d, favourites: %d, rows in both panels: %d\n", kLocations, kFavorites,
                shownRows);
    std::printf("decipher + decode alone:         %.1f ms\n", decodeOnly / kRuns);
    std::printf("decipher + decode + lay out:     %.1f ms (both lists, view painted)\n",
                decodeAndLayOut / kRuns);
    std::printf("scrolling: %d screens, %.2f ms per screen painted\n", frames, perFrame);
    std::printf("widgets of the screen: %lld before scrolling, %lld after\n",
                static_cast<long long>(widgetsBefore), static_cast<long long>(widgetsAfter));
    return 0;
}
