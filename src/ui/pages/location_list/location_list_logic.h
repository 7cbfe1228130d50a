#pragma once

#include "model/base_response_entity.h"
#include "network/api_result.h"
#include "ui/pages/location_list/location_list_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <functional>

// The location list screen's controller: loads the locations and the user's favourites, marks
// the favourites, restores the stored choice, changes favourites at the service and stores the
// new choice on apply. Nothing is stored before apply.
class LocationListLogic : public PageLogic {
    Q_OBJECT
public:
    using Location = DropOffPointsResponseArray;
    using Favorites = std::optional<std::vector<FavoriteLocationsResponseData>>;

    // Reads the stored choice, which only apply changes.
    LocationListLogic();

    LocationListState state;
    // The stored choice is restored by the first load only; later reloads keep the ticked row.
    bool isFirstLoad = false;

    // The first load: with the loading indicator, and both panels opened afterwards.
    void onReady() override;

    // Fetches both lists at the same time and fills the state from them.
    QCoro::Task<> getLocationAndFavoriteList(bool isExpanded = false, bool isShowLoading = false);
    void getOffPointSuccess(std::vector<Location> locations, const Favorites& favorites);
    // Marks the favourites in `locations` and fills both lists; the smart row leads the
    // favourites. A favourite that names no location marks nothing; an empty favourites answer
    // lists none; without a favourites answer the locations' own marks are listed.
    void handleLocations(const Favorites& favorites, std::vector<Location> locations);
    // Ticks the stored choice, or smart when it is smart or no longer listed; once.
    void handleSelected();

    void selectLocation(const Location& location);
    void selectSmart();
    bool isSelectedSmart() const;
    bool isSameWithSelectedLocation(const Location& location) const;
    // Whether the ticked row `current` differs from the stored choice.
    bool isShowApplyButton(const std::optional<Location>& current) const;

    // Adds or removes the favourite, then reloads both lists quietly. A refused request shows
    // the service's message; the reload shows the service's state either way.
    QCoro::Task<> clickFavorite(Location location);
    QCoro::Task<> addFavorite(Location location);
    QCoro::Task<> deleteFavorite(Location location);

    // Stores the ticked row as the choice and closes the screen with the result true.
    void apply();

private:
    // One favourite request under the loading indicator; a refusal shows the service's
    // message, and both lists are reloaded quietly either way.
    QCoro::Task<> changeFavorite(QString tag,
                                 std::function<QCoro::Task<ApiResult<BaseResponseEntity>>()> send);

    std::optional<Location> storedChoice_;
};
