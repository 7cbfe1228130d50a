/*
 * Shows the consent sentence with links to the terms of service and the privacy policy as one
 * centred, wrapping label. The callback given to bindTexts builds the whole sentence from
 * translations.
 */
#include "ui/components/agree_privacy_widget.h"

#include "config/constant.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/style.h"
#include "ui/components/texts.h"
#include "ui/components/web_link.h"

#include <QLabel>
#include <QVBoxLayout>

AgreePrivacyWidget::AgreePrivacyWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 0, 28, 0);
    // Created before bindTexts is called, because the callback writes to it.
    paragraph_ = new QLabel(this);
    Style::s12w400(AppColors::secondaryText).applyTo(paragraph_);
    paragraph_->setWordWrap(true);
    paragraph_->setAlignment(Qt::AlignCenter);
    openLinksInBrowser(paragraph_);
    layout->addWidget(paragraph_);
    bindTexts(this, [this] {
        // The links make the label's text HTML, so the plain parts are escaped to keep characters
        // such as "<" or "&" from being read as markup.
        paragraph_->setText(translate("readAgree").toHtmlEscaped() +
                            webSiteLink(Constant::termsServiceUri, translate("termsService")) +
                            QLatin1Char(' ') + translate("and").toHtmlEscaped() + QLatin1Char(' ') +
                            webSiteLink(Constant::privacyPolicyUri, translate("privacyPolicy")));
    });
}
