#pragma once

#include "config/environment.h"

class QWidget;

// Holds the environment of this run. Set once during start-up.
class AppConfig {
public:
    static AppConfig& instance();

    Environment environment;

    bool isOfficial() const { return environment.type == EnvironmentType::officialProduct; }
    bool isNotProduct() const { return environment.type != EnvironmentType::officialProduct; }

    // The environment phase of start-up (defined with the application): every step runs inside
    // one guard, so a failing step abandons the rest of the phase silently. `window` is the
    // desktop window that the window-manager step prepares and shows.
    void init(const Environment& env, QWidget* window);

private:
    AppConfig() = default;
    // Makes this executable the user's handler of the client's URL scheme; a URL opened later
    // starts it with the URL as its argument.
    void registerUrlScheme();
    void initWindowManager(QWidget* window);
};
