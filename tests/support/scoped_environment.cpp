/*
 * Remembers a variable's earlier value, assigns the new one and restores the old one on
 * destruction. Scopes on the same name must end in reverse order.
 */
#include "support/scoped_environment.h"

#include <QtGlobal>

namespace {

void assignVariable(const QByteArray& name, const std::optional<QByteArray>& value) {
    if (value) {
        qputenv(name.constData(), *value);
    } else {
        qunsetenv(name.constData());
    }
}

}  // namespace

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name,
                                                     std::optional<QByteArray> value)
    : name_(name) {
    // An unset variable and an empty one read alike through qgetenv(), so they are told apart
    // here.
    if (qEnvironmentVariableIsSet(name)) {
        previous_ = qgetenv(name);
    }
    assignVariable(name_, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    assignVariable(name_, previous_);
}
