/*
 * Checks the text against one static pattern, built on the first call and reused by later ones.
 */
#include "base/email_syntax.h"

#include <QRegularExpression>

bool EmailSyntax::isValid(const QString& address) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+"))@)"
        R"(((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)"));
    return pattern.match(address).hasMatch();
}
