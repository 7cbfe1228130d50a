#include "base/file_utils.h"
#include "platform/image_picker.h"
#include "platform/linux/linux_client.h"

#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Waits for the picture dialog to come up.
QFileDialog* openDialog() {
    QFileDialog* dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); },
        5000);
    return shown ? dialog : nullptr;
}

}  // namespace

class TestLinuxClient : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QTemporaryDir pictures_;

private slots:
    void initTestCase() {
        // The dialog starts in the user's picture folder; keep it away from the real one.
        qputenv("HOME", home_.path().toUtf8());
        for (const char* name : {"beach.jpg", "cat.jpeg", "chart.png", "notes.txt"}) {
            QVERIFY(FileUtils::writeFile("x", pictures_.filePath(name)));
        }
    }

    void pickerOffersJpegsAndPngs() {
        LinuxClient client;
        QCoro::Task<QStringList> picking = client.pickMultiImage();
        QFileDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), QStringList({"JPEGs (*.jpg *.jpeg)", "PNGs (*.png)"}));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->reject();
        QVERIFY(QCoro::waitFor(std::move(picking)).isEmpty());
    }

    void pickerGivesTheChosenFiles() {
        LinuxClient client;
        QCoro::Task<QStringList> picking = client.pickMultiImage();
        QFileDialog* dialog = openDialog();
        QVERIFY(dialog);
        dialog->setDirectory(pictures_.path());
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText("\"beach.jpg\" \"chart.png\"");
        static_cast<QDialog*>(dialog)->accept();
        QCOMPARE(QCoro::waitFor(std::move(picking)),
                 QStringList({pictures_.filePath("beach.jpg"), pictures_.filePath("chart.png")}));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestLinuxClient)
#include "tst_linux_client.moc"
