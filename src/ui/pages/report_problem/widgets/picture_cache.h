#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QImage>
#include <QString>
#include <optional>

// Pictures of the conversations by address, downloaded once per run and kept in memory. A
// picture that cannot be loaded is not kept, so it is tried again next time.
class PictureCache {
public:
    static PictureCache& instance();

    std::optional<QImage> cached(const QString& url) const;
    // The picture at `url`; a null image when it cannot be downloaded or is not a picture.
    QCoro::Task<QImage> picture(QString url);

private:
    PictureCache() = default;
    QHash<QString, QImage> pictures_;
};
