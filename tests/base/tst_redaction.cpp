/*
 * Checks what is masked before URLs and JSON texts are logged, and the depth limit of the JSON
 * parser. All three tests are driven by tables of input and expected result. They meet in
 * maxJsonDepth: text nested more deeply is refused by parseJsonText, and redactedJsonText returns
 * such text unchanged.
 */
#include "base/json_text.h"
#include "base/redaction.h"

#include <QTest>

class TestRedaction : public QObject {
    Q_OBJECT

private slots:
    void secretsInTheQueryAreMasked_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no query") << "nuvroofficial://open"
                                  << "nuvroofficial://open";
        QTest::newRow("sign-in callback")
            << "nuvroofficial://auth/callback?token=abc%2Bdef&type=google"
            << "nuvroofficial://auth/callback?token=***&type=google";
        QTest::newRow("any case, encoded name, fragment kept")
            << "nuvroofficial://x?Password=p&tok%65n=t&next=1#part"
            << "nuvroofficial://x?Password=***&tok%65n=***&next=1#part";
        // Without an equals sign there is no value to mask, so the bare name stays.
        QTest::newRow("a name without a value") << "nuvroofficial://x?token&type=a"
                                                << "nuvroofficial://x?token&type=a";
        QTest::newRow("a question mark only in the fragment") << "nuvroofficial://x#a?token=t"
                                                              << "nuvroofficial://x#a?token=t";
    }

    void secretsInTheQueryAreMasked() {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        QCOMPARE(redactedUrl(url), logged);
    }

    void secretMembersOfJsonAreMasked_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        // Text without a secret comes back as it was, blanks included, and not in the compact form
        // that writing the parsed value would give.
        QTest::newRow("no secret keeps its spelling") << R"({ "email" : "a@b" })"
                                                      << R"({ "email" : "a@b" })";
        // The match ignores case and covers names that merely contain the word, such as newPwd and
        // baseToken. Members keep their order, so a logged text can still be compared with the
        // original.
        QTest::newRow("tokens and passwords at any depth, order kept")
            << R"({"z":1,"token":"t","list":[{"newPwd":"p","PASSWORD":"q"}],"baseToken":"b"})"
            << R"({"z":1,"token":"***","list":[{"newPwd":"***","PASSWORD":"***"}],"baseToken":"***"})";
        // Null is kept, so the log still shows that there was no token.
        QTest::newRow("an absent token stays absent") << R"({"token":null,"password":"p"})"
                                                      << R"({"token":null,"password":"***"})";
        // This name ends in Token just as baseToken does, so a test of the ending alone would mask
        // it wrongly.
        QTest::newRow("a push token is no session secret") << R"({"fcmToken":"f"})"
                                                           << R"({"fcmToken":"f"})";
        QTest::newRow("not JSON") << "token=abc"
                                  << "token=abc";
        // One level more than the parser accepts, with every bracket closed, so depth is the only
        // reason it is not read.
        const QString deep = QString(maxJsonDepth + 1, '[') + QString(maxJsonDepth + 1, ']');
        QTest::newRow("nested too deeply to read") << deep << deep;
    }
    void secretMembersOfJsonAreMasked() {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(redactedJsonText(text), logged);
    }

    // Nesting is counted outside strings only, so brackets inside a text do not refuse it.
    void nestingLimit_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        // Builds balanced arrays: nested(2) is [[]].
        const auto nested = [](int depth) {
            return QByteArray(depth, '[') + QByteArray(depth, ']');
        };
        QTest::newRow("at the limit") << nested(maxJsonDepth) << true;
        QTest::newRow("beyond the limit") << nested(maxJsonDepth + 1) << false;
        // The text is an array with one string, so its depth is 1 in spite of the 1000 brackets.
        // The escaped quote near the end must not be taken for the end of the string.
        QTest::newRow("brackets inside a string")
            << QByteArray("[\"") + QByteArray(1000, '[') + "\\\"\"]" << true;
        QTest::newRow("not JSON") << QByteArray("{") << false;
    }
    void nestingLimit() {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        // The parser reports failure through a discarded value, whether the text is malformed or
        // too deep, so callers have to test for it before use.
        QCOMPARE(!parseJsonText(text.toStdString()).is_discarded(), read);
    }
};

QTEST_GUILESS_MAIN(TestRedaction)
#include "tst_redaction.moc"
