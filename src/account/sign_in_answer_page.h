#pragma once

#include <QByteArray>
#include <QString>

// The two pages that the browser shows when it comes back from the web sign-in. Stand-alone
// HTML documents with their pictures inside, so the browser needs nothing else from the client.
class SignInAnswerPage {
public:
    // The sign-in came back with everything the client needs. Its logo is the one on the web
    // sign-in site.
    static QByteArray success();
    // The sign-in came back without a token or without its type.
    static QByteArray blocked();
    // Where the web sign-in site keeps its logo.
    static QString siteLogoUrl();
};
