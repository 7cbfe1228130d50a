// The reference updater (NuvroUpdate) on real archives over a client folder of its own: a client
// that is a small script noting which version of it started, the user's files beside it, and the
// updater run from the backup folder as the client leaves it.
#include "support/build_tree.h"

#include <zip.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString updater() {
    return builtFile(QStringLiteral("update/NuvroUpdate"));
}
const QString kCorePath = QStringLiteral("data/app/assets/.config/nuvro/nuvro-core-linux-amd64");
const QString kUserFile = QStringLiteral("data/app/assets/.config/nuvro/userInfo.json");

struct ZipEntry {
    QByteArray name;
    QByteArray bytes;
    zip_uint32_t mode = 0100644;  // file type and permissions, as a Unix zip tool stores them
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes,
               QFileDevice::Permissions permissions = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return false;
    }
    file.close();
    return permissions == QFileDevice::Permissions() || file.setPermissions(permissions);
}

bool writeZip(const QString& path, const QList<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        return false;
    }
    for (const ZipEntry& entry : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, entry.bytes.constData(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, 0);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, entry.mode << 16);
        // Stored, not deflated: a test damages an entry's bytes where they stand.
        zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    }
    return zip_close(archive) == 0;
}

// A client that writes its version into "started" beside it when it starts (whole, by a rename).
QByteArray clientScript(const QByteArray& version) {
    return "#!/bin/sh\ncd \"$(dirname \"$0\")\" && echo " + version +
           " > started.tmp && mv started.tmp started\n";
}

const QFileDevice::Permissions kExecutable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

}  // namespace

class TestReferenceUpdater : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;

    QString client() const { return root_->filePath("client"); }
    QString inClient(const QString& relative) const { return client() + "/" + relative; }
    QString archive() const { return inClient("new_version/new_version.zip"); }

    // The client folder as the client leaves it for the updater.
    void makeClient() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QVERIFY(writeFile(inClient("nuvro"), clientScript("old"), kExecutable));
        QVERIFY(writeFile(inClient(kCorePath), "old core", kExecutable));
        QVERIFY(writeFile(inClient(kUserFile), "{\"email\":\"alice@nuvro.test\"}"));
        QVERIFY(QDir().mkpath(inClient("updateBackup")));
        QVERIFY(QFile::copy(updater(), inClient("updateBackup/NuvroUpdate")));
        QVERIFY(QDir().mkpath(inClient("new_version")));
    }

    int runUpdater() {
        QProcess updater;
        updater.setProcessChannelMode(QProcess::ForwardedChannels);
        updater.start(inClient("updateBackup/NuvroUpdate"), {inClient("new_version"), archive()});
        if (!updater.waitForFinished(60000)) {
            updater.kill();
            return -1;
        }
        return updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -1;
    }

    // The version the client noted when the updater started it; it runs on its own, so it is
    // given a moment.
    QString startedVersion() {
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(inClient("started")) && waited.elapsed() < 60000) {
            QTest::qWait(50);
        }
        return QString::fromUtf8(readAll(inClient("started"))).trimmed();
    }

    QString updaterLog() const {
        return QString::fromUtf8(readAll(inClient("new_version/update.log")));
    }

    void verifyOldClientIntact() {
        QCOMPARE(readAll(inClient("nuvro")), clientScript("old"));
        QCOMPARE(readAll(inClient(kCorePath)), QByteArray("old core"));
        QVERIFY(readAll(inClient(kUserFile)).contains("alice"));
        QVERIFY(!QDir(inClient("new_version/unpacked")).exists());
        QVERIFY(!QDir(inClient("new_version/replaced")).exists());
    }

private slots:
    void installsTheArchiveOverTheClientAndStartsTheNewOne() {
        makeClient();
        QVERIFY(writeZip(archive(), {{"nuvro", clientScript("new"), 0100755},
                                     {"data/", {}, 040755},
                                     {kCorePath.toUtf8(), "new core", 0100755},
                                     {"update/NuvroUpdate", "next updater", 0100755},
                                     {"data/app/assets/readme.txt", "notes"}}));
        QCOMPARE(runUpdater(), 0);
        QCOMPARE(startedVersion(), QString("new"));
        QCOMPARE(readAll(inClient(kCorePath)), QByteArray("new core"));
        QVERIFY(QFileInfo(inClient(kCorePath)).isExecutable());
        QVERIFY(!QFileInfo(inClient("data/app/assets/readme.txt")).isExecutable());
        QCOMPARE(readAll(inClient("update/NuvroUpdate")), QByteArray("next updater"));
        // The user's files are not part of an update.
        QVERIFY(readAll(inClient(kUserFile)).contains("alice"));
        QVERIFY(!QFile::exists(archive()));
        QVERIFY(!QDir(inClient("new_version/unpacked")).exists());
        QVERIFY(!QDir(inClient("new_version/replaced")).exists());
        QVERIFY(updaterLog().contains("installed 4 files"));
    }

    // Whatever is wrong with the archive, nothing of it is installed, the old client starts again
    // and the updater stays available for the next update.
    void refusedArchivesLeaveTheOldClient_data() {
        QTest::addColumn<QList<ZipEntry>>("entries");
        QTest::addColumn<QByteArray>("damage");  // "truncate", "flip" or "garbage"
        QTest::addColumn<QString>("logged");
        const ZipEntry client{"nuvro", clientScript("new"), 0100755};
        QTest::newRow("parent folder") << QList<ZipEntry>{client, {"../evil", "x"}} << QByteArray()
                                       << "outside the client's folder: ../evil";
        QTest::newRow("deep parent folder") << QList<ZipEntry>{client, {"data/../../evil", "x"}}
                                            << QByteArray() << "outside the client's folder";
        QTest::newRow("absolute path")
            << QList<ZipEntry>{client, {QFile::encodeName(QDir::tempPath()) + "/nuvro-evil", "x"}}
            << QByteArray() << "outside the client's folder";
        QTest::newRow("backslash") << QList<ZipEntry>{client, {"..\\evil", "x"}} << QByteArray()
                                   << "outside the client's folder";
        QTest::newRow("drive") << QList<ZipEntry>{client, {"C:/evil", "x"}} << QByteArray()
                               << "outside the client's folder";
        QTest::newRow("symbolic link") << QList<ZipEntry>{client, {"data/link", "/etc", 0120777}}
                                       << QByteArray() << "symbolic link: data/link";
        QTest::newRow("only a folder")
            << QList<ZipEntry>{{"data/", {}, 040755}} << QByteArray() << "holds no files";
        QTest::newRow("truncated")
            << QList<ZipEntry>{client} << QByteArray("truncate") << "archive refused";
        QTest::newRow("damaged content") << QList<ZipEntry>{client} << QByteArray("flip")
                                         << "unpack failed: damaged entry: nuvro";
        QTest::newRow("not an archive")
            << QList<ZipEntry>{} << QByteArray("garbage") << "archive refused: not a zip archive";
    }

    void refusedArchivesLeaveTheOldClient() {
        QFETCH(QList<ZipEntry>, entries);
        QFETCH(QByteArray, damage);
        QFETCH(QString, logged);
        makeClient();
        if (damage == "garbage") {
            QVERIFY(writeFile(archive(), QByteArray(4096, 'x')));
        } else {
            QVERIFY(writeZip(archive(), entries));
        }
        QByteArray bytes = readAll(archive());
        if (damage == "truncate") {
            bytes.chop(30);
        } else if (damage == "flip") {
            // The stored content of the only entry sits right after its local header.
            const qsizetype at = bytes.indexOf("echo new");
            QVERIFY(at > 0);
            bytes[at] = 'E';
        }
        QVERIFY(writeFile(archive(), bytes));

        QCOMPARE(runUpdater(), 1);
        QCOMPARE(startedVersion(), QString("old"));
        verifyOldClientIntact();
        QVERIFY2(updaterLog().contains(logged), qPrintable(updaterLog()));
        QVERIFY(updaterLog().contains("the old client is left as it was"));
        QVERIFY(!QFile::exists(root_->filePath("evil")));
        QVERIFY(!QFile::exists(QDir::tempPath() + "/nuvro-evil"));
        QVERIFY(QFile::exists(inClient("update/NuvroUpdate")));
    }

    // A file that cannot take its place (a folder of the same name) puts back every file that
    // was already replaced.
    void aFailedSwapPutsTheOldFilesBack() {
        makeClient();
        QVERIFY(QDir().mkpath(inClient("plugins/codec")));
        QVERIFY(writeZip(archive(), {{"nuvro", clientScript("new"), 0100755},
                                     {kCorePath.toUtf8(), "new core", 0100755},
                                     {"plugins/codec", "a file where a folder is"}}));
        QCOMPARE(runUpdater(), 1);
        QCOMPARE(startedVersion(), QString("old"));
        verifyOldClientIntact();
        QVERIFY(updaterLog().contains("a folder stands where a file goes: plugins/codec"));
    }

    void waitsForTheRunningClientToEnd() {
        makeClient();
        // A client that is still busy ending: a program running from the client's path.
        QVERIFY(QFile::remove(inClient("nuvro")));
        QVERIFY(QFile::copy("/bin/sleep", inClient("nuvro")));
        QProcess running;
        running.start(inClient("nuvro"), {"2"});
        QVERIFY(running.waitForStarted());
        QVERIFY(writeZip(archive(), {{"nuvro", clientScript("new"), 0100755}}));
        QCOMPARE(runUpdater(), 0);
        // The updater only went on once the client had ended.
        QVERIFY(running.waitForFinished(0) || running.state() == QProcess::NotRunning);
        QCOMPARE(startedVersion(), QString("new"));
    }

    void wrongArgumentsChangeNothing() {
        makeClient();
        QProcess updater;
        updater.start(inClient("updateBackup/NuvroUpdate"), {inClient("new_version")});
        QVERIFY(updater.waitForFinished(10000));
        QCOMPARE(updater.exitCode(), 2);
        QVERIFY(!QFile::exists(inClient("started")));
    }
};

QTEST_GUILESS_MAIN(TestReferenceUpdater)
#include "tst_reference_updater.moc"
