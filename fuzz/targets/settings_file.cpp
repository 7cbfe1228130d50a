// The settings file as it may be found on disk: read, queried and written back.
#include "fuzz_target.h"

#include "base/local_storage.h"
#include "config/path_constant.h"

#include <QFile>

NUVRO_FUZZ_TARGET(settings_file) {
    const QString path = PathConstant::windowsSpFilePath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return;
    }
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    LocalStorage::initWithFile(path);
    LocalStorage::getString(QStringLiteral("language"));
    LocalStorage::getBool(QString::fromLatin1(StorageKeys::isUseProxy));
    LocalStorage::setBool(QStringLiteral("fuzz"), true);
}
