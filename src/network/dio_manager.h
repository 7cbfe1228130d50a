#pragma once

#include "network/http_client.h"

#include <chrono>

// The two HTTP clients of the process, created on first use: `dio` for every API request and
// `downloadDio` for large downloads.
class DioManager {
public:
    static DioManager& instance();

    static constexpr std::chrono::milliseconds defaultTimeout{10000};
    static constexpr std::chrono::milliseconds downloadTimeout{120000};

    HttpClient dio;
    HttpClient downloadDio;
    // The time-outs of `download`: connecting, sending, and the silence between two pieces.
    HttpTimeouts downloadTimeouts{downloadTimeout, downloadTimeout, downloadTimeout};

    // Downloads with `downloadDio`; progress reports received and total bytes (total -1 while
    // unknown). `knownSize` is the size the file must have, or 0 when it is not known.
    QCoro::Task<std::optional<HttpFailure>> download(QString url, QString savePath,
                                                     DownloadProgress progress, qint64 knownSize);

private:
    DioManager();
};
