#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

// The country database that the core reads beside its configuration, packaged with the client.
class DBUtils {
public:
    static constexpr const char* kCountryDatabaseAsset = "assets/GeoIP2-Country.mmdb";

    // Puts the packaged country database at PathConstant::dbFilePath unless a file is there.
    static QCoro::Task<> initMMDB();
    // Writes the packaged asset `assetKey` to `targetPath` (creating its folders) when no file
    // is there yet; an existing file is left untouched.
    static QCoro::Task<> copyAssetsFile(QString targetPath, QString assetKey);
};
