/*
 * Keeps one entry per address in a shared table, marked as loading, loaded or broken. picture()
 * answers from the table at once and never waits, so paint code can call it; for an unknown
 * address it starts a detached download. fetch() later replaces the entry and emits
 * pictureChanged, the cue for users to ask again.
 */
#include "ui/components/network_picture_cache.h"

#include "base/detached_task.h"
#include "base/logger_manager.h"
#include "base/redaction.h"
#include "network/dio_manager.h"

#include <QUrl>

namespace {
// A flag is a few kilobytes and a conversation's picture a few hundred; neither must wait behind
// the long time-out of the update download.
constexpr std::chrono::milliseconds kPictureTimeout{20000};
}  // namespace

NetworkPictureCache& NetworkPictureCache::instance() {
    static NetworkPictureCache cache;
    return cache;
}

QImage NetworkPictureCache::picture(const QString& url) {
    // Loading and broken entries also answer here, with their null image, so repeated paints
    // neither start a second download nor retry a failed one.
    if (const auto it = entries_.constFind(url); it != entries_.constEnd()) {
        return it->image;
    }
    const QUrl address(url);
    const bool fetchable =
        address.isValid() && !address.host().isEmpty() &&
        (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
    // The entry goes in before the download starts, so a further request in the meantime finds it
    // and does not start another.
    entries_.insert(url, {fetchable ? Status::loading : Status::broken, QImage()});
    if (fetchable) {
        startDetached(fetch(url), QStringLiteral("network picture"));
    }
    return {};
}

bool NetworkPictureCache::isBroken(const QString& url) const {
    const auto it = entries_.constFind(url);
    return it != entries_.constEnd() && it->status == Status::broken;
}

void NetworkPictureCache::forgetFailures() {
    // Loading entries stay, as dropping them would let a second download start beside the running
    // one.
    entries_.removeIf([](const auto& entry) { return entry.value().status == Status::broken; });
}

// The address is taken by value because the coroutine runs on after picture() has returned.
QCoro::Task<> NetworkPictureCache::fetch(QString url) {
    HttpRequest request{"GET",
                        QUrl(url),
                        {},
                        std::monostate(),
                        {kPictureTimeout, kPictureTimeout, kPictureTimeout}};
    auto sending = DioManager::instance().downloadDio.send(std::move(request));
    const HttpResult result = co_await sending;
    Entry entry{Status::broken, QImage()};
    // A failed request and a body that does not decode both leave the image null, and so both end
    // as broken.
    if (const auto* response = std::get_if<HttpResponse>(&result)) {
        entry.image = QImage::fromData(response->body);
    }
    if (!entry.image.isNull()) {
        entry.status = Status::loaded;
    } else {
        loggerManager().writeOperationLog(
            QStringLiteral("network picture broken: ") + redactedUrl(url), LogLevel::warning);
    }
    // Stored before the signal, so a listener that calls picture() straight away gets the outcome.
    entries_.insert(url, entry);
    emit pictureChanged(url);
}
