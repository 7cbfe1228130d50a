/*
 * Creates the shared configuration on first use and returns it by reference.
 */
#include "config/app_config.h"

AppConfig& AppConfig::instance() {
    static AppConfig config;
    return config;
}
