/*
 * Shows the operation log as a read-only list with copy and clear buttons in the app bar. The
 * buttons call the controller, and the page does not touch the log itself. Lines come back through
 * the state's listener, which hands them to the list's model.
 */
#include "ui/pages/log/log_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/icon_button.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"
#include "ui/pages/log/log_logic.h"

#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

LogPage::LogPage(LogLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    copy_ = new IconButton(
        QStringLiteral("Copy"),
        {new SvgWidget(QStringLiteral(":/svg/log_icon_copy.svg"), 22, 0, AppColors::accent)});
    clear_ = new IconButton(
        QStringLiteral("Clear"),
        {new SvgWidget(QStringLiteral(":/svg/log_icon_clear.svg"), 22, 0, AppColors::accent)});
    for (IconButton* button : {copy_, clear_}) {
        button->setFixedSize(40, 40);
    }
    connect(copy_, &QAbstractButton::clicked, this, [this] { logic_.copy(); });
    // Clearing is a coroutine, so it is started detached and the click handler returns without
    // waiting for it.
    connect(clear_, &QAbstractButton::clicked, this,
            [this] { startDetached(logic_.clear(), QStringLiteral("operation log clearing")); });
    appBar_ = new MyAppbar(QString(), {copy_, clear_});

    model_ = new QStringListModel(this);
    list_ = new QListView;
    list_->setModel(model_);
    // Every row is one line of plain text: the view measures one and lays out the rest lazily.
    list_->setUniformItemSizes(true);
    // A string list model is editable by default; without this a double click would open an editor
    // on a log line.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setAccessibleName(QStringLiteral("Operation log"));
    Style::s12w400(AppColors::text).applyTo(list_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyScaffold(list_, appBar_));

    bindTexts(this, [this] { appBar_->setTitle(translate("logs")); });
    // Each new set of lines resets the whole model, so rows selected before a reload do not stay
    // selected.
    logic_.state.lines.listen(this,
                              [this](const QStringList& lines) { model_->setStringList(lines); });
}
