#include "app/launch_arguments.h"

std::vector<char*> toolkitArguments(int argc, char** argv, const QString& scheme) {
    std::vector<char*> kept(argv, argv + argc);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).startsWith(scheme + QLatin1Char(':'),
                                                               Qt::CaseInsensitive)) {
        kept.resize(2);
    }
    // Like argv itself, the list ends with a null pointer.
    kept.push_back(nullptr);
    return kept;
}
