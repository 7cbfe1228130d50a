#include "support/build_tree.h"

#include <QCoreApplication>
#include <QDir>

QString builtFile(const QString& relativePath) {
    // Tests lie in <build>/tests, the executables in <build>/bin.
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../bin/") + relativePath);
}
