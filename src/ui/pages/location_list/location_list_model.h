#pragma once

#include "model/location_records.h"

#include <QAbstractItemModel>
#include <array>
#include <vector>

class LocationListLogic;

// The two panels of the location list as a tree for one view: a header row per panel with the
// panel's rows below it. Column 0 is the location (the row's tick), column 1 its favourite
// heart. Follows the screen's state; only the rows on screen are ever drawn.
class LocationListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Section { favoritesSection = 0, allSection = 1 };
    enum Column { locationColumn = 0, favoriteColumn = 1 };
    enum Role { isSmartRole = Qt::UserRole + 1, isSelectedRole, isFavoriteRole };

    explicit LocationListModel(LocationListLogic& logic, QObject* parent = nullptr);

    QModelIndex sectionIndex(Section section) const;
    // The location of a row of a panel, or null for a header.
    const DropOffPointsResponseArray* location(const QModelIndex& index) const;
    // Texts are looked up again (the display language changed).
    void retranslate();

    // "Country, City", the city once when both are the same, the country alone without a city.
    static QString label(const DropOffPointsResponseArray& location);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void setRows(Section section, const std::vector<DropOffPointsResponseArray>& rows);
    void rowsChanged(Section section, int firstColumn, int lastColumn);
    QVariant sectionHeaderData(Section section, int role) const;
    QVariant locationData(const DropOffPointsResponseArray& location, int role) const;
    QVariant favoriteData(const DropOffPointsResponseArray& location, int role) const;

    LocationListLogic& logic_;
    // Copies of the state's lists: a view asks for the old rows while they are being replaced.
    std::array<std::vector<DropOffPointsResponseArray>, 2> rows_;
};
