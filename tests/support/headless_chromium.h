#pragma once

#include "support/scoped_environment.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// Debian's Chromium, headless, made the system browser of this process and its children: a
// launcher in a scratch folder becomes $BROWSER (the desktop's URL opener, xdg-open, uses it when
// no desktop session is around), and each browser it starts gets a new empty profile and a
// DevTools port. Tests drive the opened page through the DevTools protocol. The browser started
// is ended when the object goes.
class HeadlessChromium {
public:
    using Json = nlohmann::ordered_json;

    HeadlessChromium();
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium&) = delete;
    HeadlessChromium& operator=(const HeadlessChromium&) = delete;

    // The browser's executable; empty when it is not installed.
    static QString executable();
    // Why the browser cannot be used here; empty when it starts and answers.
    static QString unavailableReason();

    // Opens `url` as the desktop would: through xdg-open.
    static bool openWithDesktop(const QString& url);

    // Waits until a started browser shows a page whose address begins with `prefix` and has
    // loaded it.
    bool waitForPage(const QString& prefix, int timeoutMs = 30000);
    // Runs `expression` in that page; gives its value, or nothing when it failed.
    std::optional<Json> evaluate(const QString& expression, int timeoutMs = 15000);
    QString pageUrl() const { return pageUrl_; }

private:
    int devToolsPort(int timeoutMs);
    Json targets(int port);

    QTemporaryDir dir_;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> variables_;
    QString pageSocketUrl_;
    QString pageUrl_;
    int nextId_ = 1;
};
