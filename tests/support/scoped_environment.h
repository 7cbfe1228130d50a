#pragma once

#include <QByteArray>
#include <optional>

// Sets one environment variable of this process (children started later inherit it) and puts
// back what was there before when it goes.
class ScopedEnvironmentVariable {
public:
    // An empty optional removes the variable for the scope.
    ScopedEnvironmentVariable(const char* name, std::optional<QByteArray> value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    QByteArray name_;
    std::optional<QByteArray> previous_;
};
