#pragma once

#include <QString>

namespace EmailSyntax {

// Whether the whole text is an e-mail address: a local part of plain characters in groups joined
// by single full stops (or any quoted text), the at sign, then four dotted numbers in square
// brackets or dotted labels of letters, digits and hyphens ending in at least two letters.
bool isValid(const QString& address);

}  // namespace EmailSyntax
