/*
 * Checks the AES and MD5 helpers against fixed results and against input they must refuse.
 * Encryption and decryption are each compared with ciphertexts from an outside tool, so an error
 * made the same way in both directions would still show. A failed decryption is reported as empty
 * text.
 */
#include "base/encrypt_utils.h"

#include <QTest>

class TestEncryptUtils : public QObject {
    Q_OBJECT

private slots:
    // Ciphertexts made with `openssl enc -aes-128-cbc -K <hex key> -iv <hex iv> -base64`, so the
    // helpers speak what the service and the core speak.
    void knownCiphertexts_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("cipher");
        QTest::newRow("short") << "hello"
                               << "xPEdt9/V6L4cxaj4FxdpKA==";
        // Sixteen bytes fill a block exactly, so padding adds a whole second block: 32 bytes, or
        // 44 base64 characters.
        QTest::newRow("one block") << "0123456789abcdef"
                                   << "AUhu2TEneewUAmDs4nq/8UmBn9P4qOYM7WEhWG9sI4Y=";
        QTest::newRow("utf-8") << "你好"
                               << "nMOGk6dwP1Y5YEkrNSn5Ww==";
    }

    void knownCiphertexts() {
        QFETCH(QString, plain);
        QFETCH(QString, cipher);
        QCOMPARE(EncryptUtils::aesEncrypt(plain), cipher);
        QCOMPARE(EncryptUtils::aesDecrypt(cipher), plain);
    }

    void badCiphertextsGiveEmptyText_data() {
        QTest::addColumn<QString>("cipher");
        QTest::newRow("not base64") << "***";
        QTest::newRow("not a block multiple") << "aGVsbG8=";
        QTest::newRow("empty") << "";
        // Twenty-four characters with two pads decode to 16 bytes, a whole block, so the length
        // passes and the padding decides.
        QTest::newRow("wrong padding") << "AAAAAAAAAAAAAAAAAAAAAA==";
    }

    void badCiphertextsGiveEmptyText() {
        QFETCH(QString, cipher);
        QCOMPARE(EncryptUtils::aesDecrypt(cipher), QString());
    }

    void keyOffsetUsesTheGivenKey() {
        const QByteArray key = "0123456789abcdef";
        // The decrypting call below gets the key but not the third argument used here, so it has
        // to supply that value itself. The helper without a key parameter gives empty text for the
        // same cipher, and so does a key of five bytes.
        const QByteArray cipher =
            EncryptUtils::aesEncryptBytes("locations", key, "w8tn4kxe6rz0pm2q").toBase64();
        QCOMPARE(EncryptUtils::aesDecryptWithKeyOffset(key, cipher), QString("locations"));
        QCOMPARE(EncryptUtils::aesDecrypt(cipher), QString());
        QCOMPARE(EncryptUtils::aesDecryptWithKeyOffset("short", cipher), QString());
    }

    void md5() {
        QCOMPARE(EncryptUtils::md5Encrypt("abc"), QString("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(EncryptUtils::md5Encrypt(""), QString("d41d8cd98f00b204e9800998ecf8427e"));
    }
};

QTEST_GUILESS_MAIN(TestEncryptUtils)
#include "tst_encrypt_utils.moc"
