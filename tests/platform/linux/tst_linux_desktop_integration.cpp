// The desktop launcher and the URL-scheme handler, written into a throw-away home.
#include "base/file_utils.h"
#include "platform/linux/linux_desktop_integration.h"
#include "support/desktop_sandbox.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestLinuxDesktopIntegration : public QObject {
    Q_OBJECT

private slots:
    void quotesTheProgramOfAnEntry_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/nuvro/nuvro"
                               << "\"/opt/nuvro/nuvro\"";
        QTest::newRow("blank") << "/home/a b/nuvro"
                               << "\"/home/a b/nuvro\"";
        // Without the C++ escapes the path is /x/$HOME/`id`/"q"/b\s/nuvro. A backslash is expected
        // before the dollar sign, each backquote, each double quote and the backslash itself, and
        // the whole is put in double quotes.
        QTest::newRow("reserved characters") << "/x/$HOME/`id`/\"q\"/b\\s/nuvro"
                                             << "\"/x/\\$HOME/\\`id\\`/\\\"q\\\"/b\\\\s/nuvro\"";
        // A percent sign starts a field code in an Exec value, so a literal one is doubled: 100%u
        // becomes 100%%u and is not replaced by a URL.
        QTest::newRow("field code look-alike") << "/x/100%u/nuvro"
                                               << "\"/x/100%%u/nuvro\"";
        // An entry's value ends with its line, so a path holding a line break has no quoted form
        // here and gives an empty result.
        QTest::newRow("line break") << "/x/a\nb/nuvro" << QString();
    }
    void quotesTheProgramOfAnEntry() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(LinuxDesktopIntegration::execProgram(program), exec);
    }

    void setsTheDefaultHandlerKeepingTheRest_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString ours = "x-scheme-handler/nuvroofficial=nuvro-url-handler.desktop";
        // Empty text stands for a file that does not exist yet: the section header is created
        // together with the entry.
        QTest::newRow("no file") << ""
                                 << "[Default Applications]\n" + ours + "\n";
        // A new section goes at the end, set off by one blank line, and the existing text is kept
        // as it was.
        QTest::newRow("other sections only")
            << "[Added Associations]\ntext/plain=gedit.desktop;\n"
            << "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n" +
                   ours + "\n";
        // The entry joins the existing section after its last line but before the blank line, so
        // it cannot slip into the section that follows.
        QTest::newRow("added to its section")
            << "[Default Applications]\ntext/html=firefox.desktop\n\n[Removed Associations]\n"
            << "[Default Applications]\ntext/html=firefox.desktop\n" + ours +
                   "\n\n[Removed Associations]\n";
        // The old handler's line is overwritten where it stands: a/b=c stays after it, and the key
        // does not appear twice.
        QTest::newRow("earlier handler replaced")
            << "[Default Applications]\nx-scheme-handler/nuvroofficial=old.desktop\na/b=c\n"
            << "[Default Applications]\n" + ours + "\na/b=c\n";
    }
    void setsTheDefaultHandlerKeepingTheRest() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(LinuxDesktopIntegration::withDefaultHandler(
                     before, "x-scheme-handler/nuvroofficial", "nuvro-url-handler.desktop"),
                 after);
    }

    void replacesTheLauncherOnTheDesktop() {
        DesktopSandbox sandbox;
        const QString launcher = sandbox.desktopDir() + "/Nuvro.desktop";
        // Old content is put there first, so the startsWith check below fails if the launcher is
        // appended to or left alone.
        FileUtils::writeFile("stale", launcher);
        QVERIFY(LinuxDesktopIntegration::createShortcut("Nuvro"));
        const QString text = FileUtils::readFile(launcher);
        QVERIFY(text.startsWith("[Desktop Entry]\nType=Application\n"));
        QVERIFY(text.contains("\nName=Nuvro\n"));
        // The line breaks on both sides make this match a whole line, so a trailing argument would
        // fail it. The path is compared unescaped, which holds as long as the test program's own
        // path has no characters that execProgram escapes.
        QVERIFY(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\"\n"));
        QVERIFY(text.contains("\nPath=" + QCoreApplication::applicationDirPath() + "\n"));
        QVERIFY(QFile::permissions(launcher).testFlag(QFile::ExeOwner));
    }

    void noDesktopFolderNoLauncher() {
        DesktopSandbox sandbox;
        QDir(sandbox.desktopDir()).removeRecursively();
        QVERIFY(!LinuxDesktopIntegration::createShortcut("Nuvro"));
        // Failing is not enough: the call must not create the missing folder either.
        QVERIFY(!QFile::exists(sandbox.desktopDir()));
    }

    void theDesktopOpensOurSchemeWithTheClient() {
        DesktopSandbox sandbox;
        // Another application's default is already in the file, to show that registering adds to
        // the user's choices and does not replace them.
        FileUtils::writeFile("[Default Applications]\ntext/html=firefox.desktop\n",
                             sandbox.home() + "/.config/mimeapps.list");
        QVERIFY(LinuxDesktopIntegration::registerUrlScheme("nuvroofficial", "Nuvro"));
        QVERIFY(FileUtils::readFile(sandbox.home() + "/.config/mimeapps.list")
                    .contains("text/html=firefox.desktop\n"));
        const QString entry = FileUtils::readFile(sandbox.home() + "/.local/share/applications/" +
                                                  LinuxDesktopIntegration::kSchemeHandlerFile);
        // Unlike the desktop launcher, this entry ends in %u, the field code through which the
        // desktop passes the URL to be opened.
        QVERIFY(entry.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\" %u\n"));
        QVERIFY(entry.contains("\nMimeType=x-scheme-handler/nuvroofficial;\n"));

        // Ask the desktop's own lookup which application opens the scheme.
        QProcess gio;
        gio.start("gio", {"mime", "x-scheme-handler/nuvroofficial"});
        // waitForFinished also returns false when the program could not be started, so this test
        // needs gio on the PATH.
        QVERIFY(gio.waitForFinished(10000));
        QVERIFY2(gio.readAllStandardOutput().contains(LinuxDesktopIntegration::kSchemeHandlerFile),
                 gio.readAllStandardError().constData());
    }

    void findsTheProgramOfAnExecValue_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("program");
        // The expected path is looked up at run time because sh is not in the same folder on every
        // system.
        QTest::newRow("bare name on PATH") << "sh %u" << QStandardPaths::findExecutable("sh");
        QTest::newRow("absolute") << "/opt/nuvro/nuvro %u"
                                  << "/opt/nuvro/nuvro";
        // The reverse of execProgram: the quotes go, \$ turns back into $, the blank inside the
        // quotes stays part of the path, and %u after them is dropped.
        QTest::newRow("quoted with escapes") << "\"/x/a b/\\$n\" %u"
                                             << "/x/a b/$n";
        QTest::newRow("not on PATH") << "no-such-program-here %u" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void findsTheProgramOfAnExecValue() {
        QFETCH(QString, exec);
        QFETCH(QString, program);
        QCOMPARE(LinuxDesktopIntegration::execTarget(exec), program);
    }

    // The package's entry keeps the client from writing launchers of its own only when it is
    // a system entry that starts this very program.
    void recognisesThePackagesEntry_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<bool>("packaged");
        // Quoted the way real entries are, so the rows that use it also cover undoing the quoting
        // before the paths are compared.
        const QString self =
            LinuxDesktopIntegration::execProgram(QCoreApplication::applicationFilePath());
        QTest::newRow("system entry starting this program") << "system" << self + " %u" << true;
        QTest::newRow("system entry starting another") << "system"
                                                       << "/usr/bin/true %u" << false;
        // Same Exec value as the first row, so the folder alone makes the difference.
        QTest::newRow("entry in the user's folder") << "user" << self + " %u" << false;
        QTest::newRow("no entry") << "" << QString() << false;
    }
    void recognisesThePackagesEntry() {
        QFETCH(QString, folder);
        QFETCH(QString, exec);
        QFETCH(bool, packaged);
        DesktopSandbox sandbox;
        const QString system = sandbox.home() + "/system";
        // Puts the system data folders inside the sandbox, so that a package really installed on
        // the machine cannot change the result. It has to stay in scope until
        // packageEntryLaunchesThis() has run.
        const ScopedEnvironmentVariable dataDirs("XDG_DATA_DIRS", system.toUtf8());
        const QString applications = folder == "user"
                                         ? sandbox.home() + "/.local/share/applications"
                                         : system + "/applications";
        // The "no entry" row leaves the folder empty and writes nothing, although the path above
        // has then fallen back to the system one.
        if (!folder.isEmpty()) {
            QVERIFY(FileUtils::writeFile(
                "[Desktop Entry]\nType=Application\nName=Nuvro\nExec=" + exec + "\n",
                applications + '/' + LinuxDesktopIntegration::kPackageEntryFile));
        }
        QCOMPARE(LinuxDesktopIntegration::packageEntryLaunchesThis(), packaged);
    }
};

QTEST_GUILESS_MAIN(TestLinuxDesktopIntegration)
#include "tst_linux_desktop_integration.moc"
