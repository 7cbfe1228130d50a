/*
 * Feeds a table of addresses to EmailSyntax::isValid and compares each verdict with the expected
 * one. Qt Test fills the table from the _data function first, then runs the test function once per
 * row, where QFETCH looks the columns up by name and type.
 */
#include "base/email_syntax.h"

#include <QTest>

class TestEmailSyntax : public QObject {
    Q_OBJECT

private slots:
    void isValid_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "ann@example.com" << true;
        QTest::newRow("dotted local part and subdomain") << "ann.lee@mail.example.co" << true;
        QTest::newRow("plus and hyphen") << "ann+vpn@my-host.io" << true;
        // The inner quotes belong to the address. They are what lets the blank through: the same
        // kind of local part without them is refused in "blank inside".
        QTest::newRow("quoted local part") << "\"ann lee\"@example.com" << true;
        QTest::newRow("address literal") << "ann@[192.168.0.1]" << true;
        QTest::newRow("no at sign") << "ann.example.com" << false;
        QTest::newRow("nothing after the at sign") << "ann@" << false;
        QTest::newRow("two full stops in a row") << "ann..lee@example.com" << false;
        QTest::newRow("local part ends in a full stop") << "ann.@example.com" << false;
        QTest::newRow("one-letter top level") << "ann@example.c" << false;
        QTest::newRow("digits at the end") << "ann@example.123" << false;
        QTest::newRow("blank inside") << "ann lee@example.com" << false;
        // Nothing is trimmed before the check, so one leading blank refuses an address that is
        // otherwise valid.
        QTest::newRow("blank around") << " ann@example.com" << false;
        QTest::newRow("two at signs") << "ann@lee@example.com" << false;
        QTest::newRow("empty") << "" << false;
    }

    void isValid() {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(EmailSyntax::isValid(address), valid);
    }
};

QTEST_GUILESS_MAIN(TestEmailSyntax)
#include "tst_email_syntax.moc"
