#pragma once

#include "i18n/message_key.h"

#include <QString>
#include <optional>
#include <vector>

// The rules the account screens apply to what a person types before anything is sent.
namespace AccountRules {

// The whole text is an e-mail address: a local part of dot-separated runs (or any quoted text),
// "@", then a bracketed IPv4 address or dot-separated host labels ending in two or more letters.
bool isEmail(const QString& text);

// At least 8 characters, each an ASCII letter, a digit or one of !#$%&()*+,-./:;<=>?@[\]^_|.
bool isCorrectPsw(const QString& text);

// One check of a form: whether it failed, and the message key that tells the person why.
struct Check {
    bool failed;
    MessageKey messageKey;
};
using Checks = std::vector<Check>;

// The message key of the first failed check, in the order given; none when all pass.
std::optional<MessageKey> firstFailure(const Checks& checks);

// An e-mail address: not empty ("emailEmpty"), then well-formed ("emailInvalid").
Checks emailChecks(const QString& email);

// A new password and its confirmation: not empty (`emptyKey`), the password rule
// ("passwordInvalid"), the confirmation not empty ("confirmPasswordEmpty") and the same
// ("passwordNotMatch").
Checks newPasswordChecks(const QString& password, const QString& confirmation,
                         MessageKey emptyKey = "passwordEmpty");

}  // namespace AccountRules
