// The saved sign-in as it may be found on disk (in the plain form of earlier versions, which
// is read and then sealed again).
#include "fuzz_target.h"

#include "account/user_utils.h"
#include "config/path_constant.h"

#include <QFile>

NUVRO_FUZZ_TARGET(user_file) {
    const QString path = PathConstant::userInfoFilePath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return;
    }
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    UserUtils::checkUserLogin();
    UserUtils::userModule().set(std::nullopt);
}
