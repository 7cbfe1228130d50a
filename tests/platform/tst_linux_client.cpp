/*
 * Drives the Linux client's picture picker through the Qt file dialog it opens. Each test starts
 * the task, answers the dialog from outside and only then waits for the list of paths; waiting
 * first would block, with nobody there to close the dialog.
 */
#include "base/file_utils.h"
#include "platform/image_picker.h"
#include "platform/linux/linux_client.h"
#include "support/file_dialog.h"

#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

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
        QFileDialog* dialog = openFileDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), QStringList({"JPEGs (*.jpg *.jpeg)", "PNGs (*.png)"}));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->reject();
        // Cancelling is a normal outcome: the task ends with an empty list, not with an error.
        QVERIFY(QCoro::waitFor(std::move(picking)).isEmpty());
    }

    void pickerGivesTheChosenFiles() {
        LinuxClient client;
        QCoro::Task<QStringList> picking = client.pickMultiImage();
        QVERIFY(chooseFiles(pictures_.path(), {"beach.jpg", "chart.png"}));
        QCOMPARE(QCoro::waitFor(std::move(picking)),
                 QStringList({pictures_.filePath("beach.jpg"), pictures_.filePath("chart.png")}));
        // The dialog has to be gone when the task ends, or it would go on blocking the
        // application's other windows.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestLinuxClient)
#include "tst_linux_client.moc"
