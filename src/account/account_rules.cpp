/*
 * Holds the patterns for e-mail addresses and passwords and builds the lists of checks for the
 * forms. Every check in a list is evaluated when the list is built; firstFailure() then picks the
 * message, so the order of a list decides what the person is told.
 */
#include "account/account_rules.h"

#include <QRegularExpression>

// Both patterns are anchored as a whole: a plain "$" would also accept a trailing line break.

bool AccountRules::isEmail(const QString& text) {
    // Compiled once, on the first call. The Unicode option makes \s cover spaces beyond ASCII, so
    // those are refused too.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral(R"((([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+"))@)"
                           R"(((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|)"
                           R"(([a-zA-Z0-9-]+\.)+[a-zA-Z]{2,}))")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

bool AccountRules::isCorrectPsw(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"([A-Za-z0-9!#$%&()*+,\-./:;<=>?@\[\\\]^_|]{8,})")));
    return pattern.match(text).hasMatch();
}

std::optional<MessageKey> AccountRules::firstFailure(const Checks& checks) {
    for (const Check& check : checks) {
        if (check.failed) {
            return check.messageKey;
        }
    }
    return std::nullopt;
}

// An empty address fails both checks, and "emailEmpty" is reported because it comes first.
AccountRules::Checks AccountRules::emailChecks(const QString& email) {
    return {{email.isEmpty(), "emailEmpty"}, {!isEmail(email), "emailInvalid"}};
}

// "abc" with an empty confirmation fails the last three checks, and "passwordInvalid" is the one
// reported.
AccountRules::Checks AccountRules::newPasswordChecks(const QString& password,
                                                     const QString& confirmation,
                                                     MessageKey emptyKey) {
    return {{password.isEmpty(), emptyKey},
            {!isCorrectPsw(password), "passwordInvalid"},
            {confirmation.isEmpty(), "confirmPasswordEmpty"},
            {password != confirmation, "passwordNotMatch"}};
}
