#pragma once

#include <QString>
#include <vector>

// The arguments the toolkit gets to see. The shell starts the client for a URL of our scheme
// with the URL quoted as one argument, but a URL that holds quotes can break out into arguments
// of its own, which the toolkit would read as its options (a platform plugin, a style): when
// the first argument is such a URL, only the program and the URL are kept.
std::vector<char*> toolkitArguments(int argc, char** argv, const QString& scheme);
