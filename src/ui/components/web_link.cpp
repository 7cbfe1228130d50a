/*
 * Builds the markup of a link and sets up a label to open such links.
 */
#include "ui/components/web_link.h"

#include "config/constant.h"
#include "ui/components/app_colors.h"

#include <QLabel>

QString webSiteLink(const char* uri, const QString& text) {
    // One arg call fills all three places in a single pass; chained calls could take the %20 of an
    // encoded address for a placeholder.
    return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none\">%3</a>")
        .arg(Constant::webSitePage(uri).toString(QUrl::FullyEncoded).toHtmlEscaped(),
             AppColors::link.name(), text.toHtmlEscaped());
}

void openLinksInBrowser(QLabel* label) {
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(true);
}
