/*
 * Checks that redactedUrl replaces the values of secret query parameters with three asterisks and
 * leaves the rest of the URL exactly as it was written. Each row pairs a URL with the text
 * expected in the log.
 */
#include "base/redacted_url.h"

#include <QTest>

class TestRedactedUrl : public QObject {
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
        // Names are compared decoded and without regard to case, so tok%65n counts as token, yet
        // the output keeps the original spelling.
        QTest::newRow("any case, encoded name, fragment kept")
            << "nuvroofficial://x?Password=p&tok%65n=t&next=1#part"
            << "nuvroofficial://x?Password=***&tok%65n=***&next=1#part";
        QTest::newRow("a name without a value") << "nuvroofficial://x?token&type=a"
                                                << "nuvroofficial://x?token&type=a";
        // What follows the # is fragment, so the question mark there starts no query and nothing
        // is masked.
        QTest::newRow("a question mark only in the fragment") << "nuvroofficial://x#a?token=t"
                                                              << "nuvroofficial://x#a?token=t";
    }

    void secretsInTheQueryAreMasked() {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        QCOMPARE(redactedUrl(url), logged);
    }
};

QTEST_GUILESS_MAIN(TestRedactedUrl)
#include "tst_redacted_url.moc"
