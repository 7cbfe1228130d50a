// Every fuzz target over each input of its seed corpus (and the inputs that once found a fault,
// kept there): none may crash or trip a sanitizer.
#include "fuzz_target.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestFuzzCorpora : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareFuzzEnvironment(); }

    void replay_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("input");
        for (const auto& [name, function] : fuzzTargets()) {
            const QString target = QString::fromStdString(name);
            QDirIterator inputs(":/corpus/" + target, QDir::Files);
            QVERIFY2(inputs.hasNext(), qPrintable("no seed corpus for " + target));
            while (inputs.hasNext()) {
                const QString input = inputs.next();
                QTest::newRow(qPrintable(target + "/" + QFileInfo(input).fileName()))
                    << target << input;
            }
        }
    }
    void replay() {
        QFETCH(QString, target);
        QFETCH(QString, input);
        QFile file(input);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        fuzzTargets().at(target.toStdString())(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpora)
#include "tst_fuzz_corpora.moc"
