// The installation's environment.json, whatever it holds.
#include "fuzz_target.h"

#include "config/environment.h"
#include "config/path_constant.h"

#include <QFile>

NUVRO_FUZZ_TARGET(environment_file) {
    const QString path = PathConstant::installDirPath() + QStringLiteral("/environment.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return;
    }
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closing writes out what QFile still buffers, so that the load by path finds the whole input;
    // Truncate above has already dropped the previous one.
    file.close();
    QString note;
    Environment::load(path, &note);
}
