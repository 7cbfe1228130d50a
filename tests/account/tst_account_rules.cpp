/*
 * Pins down the account form rules: which passwords and e-mail addresses are accepted, and which
 * message key wins when several checks fail. The pattern tests are data-driven, with Qt Test
 * running each test function once per row of its _data slot. The order tests reduce a list of
 * checks to its first failing key and compare that as text.
 */
#include "account/account_rules.h"

#include <QTest>

namespace {
// The key of the first failure as text, empty when every check passes.
QString failureKey(const AccountRules::Checks& checks) {
    const std::optional<MessageKey> failure = AccountRules::firstFailure(checks);
    // The name is converted by pointer and explicit length, so the conversion does not rely on a
    // terminating zero.
    return failure ? QString::fromUtf8(failure->name().data(), qsizetype(failure->name().size()))
                   : QString();
}
}  // namespace

class TestAccountRules : public QObject {
    Q_OBJECT

private slots:
    // Column names and types must match the QFETCH calls in passwordRule. Most rejected rows are
    // longer than 8 characters, so their length cannot be the cause and the odd character must be.
    void passwordRule_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("8 letters and digits") << "Passw0rd" << true;
        QTest::newRow("8 with a colon") << "abcd:efg" << true;
        QTest::newRow("8 with an opening bracket") << "abcd[efg" << true;
        // Symbols alone are enough; no letter or digit is required. The double backslash is a
        // single one in the tested password.
        QTest::newRow("every allowed symbol") << "!#$%&()*+,-./:;<=>?@[\\]^_|" << true;
        QTest::newRow("no upper limit") << QString(200, 'a') << true;
        QTest::newRow("only digits") << "12345678" << true;
        // One below the minimum: together with the 8-character rows above it fixes the boundary
        // between 7 and 8.
        QTest::newRow("7 characters") << "Passw0r" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a blank") << "Pass w0rd" << false;
        QTest::newRow("a tilde") << "Passw0rd~" << false;
        QTest::newRow("an opening brace") << "Passw0rd{" << false;
        QTest::newRow("a closing brace") << "Passw0rd}" << false;
        QTest::newRow("a double quote") << "Passw0rd\"" << false;
        QTest::newRow("a single quote") << "Passw0rd'" << false;
        QTest::newRow("a back quote") << "Passw0rd`" << false;
        QTest::newRow("a non-ASCII letter") << "Passwörd1" << false;
        // Guards against a pattern ending in a plain dollar sign, which in Perl-style expressions
        // also matches just before a final line break.
        QTest::newRow("a trailing line break") << "Passw0rd\n" << false;
    }
    void passwordRule() {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QCOMPARE(AccountRules::isCorrectPsw(password), accepted);
    }

    // The accepted rows include rarer forms, such as a quoted local part that contains a blank;
    // the same blank without quotes is refused further down.
    void emailPattern_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "alice@nuvro.test" << true;
        QTest::newRow("dotted local part") << "first.last@example.com" << true;
        QTest::newRow("sub-domains and hyphens") << "a@mail-1.example.co.uk" << true;
        QTest::newRow("quoted local part") << "\"odd name\"@example.com" << true;
        QTest::newRow("bracketed IPv4") << "a@[192.168.1.20]" << true;
        QTest::newRow("no at sign") << "alice.nuvro.test" << false;
        QTest::newRow("no top-level domain") << "alice@localhost" << false;
        // Together with the accepted "co.uk" row this puts the minimum for the last label at two
        // letters.
        QTest::newRow("one-letter top-level domain") << "alice@nuvro.t" << false;
        QTest::newRow("digits in the top-level domain") << "alice@nuvro.c0m" << false;
        QTest::newRow("two dots in a row") << "a..b@example.com" << false;
        QTest::newRow("leading dot") << ".a@example.com" << false;
        QTest::newRow("blank in the local part") << "a b@example.com" << false;
        QTest::newRow("two at signs") << "a@b@example.com" << false;
        QTest::newRow("empty quotes") << "\"\"@example.com" << false;
        QTest::newRow("trailing line break") << "alice@nuvro.test\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void emailPattern() {
        QFETCH(QString, email);
        QFETCH(bool, accepted);
        QCOMPARE(AccountRules::isEmail(email), accepted);
    }

    // Each form reports only its first failure, in the order of its checks.
    void newPasswordChecksInOrder_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("failure");
        // An empty password is reported as empty, although it also breaks the length rule.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "newPasswordEmpty";
        // Five characters are too few, and that is reported ahead of the missing confirmation: the
        // password is judged fully before its confirmation is looked at.
        QTest::newRow("short, confirmation empty") << "short"
                                                   << ""
                                                   << "passwordInvalid";
        QTest::newRow("confirmation empty") << "Passw0rd!"
                                            << ""
                                            << "confirmPasswordEmpty";
        // Both are valid passwords that differ only in the last character, so the mismatch is the
        // one thing left to report.
        QTest::newRow("different") << "Passw0rd!"
                                   << "Passw0rd?"
                                   << "passwordNotMatch";
        QTest::newRow("all pass") << "Passw0rd!"
                                  << "Passw0rd!"
                                  << "";
    }
    void newPasswordChecksInOrder() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, failure);
        // The third argument is the key to report for an empty password, which lets a form choose
        // its own wording; the first row shows it coming back.
        QCOMPARE(
            failureKey(AccountRules::newPasswordChecks(password, confirmation, "newPasswordEmpty")),
            failure);
    }

    // Empty input must give its own key and not the one for a malformed address; "alice" is filled
    // in but has no at sign, so it gets the latter. An empty result means that no check failed.
    void emailChecksInOrder() {
        QCOMPARE(failureKey(AccountRules::emailChecks("")), QString("emailEmpty"));
        QCOMPARE(failureKey(AccountRules::emailChecks("alice")), QString("emailInvalid"));
        QCOMPARE(failureKey(AccountRules::emailChecks("alice@nuvro.test")), QString());
    }
};

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestAccountRules)
#include "tst_account_rules.moc"
