// The desktop launcher and the URL-scheme handler, written into a throw-away home.
#include "base/file_utils.h"
#include "platform/linux/linux_desktop_integration.h"
#include "support/desktop_sandbox.h"

#include <QFile>
#include <QProcess>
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
        QTest::newRow("reserved characters") << "/x/$HOME/`id`/\"q\"/b\\s/nuvro"
                                             << "\"/x/\\$HOME/\\`id\\`/\\\"q\\\"/b\\\\s/nuvro\"";
        QTest::newRow("field code look-alike") << "/x/100%u/nuvro"
                                               << "\"/x/100%%u/nuvro\"";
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
        QTest::newRow("no file") << ""
                                 << "[Default Applications]\n" + ours + "\n";
        QTest::newRow("other sections only")
            << "[Added Associations]\ntext/plain=gedit.desktop;\n"
            << "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n" +
                   ours + "\n";
        QTest::newRow("added to its section")
            << "[Default Applications]\ntext/html=firefox.desktop\n\n[Removed Associations]\n"
            << "[Default Applications]\ntext/html=firefox.desktop\n" + ours +
                   "\n\n[Removed Associations]\n";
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
        FileUtils::writeFile("stale", launcher);
        QVERIFY(LinuxDesktopIntegration::createShortcut("Nuvro"));
        const QString text = FileUtils::readFile(launcher);
        QVERIFY(text.startsWith("[Desktop Entry]\nType=Application\n"));
        QVERIFY(text.contains("\nName=Nuvro\n"));
        QVERIFY(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\"\n"));
        QVERIFY(text.contains("\nPath=" + QCoreApplication::applicationDirPath() + "\n"));
        QVERIFY(QFile::permissions(launcher).testFlag(QFile::ExeOwner));
    }

    void noDesktopFolderNoLauncher() {
        DesktopSandbox sandbox;
        QDir(sandbox.desktopDir()).removeRecursively();
        QVERIFY(!LinuxDesktopIntegration::createShortcut("Nuvro"));
        QVERIFY(!QFile::exists(sandbox.desktopDir()));
    }

    void theDesktopOpensOurSchemeWithTheClient() {
        DesktopSandbox sandbox;
        FileUtils::writeFile("[Default Applications]\ntext/html=firefox.desktop\n",
                             sandbox.home() + "/.config/mimeapps.list");
        QVERIFY(LinuxDesktopIntegration::registerUrlScheme("nuvroofficial", "Nuvro"));
        QVERIFY(FileUtils::readFile(sandbox.home() + "/.config/mimeapps.list")
                    .contains("text/html=firefox.desktop\n"));
        const QString entry = FileUtils::readFile(sandbox.home() + "/.local/share/applications/" +
                                                  LinuxDesktopIntegration::kSchemeHandlerFile);
        QVERIFY(entry.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\" %u\n"));
        QVERIFY(entry.contains("\nMimeType=x-scheme-handler/nuvroofficial;\n"));

        // Ask the desktop's own lookup which application opens the scheme.
        QProcess gio;
        gio.start("gio", {"mime", "x-scheme-handler/nuvroofficial"});
        QVERIFY(gio.waitForFinished(10000));
        QVERIFY2(gio.readAllStandardOutput().contains(LinuxDesktopIntegration::kSchemeHandlerFile),
                 gio.readAllStandardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestLinuxDesktopIntegration)
#include "tst_linux_desktop_integration.moc"
