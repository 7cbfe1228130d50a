/*
 * Builds the pages by filling placeholders in HTML templates from the application's resources,
 * with pictures inserted as Base64 text. The success page takes its logo by URL, while the blocked
 * page carries its own.
 */
#include "account/sign_in_answer_page.h"

#include "config/app_config.h"

#include <QFile>
#include <QUrl>

namespace {

// A resource that cannot be opened yields the empty text rather than an error.
QString resourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString pictureData(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64())
                                          : QString();
}

}  // namespace

// The leading slash makes the logo replace the whole path: "/h5/login" on the configured site
// becomes "/logo.png" on the same host.
QString SignInAnswerPage::siteLogoUrl() {
    return QUrl(AppConfig::instance().environment.signInPageUrl)
        .resolved(QUrl(QStringLiteral("/logo.png")))
        .toString(QUrl::FullyEncoded);
}

QByteArray SignInAnswerPage::success() {
    QString page = resourceText(QStringLiteral(":/html/sign_in_success.html"));
    page.replace(QStringLiteral("{{logoUrl}}"), siteLogoUrl().toHtmlEscaped());
    page.replace(QStringLiteral("{{successPicture}}"),
                 pictureData(QStringLiteral(":/html/images/sign_in_success.png")));
    return page.toUtf8();
}

QByteArray SignInAnswerPage::blocked() {
    QString page = resourceText(QStringLiteral(":/html/sign_in_blocked.html"));
    page.replace(QStringLiteral("{{logoPicture}}"),
                 pictureData(QStringLiteral(":/html/images/sign_in_logo.png")));
    page.replace(QStringLiteral("{{blockedPicture}}"),
                 pictureData(QStringLiteral(":/html/images/sign_in_blocked.png")));
    return page.toUtf8();
}
