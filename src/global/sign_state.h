#pragma once

#include <QString>

// Whether a user is signed in. Two states are equal when their strings are.
class SignState {
public:
    static SignState signIn() { return SignState(QStringLiteral("signIn")); }
    static SignState signOut() { return SignState(QStringLiteral("signOut")); }
    static SignState offLine() { return SignState(QStringLiteral("offLine")); }

    SignState() = default;
    QString value;

    friend bool operator==(const SignState& a, const SignState& b) { return a.value == b.value; }

private:
    explicit SignState(QString text) : value(std::move(text)) {}
};
