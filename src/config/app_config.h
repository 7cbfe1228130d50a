#pragma once

#include "config/environment.h"

// Holds the environment of this run. Set once by the environment phase of start-up (app/).
class AppConfig {
public:
    static AppConfig& instance();

    Environment environment;

    bool isOfficial() const { return environment.type == EnvironmentType::officialProduct; }
    bool isNotProduct() const { return environment.type != EnvironmentType::officialProduct; }

private:
    AppConfig() = default;
};
