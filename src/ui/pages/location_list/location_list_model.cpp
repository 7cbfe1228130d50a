/*
 * Presents the two location lists as a two-level tree: two header rows at the top, each with its
 * panel's rows below. An index's internal id tells the levels apart and names the panel, so
 * parents are worked out from the id without any node objects. New lists arrive through the
 * state's listeners, are copied into `rows_` and announced with the matching model signals. Ticks
 * are not kept here: each request for data asks the controller, and a changed selection only
 * announces the location column as changed.
 */
#include "ui/pages/location_list/location_list_model.h"

#include "i18n/messages.h"
#include "ui/pages/location_list/location_list_logic.h"

namespace {

// Rows of a panel carry their panel in the index; headers carry none.
constexpr quintptr kHeaderId = 0;

// Shifted by one so that zero stays free for headers: favourites rows carry 1, all-locations rows
// carry 2. `location` and `parent` subtract the one again.
quintptr idOf(LocationListModel::Section section) {
    return quintptr(section) + 1;
}

Qt::CheckState checkState(bool on) {
    return on ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

LocationListModel::LocationListModel(LocationListLogic& logic, QObject* parent)
    : QAbstractItemModel(parent), logic_(logic) {
    LocationListState& state = logic_.state;
    rows_[favoritesSection] = state.favoriteOffList();
    rows_[allSection] = state.allLocations();
    state.favoriteOffList.listen(this,
                                 [this](const auto& rows) { setRows(favoritesSection, rows); });
    state.allLocations.listen(this, [this](const auto& rows) { setRows(allSection, rows); });
    // The same location can stand in both panels, so a new choice has to refresh the ticks in
    // both; the rows themselves stay as they are.
    state.selected.listen(this, [this](const auto&) {
        rowsChanged(favoritesSection, locationColumn, locationColumn);
        rowsChanged(allSection, locationColumn, locationColumn);
    });
}

QString LocationListModel::label(const DropOffPointsResponseArray& location) {
    const QString city = location.city.value_or(QString());
    const QString country = location.country.value_or(QString());
    // Compared as optionals, so two absent values also end here and give an empty text.
    if (location.country == location.city || country.isEmpty()) {
        return city;
    }
    return city.isEmpty() ? country : country + QStringLiteral(", ") + city;
}

QModelIndex LocationListModel::sectionIndex(Section section) const {
    return createIndex(section, locationColumn, kHeaderId);
}

// The pointer leads into `rows_` and holds only until that panel's rows are replaced; copy the
// location to keep it longer.
const DropOffPointsResponseArray* LocationListModel::location(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kHeaderId) {
        return nullptr;
    }
    const auto& rows = rows_[index.internalId() - 1];
    // An index kept from a longer list may point past the end now; it yields null instead of
    // reading outside the vector.
    return index.row() < int(rows.size()) ? &rows[index.row()] : nullptr;
}

// One dataChanged range must lie under a single parent, so the headers and the rows of each panel
// are announced separately.
void LocationListModel::retranslate() {
    emit dataChanged(sectionIndex(favoritesSection), sectionIndex(allSection));
    rowsChanged(favoritesSection, locationColumn, favoriteColumn);
    rowsChanged(allSection, locationColumn, favoriteColumn);
}

void LocationListModel::setRows(Section section,
                                const std::vector<DropOffPointsResponseArray>& rows) {
    auto& current = rows_[section];
    if (rows.size() == current.size()) {
        // Same length: changed in place, so the view keeps its current row and scroll position.
        current = rows;
        rowsChanged(section, locationColumn, favoriteColumn);
        return;
    }
    const QModelIndex parent = sectionIndex(section);
    // The last row number is inclusive: three old rows are removed as 0 to 2. An empty list would
    // give -1 as the last row, so it is skipped, here and for the insertion below.
    if (!current.empty()) {
        beginRemoveRows(parent, 0, int(current.size()) - 1);
        current.clear();
        endRemoveRows();
    }
    if (!rows.empty()) {
        beginInsertRows(parent, 0, int(rows.size()) - 1);
        // Copied between the begin and end calls, so that the row count views see changes exactly
        // where the signals say it does.
        current = rows;
        endInsertRows();
    }
}

void LocationListModel::rowsChanged(Section section, int firstColumn, int lastColumn) {
    const int count = int(rows_[section].size());
    // An empty panel has no last row to name, and the range would be made of invalid indexes.
    if (count > 0) {
        const QModelIndex parent = sectionIndex(section);
        emit dataChanged(index(0, firstColumn, parent), index(count - 1, lastColumn, parent));
    }
}

QModelIndex LocationListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount(parent) || row >= rowCount(parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return createIndex(row, column, kHeaderId);
    }
    // Only a header in the location column gets this far, because `rowCount` reports no rows below
    // anything else. Its row number is the panel, which the child's id then carries.
    return createIndex(row, column, idOf(Section(parent.row())));
}

QModelIndex LocationListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kHeaderId) {
        return {};
    }
    // For example, id 2 leads to section 1, the header of all locations. The parent is given in
    // the location column, the only column that has children.
    return sectionIndex(Section(child.internalId() - 1));
}

int LocationListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return 2;
    }
    // Rows have no children, and neither does a header's second column; this keeps the tree two
    // levels deep.
    if (parent.internalId() != kHeaderId || parent.column() != locationColumn) {
        return 0;
    }
    return int(rows_[parent.row()].size());
}

int LocationListModel::columnCount(const QModelIndex&) const {
    return 2;
}

QVariant LocationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (index.internalId() == kHeaderId) {
        return index.column() == locationColumn ? sectionHeaderData(Section(index.row()), role)
                                                : QVariant();
    }
    const DropOffPointsResponseArray* row = location(index);
    if (!row) {
        return {};
    }
    // Answered before the columns part, so both cells of a row give the same value.
    if (role == isSmartRole) {
        return row->isSmartEntry;
    }
    return index.column() == locationColumn ? locationData(*row, role) : favoriteData(*row, role);
}

QVariant LocationListModel::sectionHeaderData(Section section, int role) const {
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return section == favoritesSection ? translate("myFavorite") : translate("allLocations");
    }
    return {};
}

QVariant LocationListModel::locationData(const DropOffPointsResponseArray& location,
                                         int role) const {
    // The smart row is ticked by a separate question, since smart is an absent selection and there
    // is no location to compare.
    const bool selected = location.isSmartEntry ? logic_.isSelectedSmart()
                                                : logic_.isSameWithSelectedLocation(location);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return location.isSmartEntry ? translate("smartMode") : label(location);
        case Qt::CheckStateRole:
            return checkState(selected);
        case isSelectedRole:
            return selected;
        default:
            return {};
    }
}

QVariant LocationListModel::favoriteData(const DropOffPointsResponseArray& location,
                                         int role) const {
    // The smart row's heart is always full and never changes anything.
    const bool favorite = location.isSmartEntry || location.isFavorite.value_or(false);
    switch (role) {
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            if (location.isSmartEntry) {
                return {};
            }
            return favorite ? translate("removeFromFavorite") : translate("addToFavorite");
        case Qt::CheckStateRole:
            return location.isSmartEntry ? QVariant() : QVariant(checkState(favorite));
        case isFavoriteRole:
            return favorite;
        default:
            return {};
    }
}

Qt::ItemFlags LocationListModel::flags(const QModelIndex& index) const {
    const DropOffPointsResponseArray* row = location(index);
    // Without flags the smart row's heart is disabled, so the view emits no click for it.
    if (!index.isValid() || (row && row->isSmartEntry && index.column() == favoriteColumn)) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Checkable only describes the row as having a tick. `setData` is not overridden, so the
    // change itself has to go through the controller.
    return row ? flags | Qt::ItemIsUserCheckable : flags;
}
