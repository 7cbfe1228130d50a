/*
 * Writes a shell script that appends its arguments as one line to a file beside it, and puts their
 * folder in front of PATH. PATH is restored before the folder is deleted, because members are
 * destroyed in reverse order.
 */
#include "support/resolvectl_recorder.h"

#include "base/file_utils.h"

#include <QFile>

ResolvectlRecorder::ResolvectlRecorder() {
    const QString program = tools_.filePath(QStringLiteral("resolvectl"));
    FileUtils::writeFile(QStringLiteral("#!/bin/sh\necho \"$@\" >> '") +
                             tools_.filePath(QStringLiteral("resolvectl.calls")) +
                             QStringLiteral("'\n"),
                         program);
    // Without the execute permission a search of PATH would pass over the script.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    path_ = std::make_unique<ScopedEnvironmentVariable>(
        "PATH", tools_.path().toUtf8() + ':' + qgetenv("PATH"));
}

QString ResolvectlRecorder::calls() const {
    return FileUtils::readFile(tools_.filePath(QStringLiteral("resolvectl.calls")));
}
