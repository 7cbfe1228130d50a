/*
 * Shows the devices as one card in a scroll area and rebuilds that card as a whole when the list
 * or the texts change. Rows are not updated in place: showDevices drops the old card and builds a
 * new one from the state, and a row's remove button hands its device to the controller.
 */
#include "ui/pages/device_list/device_list_page.h"

#include "i18n/messages.h"
#include "ui/components/base_container.h"
#include "ui/components/card_list.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/texts.h"
#include "ui/pages/device_list/device_list_logic.h"
#include "ui/pages/device_list/device_row.h"

#include <QScrollArea>
#include <QVBoxLayout>

DeviceListPage::DeviceListPage(DeviceListLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    // This stretch stays last while showDevices inserts at index 0, which keeps the card at the
    // top.
    column_->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns this property on for its widget, so it has to be turned off
    // after that call.
    content->setAutoFillBackground(false);

    appBar_ = MyScaffold::fill(this, scroll);

    bindTexts(this, [this] {
        appBar_->setTitle(translate("devices"));
        showDevices();
    });
    logic_.state.devices.listen(this, [this](const auto&) { showDevices(); });
}

void DeviceListPage::showDevices() {
    if (card_) {
        // deleteLater waits for the event loop, so the card is hidden at once to keep the old and
        // the new one from showing together.
        card_->hide();
        card_->deleteLater();
        card_ = nullptr;
    }
    rows_.clear();
    const auto& devices = logic_.state.devices();
    if (devices.empty()) {
        return;
    }
    QList<QWidget*> rows;
    for (const DeviceListResponseData& device : devices) {
        // The closure holds its own copy of the device, because a reload replaces the vector that
        // the loop refers to.
        auto* row = new DeviceRow(device, [this, device] { logic_.clickRemove(device); });
        rows_.append(row);
        rows.append(row);
    }
    card_ = cardList(rows);
    column_->insertWidget(0, card_);
}
