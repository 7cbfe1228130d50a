/*
 * Looks a picture up in memory and downloads it only when it is not there. Only images that decode
 * are stored, so cached() never gives a null image.
 */
#include "ui/pages/report_problem/widgets/picture_cache.h"

#include "network/dio_manager.h"

PictureCache& PictureCache::instance() {
    static PictureCache cache;
    return cache;
}

std::optional<QImage> PictureCache::cached(const QString& url) const {
    const auto it = pictures_.constFind(url);
    return it == pictures_.constEnd() ? std::nullopt : std::optional(*it);
}

// The address is taken by value, so the coroutine owns it while the download is pending.
QCoro::Task<QImage> PictureCache::picture(QString url) {
    if (auto known = cached(url)) {
        co_return *known;
    }
    HttpClient& client = DioManager::instance().downloadDio;
    HttpRequest request{"GET", QUrl(url), Headers(), RequestBody(), client.timeouts};
    auto sending = client.send(std::move(request));
    const HttpResult result = co_await sending;
    // Gives null when the result holds no response; that case and an undecodable body both end as
    // a null image.
    const auto* response = std::get_if<HttpResponse>(&result);
    const QImage image = response ? QImage::fromData(response->body) : QImage();
    if (!image.isNull()) {
        pictures_.insert(url, image);
    }
    co_return image;
}
