// Finding the core by its executable's name, over a process list laid out in a temporary
// folder the way /proc shows it.
#include "platform/linux/linux_process_utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr auto kCore = "nuvro-core-linux-amd64";

// A fake process list: one folder per process id whose "exe" link points at its executable.
class ProcessList {
public:
    void add(const QString& entry, const QString& executable) {
        QDir(dir_.path()).mkpath(entry);
        QFile::link(executable, dir_.filePath(entry + "/exe"));
    }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace

class TestLinuxProcessUtils : public QObject {
    Q_OBJECT

private slots:
    void findsTheCoreByItsExactName_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("isCore");
        QTest::newRow("the core") << QString("/opt/nuvro/%1").arg(kCore) << true;
        QTest::newRow("replaced while running")
            << QString("/opt/nuvro/%1 (deleted)").arg(kCore) << true;
        QTest::newRow("other letter case") << "/opt/nuvro/Nuvro-Core-Linux-AMD64" << false;
        QTest::newRow("longer name") << QString("/opt/nuvro/%1.old").arg(kCore) << false;
        QTest::newRow("name in the folder only") << QString("/opt/%1/core").arg(kCore) << false;
    }
    void findsTheCoreByItsExactName() {
        QFETCH(QString, executable);
        QFETCH(bool, isCore);
        ProcessList processes;
        processes.add("4242", executable);
        processes.add("17", "/usr/bin/bash");

        const ProcessLookup lookup = LinuxProcessUtils::findProcess(kCore, processes.root());
        QVERIFY(!lookup.failed);
        QCOMPARE(lookup.pid, isCore ? 4242 : -1);
        QCOMPARE(LinuxProcessUtils::isProcessNamed(4242, kCore, processes.root()), isCore);
    }

    void passesOverEntriesThatAreNotProcesses() {
        ProcessList processes;
        processes.add("self", QString("/opt/nuvro/%1").arg(kCore));
        processes.add("12ab", QString("/opt/nuvro/%1").arg(kCore));
        QDir(processes.root()).mkpath("99");  // a process whose executable cannot be read
        QCOMPARE(LinuxProcessUtils::findProcess(kCore, processes.root()).pid, -1);
        QVERIFY(!LinuxProcessUtils::isProcessNamed(-1, kCore, processes.root()));
    }

    void anUnreadableListIsAFailureNotAnAbsence() {
        const ProcessLookup lookup =
            LinuxProcessUtils::findProcess(kCore, QDir::tempPath() + "/no-such-proc-root");
        QVERIFY(lookup.failed);
        QVERIFY(lookup.error.contains("no-such-proc-root"));
    }

    void findsItselfInTheRealList() {
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(LinuxProcessUtils::findProcess(self).pid, QCoreApplication::applicationPid());
    }
};

QTEST_GUILESS_MAIN(TestLinuxProcessUtils)
#include "tst_linux_process_utils.moc"
