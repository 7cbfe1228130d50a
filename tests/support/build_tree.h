#pragma once

#include <QString>

// A file of this build's bin folder (`nuvro`, the reference service, the reference core), found
// beside the test's own folder instead of being compiled in: no build path in the objects, so a
// build in another folder shares the compiler cache.
QString builtFile(const QString& relativePath);
