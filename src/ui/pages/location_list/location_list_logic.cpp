/*
 * Loads the locations and the user's favourites, merges them into the two lists the screen shows,
 * and keeps track of the selection. A favourite is changed on the server first and then both lists
 * are loaded again, instead of being edited in place. The selection in the state is only
 * provisional: apply() stores it and publishes it to the rest of the program. An empty selection
 * stands for the smart choice throughout.
 */
#include "ui/pages/location_list/location_list_logic.h"

#include "base/detached_task.h"
#include "base/logger_manager.h"
#include "engine/connect_utils.h"
#include "global/global_state.h"
#include "network/api/base_client_user_api.h"
#include "network/api/drop_off_point_api.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

#include <QPointer>
#include <QSet>

namespace {

// Builds the key that handleLocations() compares with Location::identityKey(), so both must keep
// the same form. A missing part becomes the word null: code "a1", no area and city "Rome" give
// "a1_null_Rome".
QString favoriteKey(const FavoriteLocationsResponseData& favorite) {
    return favorite.znodeCode.value_or(QStringLiteral("null")) + QLatin1Char('_') +
           favorite.area.value_or(QStringLiteral("null")) + QLatin1Char('_') +
           favorite.city.value_or(QStringLiteral("null"));
}

DropOffPointsResponseArray smartRow() {
    DropOffPointsResponseArray smart;
    smart.isSmartEntry = true;
    return smart;
}

}  // namespace

// The stored choice is read once, here. It serves as the starting selection and as what
// isShowApplyButton() compares with, until apply() replaces it.
LocationListLogic::LocationListLogic() : storedChoice_(ConnectUtils::getSelectedLocation()) {}

void LocationListLogic::onReady() {
    startDetached(getLocationAndFavoriteList(true, true), QStringLiteral("first location load"));
}

QCoro::Task<> LocationListLogic::getLocationAndFavoriteList(bool isExpanded, bool isShowLoading) {
    // The controller may be destroyed during any of the waits below, so self is tested again after
    // them before a member is used.
    QPointer<LocationListLogic> self(this);
    DialogUtils::showLoading(isShowLoading);
    // Both requests are under way before either is awaited.
    auto locationsRequest = DropOffPointApi::instance().getDropOffPointList();
    auto favoritesRequest = BaseClientUserApi::instance().getFavoriteLocationList();
    ToastedResult<std::vector<Location>> locationAnswer = co_await locationsRequest;
    const ApiResult<FavoriteLocationsResponseEntity> favoritesAnswer = co_await favoritesRequest;
    // A failed location request has been shown already; the panels then list no location.
    std::vector<Location> locations =
        locationAnswer ? std::move(locationAnswer).value() : std::vector<Location>();
    // Empty both when the request failed and when the answer had no data. An empty list is
    // something else: the user has no favourites.
    const Favorites favorites = favoritesAnswer ? favoritesAnswer->data : std::nullopt;
    if (self) {
        if (!favorites) {
            // The locations still carry their own favourite marks.
            loggerManager().writeOperationLog(QStringLiteral("favorite locations unavailable"),
                                              LogLevel::warning);
        }
        getOffPointSuccess(std::move(locations), favorites);
    }
    // Outside the test of self, so the loading display is dismissed even when the controller is
    // gone.
    co_await DialogUtils::dismissDialog(QStringLiteral("getLocationAndFavoriteList"),
                                        isShowLoading);
    // Panels are only ever opened here: a reload with isExpanded false leaves them as the user set
    // them.
    if (self && isExpanded) {
        state.isAllExpanded.set(true);
        state.isFavoriteExpanded.set(true);
    }
}

void LocationListLogic::getOffPointSuccess(std::vector<Location> locations,
                                           const Favorites& favorites) {
    // Must come first, as handleSelected() searches the list that this call puts into the state.
    handleLocations(favorites, std::move(locations));
    handleSelected();
}

void LocationListLogic::handleLocations(const Favorites& favorites,
                                        std::vector<Location> locations) {
    std::vector<Location> favoriteList;
    // Without a favourites answer the locations' own marks are all there is to show.
    const bool listMarked = !locations.empty() && (!favorites || !favorites->empty());
    // Skipped when there are no locations or when the favourites answer is an empty list; the
    // favourites panel then holds just the smart row.
    if (listMarked) {
        QSet<QString> keys;
        for (const auto& favorite :
             favorites.value_or(std::vector<FavoriteLocationsResponseData>())) {
            keys.insert(favoriteKey(favorite));
        }
        // Either source makes a favourite. If A's key is in the answer, B carries its own mark and
        // C has neither, the panel lists smart, A, B, while the full list stays A, B, C with A now
        // marked too.
        for (Location& location : locations) {
            if (keys.contains(location.identityKey())) {
                location.isFavorite = true;
            }
            if (location.isFavorite.value_or(false)) {
                // Copied after the mark is set, so the copy in the favourites list carries it as
                // well.
                favoriteList.push_back(location);
            }
        }
    }
    favoriteList.insert(favoriteList.begin(), smartRow());
    state.favoriteOffList.set(std::move(favoriteList));
    // Moved out last, since the loop above still needs the locations.
    state.allLocations.set(std::move(locations));
}

void LocationListLogic::handleSelected() {
    // Only the first load picks a selection. Reloads after a favourite change must not undo what
    // the user has chosen meanwhile.
    if (!isFirstLoad) {
        return;
    }
    isFirstLoad = false;
    if (storedChoice_) {
        for (const Location& location : state.allLocations()) {
            if (location.isSame(storedChoice_)) {
                // Selects the entry just loaded, not the stored copy, so its other details are
                // current.
                selectLocation(location);
                return;
            }
        }
        loggerManager().writeOperationLog(QStringLiteral("selected location no longer listed: ") +
                                          storedChoice_->toString());
    }
    // Reached when nothing was stored or the stored location is not in the list.
    selectSmart();
}

void LocationListLogic::selectLocation(const Location& location) {
    state.selected.set(location);
}

void LocationListLogic::selectSmart() {
    state.selected.set(std::nullopt);
}

bool LocationListLogic::isSelectedSmart() const {
    return !state.selected();
}

bool LocationListLogic::isSameWithSelectedLocation(const Location& location) const {
    return state.selected() && location.isSame(state.selected());
}

// Tells whether the selection differs from the stored choice. With nothing stored, any location
// counts as a change and the smart choice does not; otherwise isSame() decides.
bool LocationListLogic::isShowApplyButton(const std::optional<Location>& current) const {
    if (!storedChoice_) {
        return current.has_value();
    }
    return !storedChoice_->isSame(current);
}

QCoro::Task<> LocationListLogic::clickFavorite(Location location) {
    // A location without a mark counts as no favourite and is added. Only one branch runs, so the
    // location is moved just once.
    auto change = location.isFavorite.value_or(false) ? deleteFavorite(std::move(location))
                                                      : addFavorite(std::move(location));
    co_await change;
}

QCoro::Task<> LocationListLogic::addFavorite(Location location) {
    // The lambda holds its own copy of the location. Missing fields are sent as empty strings.
    auto change = changeFavorite(QStringLiteral("addFavorite"), [location] {
        return BaseClientUserApi::instance().addFavoriteLocation(
            location.ZNodeCode.value_or(QString()), location.country.value_or(QString()),
            location.city.value_or(QString()));
    });
    co_await change;
}

QCoro::Task<> LocationListLogic::deleteFavorite(Location location) {
    auto change = changeFavorite(QStringLiteral("deleteFavorite"), [location] {
        // The code alone names the favourite to delete; adding one also sends country and city.
        return BaseClientUserApi::instance().deleteFavorite(location.ZNodeCode.value_or(QString()));
    });
    co_await change;
}

// The common path of adding and deleting. Both parameters are taken by value, so they live in the
// coroutine until it ends, across every wait.
QCoro::Task<> LocationListLogic::changeFavorite(
    QString tag, std::function<QCoro::Task<ApiResult<BaseResponseEntity>>()> send) {
    QPointer<LocationListLogic> self(this);
    DialogUtils::showLoading();
    auto request = send();
    const ApiResult<BaseResponseEntity> answer = co_await request;
    // A failure that ended the session gets no message here.
    if (!answer && !answer.failure().endedSession()) {
        ToastUtils::show(answer.failure().message);
    }
    if (self) {
        // Runs after a failure too, so the lists are read from the server again either way. It is
        // detached, so the dismissal below does not wait for it.
        startDetached(getLocationAndFavoriteList(), QStringLiteral("location reload"));
    }
    co_await DialogUtils::dismissDialog(tag);
}

void LocationListLogic::apply() {
    const std::optional<Location> selected = state.selected();
    ConnectUtils::saveSelectedLocation(selected);
    // Keeps isShowApplyButton() comparing with what has just been saved.
    storedChoice_ = selected;
    GlobalState::instance().selectedLocation.set(selected);
    loggerManager().writeOperationLog(QStringLiteral("select location is ") +
                                      (selected ? selected->toString() : QStringLiteral("smart")));
    // Without a navigator the screen is not left, but the choice is already saved and published.
    if (Navigator* navigator = Navigator::current()) {
        navigator->back(true);
    }
}
