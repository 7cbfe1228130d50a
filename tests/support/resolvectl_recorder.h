#pragma once

#include "support/scoped_environment.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A `resolvectl` that only records its arguments, first on PATH for as long as it lives: no
// resolver service runs in the private namespace.
class ResolvectlRecorder {
public:
    ResolvectlRecorder();

    // Every call so far, one line of arguments each.
    QString calls() const;

private:
    QTemporaryDir tools_;
    std::unique_ptr<ScopedEnvironmentVariable> path_;
};
