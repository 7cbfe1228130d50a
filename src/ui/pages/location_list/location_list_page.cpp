/*
 * Builds the screen around one tree view and ties it to the controller's state in both directions.
 * A click or key arrives in `trigger`, which flips a panel's flag or calls the controller. The
 * state's listeners then bring the view and the apply button into line. Panels opened or closed by
 * the view itself are written back to the state, so that both agree.
 */
#include "ui/pages/location_list/location_list_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/network_picture_cache.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"
#include "ui/pages/location_list/location_list_logic.h"
#include "ui/pages/location_list/location_list_model.h"
#include "ui/pages/location_list/location_list_view.h"
#include "ui/pages/location_list/location_row_delegate.h"

#include <QGridLayout>
#include <QHeaderView>

namespace {
// The free band below the last row while the button floats over it.
constexpr int kApplyBarHeight = 80;
}  // namespace

LocationListPage::LocationListPage(LocationListLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    // A flag that failed on an earlier visit gets another chance.
    NetworkPictureCache::instance().forgetFailures();

    model_ = new LocationListModel(logic_, this);
    view_ = new LocationListView;
    view_->setModel(model_);
    // Needs the model set first, because the view looks the header rows up in it. The header's
    // second cell holds no data, so the title may take the full width.
    for (const auto section :
         {LocationListModel::favoritesSection, LocationListModel::allSection}) {
        view_->setFirstColumnSpanned(section, QModelIndex(), true);
    }
    QHeaderView* columns = view_->header();
    // The location column takes what the fixed heart column leaves over; both sections exist only
    // once the model is set.
    columns->setSectionResizeMode(LocationListModel::locationColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(LocationListModel::favoriteColumn, QHeaderView::Fixed);
    columns->resizeSection(LocationListModel::favoriteColumn,
                           LocationRowDelegate::kHeartColumnWidth);
    connect(view_, &LocationListView::triggered, this, &LocationListPage::trigger);
    // Writing the flag runs `showExpansion`, which asks the view for the expansion it already has.
    // The view emits nothing for that, so the two do not call each other endlessly.
    const auto followView = [this](const QModelIndex& index, bool open) {
        if (index == model_->sectionIndex(LocationListModel::favoritesSection)) {
            logic_.state.isFavoriteExpanded.set(open);
        } else if (index == model_->sectionIndex(LocationListModel::allSection)) {
            logic_.state.isAllExpanded.set(open);
        }
    };
    connect(view_, &QTreeView::expanded, this,
            [followView](const QModelIndex& index) { followView(index, true); });
    connect(view_, &QTreeView::collapsed, this,
            [followView](const QModelIndex& index) { followView(index, false); });

    applyButton_ = new RoundedCornersButton(QString(), [this] { logic_.apply(); });
    applyBar_ = new QWidget;
    auto* barLayout = new QVBoxLayout(applyBar_);
    barLayout->setContentsMargins(16, 0, 16, 20);
    barLayout->addWidget(applyButton_);

    auto* body = new QWidget;
    auto* stack = new QGridLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both widgets share one grid cell, so the bar lies over the list. It is added second to be on
    // top, and its bottom alignment keeps it from filling the cell.
    stack->addWidget(view_, 0, 0);
    stack->addWidget(applyBar_, 0, 0, Qt::AlignBottom);

    appBar_ = new MyAppbar(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyScaffold(body, appBar_));

    bindTexts(this, [this] {
        appBar_->setTitle(translate("virtualLocations"));
        applyButton_->setText(translate("apply"));
        applyButton_->setAccessibleName(applyButton_->text());
        // The model looks its texts up when asked for data, so the view must be told to ask again.
        model_->retranslate();
    });
    LocationListState& state = logic_.state;
    state.isFavoriteExpanded.listen(this, [this](bool) { showExpansion(); });
    state.isAllExpanded.listen(this, [this](bool) { showExpansion(); });
    state.selected.listen(this, [this](const auto&) { showApplyButton(); });
    // The listeners report changes; these two calls show what the state holds while the page is
    // being built.
    showExpansion();
    showApplyButton();
}

void LocationListPage::trigger(const QModelIndex& index) {
    LocationListState& state = logic_.state;
    if (index == model_->sectionIndex(LocationListModel::favoritesSection)) {
        // Only the flag is flipped here; the listener on it opens or closes the panel.
        state.isFavoriteExpanded.set(!state.isFavoriteExpanded());
        return;
    }
    if (index == model_->sectionIndex(LocationListModel::allSection)) {
        state.isAllExpanded.set(!state.isAllExpanded());
        return;
    }
    // Null for an index that names no listed location, such as a header's second cell.
    const DropOffPointsResponseArray* location = model_->location(index);
    if (!location) {
        return;
    }
    if (index.column() == LocationListModel::locationColumn) {
        if (location->isSmartEntry) {
            logic_.selectSmart();
        } else {
            logic_.selectLocation(*location);
        }
    } else if (!location->isSmartEntry) {
        // The coroutine takes the location by value, so it keeps its own copy while the request
        // runs, even if the reload replaces the model's rows that `location` points into.
        startDetached(logic_.clickFavorite(*location), QStringLiteral("favourite change"));
    }
}

void LocationListPage::showExpansion() {
    view_->setExpanded(model_->sectionIndex(LocationListModel::favoritesSection),
                       logic_.state.isFavoriteExpanded());
    view_->setExpanded(model_->sectionIndex(LocationListModel::allSection),
                       logic_.state.isAllExpanded());
}

void LocationListPage::showApplyButton() {
    const bool visible = logic_.isShowApplyButton(logic_.state.selected());
    applyBar_->setVisible(visible);
    // Reserves 80 pixels while the bar is shown, so the last row can be scrolled clear of the
    // button, and gives them back when it is hidden.
    view_->setBottomSpace(visible ? kApplyBarHeight : 0);
}
