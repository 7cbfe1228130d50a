/*
 * Checks the rule that decides whether the core program would hold the network administration
 * capability when started. The rule takes the process status text and the file's capability
 * attribute as plain bytes, so helpers build both and the table covers users, root and damaged
 * input without special rights.
 */
#include "platform/linux/core_permission.h"

#include <QTest>
#include <QtEndian>

namespace {

constexpr quint32 kNetAdmin = 1U << 12;
constexpr quint32 kRevision2 = 0x02000000;
constexpr quint32 kEffective = 0x000001;

// /proc/self/status as far as the check reads it.
QByteArray status(const char* uid, quint64 bounding, quint64 ambient = 0, quint64 inheritable = 0,
                  int noNewPrivs = 0) {
    return QByteArray("Name:\tnuvro\nUid:\t") + uid + '\t' + uid + '\t' + uid + '\t' + uid +
           "\nCapInh:\t" + QByteArray::number(inheritable, 16).rightJustified(16, '0') +
           "\nCapPrm:\t0000000000000000\nCapEff:\t0000000000000000\nCapBnd:\t" +
           QByteArray::number(bounding, 16).rightJustified(16, '0') + "\nCapAmb:\t" +
           QByteArray::number(ambient, 16).rightJustified(16, '0') + "\nNoNewPrivs:\t" +
           QByteArray::number(noNewPrivs) + "\nSeccomp:\t0\n";
}

// The "security.capability" attribute of revision 2 (what setcap writes).
QByteArray fileCapability(quint32 permitted, quint32 inheritable, bool effective) {
    // One leading word is followed by two pairs of permitted and inheritable words, 20 bytes in
    // all. Capabilities below 32 fit the first pair, so the second stays zero.
    QByteArray bytes(20, '\0');
    qToLittleEndian<quint32>(kRevision2 | (effective ? kEffective : 0), bytes.data());
    qToLittleEndian<quint32>(permitted, bytes.data() + 4);
    qToLittleEndian<quint32>(inheritable, bytes.data() + 8);
    return bytes;
}

constexpr quint64 kAll = 0x000001ffffffffffULL;
// The cast comes before the inversion: inverting the 32-bit value and widening it afterwards would
// also clear bits 32 to 40.
constexpr quint64 kAllButNetAdmin = kAll & ~quint64(kNetAdmin);

}  // namespace

class TestCorePermission : public QObject {
    Q_OBJECT

private slots:
    void grants_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("granted");
        const QByteArray none;
        const QByteArray setcap = fileCapability(kNetAdmin, 0, true);
        QTest::newRow("user, core without capability") << status("1000", kAll) << none << false;
        QTest::newRow("user, core given cap_net_admin+ep")
            << status("1000", kAll) << setcap << true;
        QTest::newRow("user, capability not effective")
            << status("1000", kAll) << fileCapability(kNetAdmin, 0, false) << false;
        QTest::newRow("user, another capability")
            << status("1000", kAll) << fileCapability(1U << 13, 0, true) << false;
        QTest::newRow("user, bounding set without it")
            << status("1000", kAllButNetAdmin) << setcap << false;
        QTest::newRow("user, no new privileges")
            << status("1000", kAll, 0, 0, 1) << setcap << false;
        QTest::newRow("user, ambient")
            << status("1000", kAllButNetAdmin, kNetAdmin) << none << true;
        // The bounding set lacks the capability, yet it is granted because process and file both
        // list it as inheritable.
        QTest::newRow("user, inherited") << status("1000", kAllButNetAdmin, 0, kNetAdmin)
                                         << fileCapability(0, kNetAdmin, true) << true;
        QTest::newRow("root") << status("0", kAll) << none << true;
        QTest::newRow("root, bounding set without it")
            << status("0", kAllButNetAdmin) << none << false;
        // The explicit length keeps the zero byte, at which a plain literal would end.
        QTest::newRow("malformed attribute")
            << status("1000", kAll) << QByteArray("\x02\x00", 2) << false;
        // Length, effective flag and bit 12 would all pass here, since each byte is 0x7f. Only the
        // unknown revision leads to refusal.
        QTest::newRow("unknown revision")
            << status("1000", kAll) << QByteArray(20, '\x7f') << false;
        QTest::newRow("no status") << QByteArray() << setcap << false;
    }

    void grants() {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, file);
        QFETCH(bool, granted);
        QCOMPARE(CorePermission::grants(status, file), granted);
    }
};

QTEST_GUILESS_MAIN(TestCorePermission)
#include "tst_core_permission.moc"
