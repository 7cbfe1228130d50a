#pragma once

#include <QString>

// The service's addresses, from the environment of this run.
class NetUrl {
public:
    // The API host followed by the API base path.
    static QString baseUrl();
    static QString baseWsUrl();
    static QString signInH5();
};
