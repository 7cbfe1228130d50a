// A URL of our scheme that breaks out of its quotes must not reach the toolkit as options.
#include "app/launch_arguments.h"

#include <QTest>

// Each row gives an argument list and the part of it that must survive toolkitArguments; the test
// turns the list into a C style argv and compares what comes back.
class TestLaunchArguments : public QObject {
    Q_OBJECT

private slots:
    void onlyTheUrlFollowsALaunchByScheme_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("kept");
        // The lone double quote is part of the URL, the character that would close a quoted
        // argument on a command line.
        const QString url = "nuvroofficial://open?x=\"";
        QTest::newRow("URL with arguments smuggled after it")
            << QStringList{"nuvro", url, "-platform", "vnc", "-style", "x"}
            << QStringList{"nuvro", url};
        // The scheme matches whatever its letter case, and a colon is enough without slashes, so
        // -reverse is dropped here.
        QTest::newRow("scheme in other letter case")
            << QStringList{"nuvro", "NuvroOfficial:x", "-reverse"}
            << QStringList{"nuvro", "NuvroOfficial:x"};
        QTest::newRow("URL alone") << QStringList{"nuvro", url} << QStringList{"nuvro", url};
        QTest::newRow("no arguments") << QStringList{"nuvro"} << QStringList{"nuvro"};
        QTest::newRow("ordinary start keeps its options")
            << QStringList{"nuvro", "-platform", "offscreen"}
            << QStringList{"nuvro", "-platform", "offscreen"};
        QTest::newRow("another scheme") << QStringList{"nuvro", "https://x", "-reverse"}
                                        << QStringList{"nuvro", "https://x", "-reverse"};
        // Without the colon the argument is not a URL of the scheme, so -reverse stays.
        QTest::newRow("scheme name without colon")
            << QStringList{"nuvro", "nuvroofficialx", "-reverse"}
            << QStringList{"nuvro", "nuvroofficialx", "-reverse"};
    }

    void onlyTheUrlFollowsALaunchByScheme() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, kept);
        // Owns the bytes that argv points into, so it must outlive argv and the result.
        std::vector<QByteArray> storage;
        std::vector<char*> argv;
        for (const QString& argument : given) {
            storage.push_back(argument.toLocal8Bit());
        }
        for (QByteArray& argument : storage) {
            argv.push_back(argument.data());
        }
        const std::vector<char*> result =
            toolkitArguments(int(argv.size()), argv.data(), "nuvroofficial");
        // The result ends in a null pointer as argv does, so the loop below stops one short: for
        // nuvro, the URL and null it reads indexes 0 and 1.
        QCOMPARE(result.back(), nullptr);
        QStringList actual;
        for (size_t i = 0; i + 1 < result.size(); ++i) {
            actual << QString::fromLocal8Bit(result[i]);
        }
        QCOMPARE(actual, kept);
    }
};

QTEST_GUILESS_MAIN(TestLaunchArguments)
#include "tst_launch_arguments.moc"
