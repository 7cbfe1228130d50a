/*
 * Builds the deletion screen: a scrolling explanation on top, with the agreement row and the red
 * delete button fixed below it. The tick lives in the controller's state: a click on the box asks
 * the controller to flip it, and the box follows the state through a listener. The delete button
 * stays clickable without the tick, because the controller checks the agreement itself.
 */
#include "ui/pages/delete_account/delete_account_page.h"

#include "base/detached_task.h"
#include "config/constant.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/round_check_box.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/style.h"
#include "ui/components/texts.h"
#include "ui/components/web_link.h"
#include "ui/pages/delete_account/delete_account_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The keys stand in display order. The constructor makes one label per key and the text closure
// fills it by the same index, so a key added here gets its label without further code.
constexpr MessageKey kParagraphs[] = {"deleteYourAccount1", "deletingYourAccountMeans",
                                      "deleteAccountTips1", "deleteAccountTips2",
                                      "deleteAccountTips3"};

// Returns a label without a parent; the layout it is added to gives it one, and with it an owner.
QLabel* paragraph(const TextStyle& style) {
    auto* label = new QLabel;
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

}  // namespace

DeleteAccountPage::DeleteAccountPage(DeleteAccountLogic& logic, QWidget* parent) : QWidget(parent) {
    auto* text = new QWidget;
    auto* textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(10);
    QLabel* heading = paragraph(Style::s16w700(AppColors::text));
    textColumn->addWidget(heading);
    QList<QLabel*> paragraphs;
    for (int i = 0; i < int(std::size(kParagraphs)); ++i) {
        paragraphs.append(paragraph(Style::s14w400()));
        textColumn->addWidget(paragraphs.last());
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new BaseContainer(text));
    // Keeps the viewport from painting a background of its own, so what lies behind the scroll
    // area can show through.
    scroll->viewport()->setAutoFillBackground(false);

    agree_ = new RoundCheckBox;
    agree_->setChecked(logic.state.isAgree());
    // clicked is emitted for a click but not for setChecked, so the listener below can update the
    // box without flipping the state again.
    connect(agree_, &QAbstractButton::clicked, this, [&logic] { logic.clickAgree(); });
    logic.state.isAgree.listen(this, [this](bool agreed) { agree_->setChecked(agreed); });
    agreeLine_ = paragraph(Style::s12w400(AppColors::text));
    openLinksInBrowser(agreeLine_);
    auto* agreeRow = new QHBoxLayout;
    agreeRow->setContentsMargins(15, 0, 15, 0);
    agreeRow->addWidget(agree_, 0, Qt::AlignTop);
    agreeRow->addWidget(agreeLine_, 1);

    delete_ = new RoundedCornersButton(QString(), [&logic] {
        startDetached(logic.deleteAccount(), QStringLiteral("account deletion"));
    });
    delete_->setColor(QColor(0xF5, 0x7A, 0x7A));
    delete_->setTextSize(16);
    auto* deleteBox = new BaseContainer(delete_);
    deleteBox->setColor(Qt::transparent);
    deleteBox->setPaddings(QMargins());

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch of 1 gives the text the spare height, so the row and the button stay in place
    // while the text scrolls.
    column->addWidget(scroll, 1);
    column->addLayout(agreeRow);
    column->addWidget(deleteBox);

    appBar_ = MyScaffold::fill(this, body);

    bindTexts(this, [this, heading, paragraphs] {
        appBar_->setTitle(translate("deleteAccount"));
        heading->setText(translate("deleteYourAccount"));
        for (int i = 0; i < paragraphs.size(); ++i) {
            paragraphs[i]->setText(translate(kParagraphs[i]));
        }
        const QString notice = translate("accountCancellationNotice");
        agree_->setAccessibleName(translate("readAgreeDelete") + notice);
        // The label shows markup, so the plain translation is escaped before the link is joined to
        // it; a "<" in it could otherwise be read as a tag. The accessible name above takes the
        // unescaped text.
        agreeLine_->setText(translate("readAgreeDelete").toHtmlEscaped() +
                            webSiteLink(Constant::accountCancellationPolicyUri, notice));
        delete_->setText(translate("deleteAccount"));
        delete_->setAccessibleName(delete_->text());
    });
}
