/*
 * Keeps one entry per flag address and fetches each picture in the background the first time it is
 * asked for. A caller gets an empty image at once, then asks again after pictureChanged. Failures
 * stay recorded, so they are not fetched again until forgetFailures drops them.
 */
#include "ui/components/flag_picture_cache.h"

#include "base/detached_task.h"
#include "base/logger_manager.h"
#include "base/redaction.h"
#include "network/dio_manager.h"

#include <QUrl>

namespace {
// A flag is a few kilobytes; it must not wait behind the long time-out of the update download.
constexpr std::chrono::milliseconds kFlagTimeout{10000};
}  // namespace

FlagPictureCache& FlagPictureCache::instance() {
    static FlagPictureCache cache;
    return cache;
}

QImage FlagPictureCache::picture(const QString& url) {
    if (const auto it = entries_.constFind(url); it != entries_.constEnd()) {
        return it->image;
    }
    const QUrl address(url);
    const bool fetchable =
        address.isValid() && !address.host().isEmpty() &&
        (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
    // Recorded before the fetch starts, so a second request for the same address finds the entry
    // and starts no second download. An address without a host, such as "flag.png", is marked
    // broken straight away.
    entries_.insert(url, {fetchable ? Status::loading : Status::broken, QImage()});
    if (fetchable) {
        startDetached(fetch(url), QStringLiteral("flag picture"));
    }
    return {};
}

void FlagPictureCache::forgetFailures() {
    // Entries still loading stay, otherwise the next request would start a duplicate fetch.
    entries_.removeIf([](const auto& entry) { return entry.value().status == Status::broken; });
}

// `url` is taken by value because the coroutine outlives the call that started it.
QCoro::Task<> FlagPictureCache::fetch(QString url) {
    HttpRequest request{
        "GET", QUrl(url), {}, std::monostate(), {kFlagTimeout, kFlagTimeout, kFlagTimeout}};
    auto sending = DioManager::instance().downloadDio.send(std::move(request));
    const HttpResult result = co_await sending;
    Entry entry{Status::broken, QImage()};
    if (const auto* response = std::get_if<HttpResponse>(&result)) {
        entry.image = QImage::fromData(response->body);
    }
    if (!entry.image.isNull()) {
        entry.status = Status::loaded;
    } else {
        loggerManager().writeOperationLog(
            QStringLiteral("flag picture broken: ") + redactedUrl(url), LogLevel::warning);
    }
    // Stored before the signal, so a listener that calls picture() gets the result; the signal is
    // sent for a failure too.
    entries_.insert(url, entry);
    emit pictureChanged(url);
}
