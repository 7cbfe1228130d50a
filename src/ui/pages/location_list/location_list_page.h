#pragma once

#include <QWidget>

class LocationListLogic;
class LocationListModel;
class LocationListView;
class MyAppbar;
class RoundedCornersButton;

// The location list screen: the favourites panel (smart first) and the panel of all locations
// in one scrolling list, and the apply button floating over its bottom while the ticked row
// differs from the stored choice.
class LocationListPage : public QWidget {
    Q_OBJECT
public:
    explicit LocationListPage(LocationListLogic& logic, QWidget* parent = nullptr);

    MyAppbar* appBar() const { return appBar_; }
    LocationListView* view() const { return view_; }
    LocationListModel* model() const { return model_; }
    RoundedCornersButton* applyButton() const { return applyButton_; }

private:
    void trigger(const QModelIndex& index);
    void showExpansion();
    void showApplyButton();

    LocationListLogic& logic_;
    MyAppbar* appBar_;
    LocationListModel* model_;
    LocationListView* view_;
    QWidget* applyBar_;
    RoundedCornersButton* applyButton_;
};
