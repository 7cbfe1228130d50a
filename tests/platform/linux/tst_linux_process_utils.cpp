// Finding this installation's core by its executable, over a process list laid out in a
// temporary folder the way /proc shows it.
#include "platform/linux/linux_process_utils.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr auto kCore = "/opt/nuvro/nuvro-core-linux-amd64";

// A fake process list: one folder per process id whose "exe" link points at its executable and
// whose owner is the process's user.
class ProcessList {
public:
    void add(const QString& entry, const QString& executable) {
        QDir(dir_.path()).mkpath(entry);
        // The link's target need not exist: a symbolic link can be made to any path, and reading
        // it gives the text back, so no real core is needed.
        QFile::link(executable, dir_.filePath(entry + "/exe"));
    }
    bool giveToAnotherUser(const QString& entry) {
        const QByteArray path = QFile::encodeName(dir_.filePath(entry));
        // Changes the owner of the entry's folder, not of the "exe" link in it. The id is one
        // above the current user's, which an ordinary user may not assign, so false here leads to
        // a skipped test.
        return ::lchown(path.constData(), ::getuid() + 1, ::getgid()) == 0;
    }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace

class TestLinuxProcessUtils : public QObject {
    Q_OBJECT

private slots:
    void findsOnlyThisInstallationsCoreOfThisUser_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("isCore");
        QTest::newRow("the core") << kCore << false << true;
        // Linux adds " (deleted)" to the link's text once the running file has been removed or
        // replaced, as an update does; the process is still this installation's core.
        QTest::newRow("replaced while running")
            << QString("%1 (deleted)").arg(kCore) << false << true;
        QTest::newRow("other letter case") << "/opt/nuvro/Nuvro-Core-Linux-AMD64" << false << false;
        // Together with the row for a replaced file this rules out a plain prefix match: only the
        // kernel's own suffix may follow the path.
        QTest::newRow("longer name") << QString("%1.old").arg(kCore) << false << false;
        QTest::newRow("another installation")
            << "/srv/other/nuvro-core-linux-amd64" << false << false;
        QTest::newRow("another user's") << kCore << true << false;
    }
    void findsOnlyThisInstallationsCoreOfThisUser() {
        QFETCH(QString, executable);
        QFETCH(bool, otherUser);
        QFETCH(bool, isCore);
        ProcessList processes;
        processes.add("4242", executable);
        // A bystander that must not be returned in any row.
        processes.add("17", "/usr/bin/bash");
        if (otherUser && !processes.giveToAnotherUser("4242")) {
            QSKIP("giving a file to another user needs root");
        }

        const ProcessLookup lookup = LinuxProcessUtils::findProcess(kCore, processes.root());
        QVERIFY(!lookup.failed);
        QCOMPARE(lookup.pid, isCore ? 4242 : -1);
        QCOMPARE(LinuxProcessUtils::isProcessOf(4242, kCore, processes.root()), isCore);
    }

    void theCoreIsFoundThroughLinksOfItsFolder() {
        QTemporaryDir install;
        QVERIFY(QDir(install.path()).mkpath("real"));
        QVERIFY(QFile::link(install.filePath("real"), install.filePath("linked")));
        ProcessList processes;
        // The process list shows the resolved path, as the kernel does, while the search below is
        // given the linked one. No file named core is created, so the match has to come from
        // resolving its folder.
        processes.add("4242", QFileInfo(install.filePath("real")).canonicalFilePath() + "/core");
        QCOMPARE(
            LinuxProcessUtils::findProcess(install.filePath("linked/core"), processes.root()).pid,
            4242);
    }

    void passesOverEntriesThatAreNotProcesses() {
        ProcessList processes;
        processes.add("self", QString("/opt/nuvro/%1").arg(kCore));
        processes.add("12ab", QString("/opt/nuvro/%1").arg(kCore));
        QDir(processes.root()).mkpath("99");  // a process whose executable cannot be read
        QCOMPARE(LinuxProcessUtils::findProcess(kCore, processes.root()).pid, -1);
        // -1 is what findProcess returns when nothing was found, so passing it straight on must
        // not count as a match.
        QVERIFY(!LinuxProcessUtils::isProcessOf(-1, kCore, processes.root()));
    }

    void anUnreadableListIsAFailureNotAnAbsence() {
        const ProcessLookup lookup =
            LinuxProcessUtils::findProcess(kCore, QDir::tempPath() + "/no-such-proc-root");
        // The pid alone could not tell this from a core that is not running; the flag does, and
        // the error names the folder.
        QVERIFY(lookup.failed);
        QVERIFY(lookup.error.contains("no-such-proc-root"));
    }

    void findsItselfInTheRealList() {
        const QString self = QCoreApplication::applicationFilePath();
        // Without a root argument the system's own process list is searched. The pids agree only
        // while no second copy of this test program is running for the same user.
        QCOMPARE(LinuxProcessUtils::findProcess(self).pid, QCoreApplication::applicationPid());
    }
};

QTEST_GUILESS_MAIN(TestLinuxProcessUtils)
#include "tst_linux_process_utils.moc"
