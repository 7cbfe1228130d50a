/*
 * Starts the real root view on a scratch installation and checks that the application's layout
 * direction follows the current locale. A test that needs a stored language writes it to the
 * settings file first, then directionOfFirstFrame builds the root and reports the direction seen
 * while the content is created. Later steps change the shared current locale or send Qt change
 * events and read the direction again. Because that locale outlives a single test, init resets it
 * each time.
 */
#include "app/my_app_prepare.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "i18n/language.h"
#include "support/temp_install.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class TestLocaleBinding : public QObject {
    Q_OBJECT

    std::unique_ptr<TempInstall> install_;

    // Starts the real root view and reports the layout direction the application is built in.
    Qt::LayoutDirection directionOfFirstFrame(std::unique_ptr<MyAppPrepare>& root) {
        // Auto stands for a start that failed: it is returned if the builder never ran or the view
        // was not shown within five seconds.
        Qt::LayoutDirection built = Qt::LayoutDirectionAuto;
        // The direction is read inside the builder, since a value read after the start could hide
        // a first frame laid out the wrong way round.
        root = std::make_unique<MyAppPrepare>([&built](const QString&) {
            built = QGuiApplication::layoutDirection();
            return new QWidget;
        });
        // The spy is attached before show, so a signal sent during show is counted; wait alone
        // only notices later ones, hence the isEmpty check first.
        QSignalSpy shown(root.get(), &MyAppPrepare::applicationShown);
        root->show();
        if (shown.isEmpty() && !shown.wait(5000)) {
            return Qt::LayoutDirectionAuto;
        }
        return built;
    }

private slots:
    void init() {
        install_ = std::make_unique<TempInstall>();
        // Starts from a neutral locale, or the Arabic set by one test would carry over into the
        // next.
        Language::currentLocale().set(QLocale::c());
    }

    void cleanup() { install_.reset(); }

    void storedArabicBuildsRightToLeft() {
        // The choice must be on disk before the root view exists, because it is read during the
        // start.
        QVERIFY(
            FileUtils::writeFile("{\"language\":\"ar_AE\"}", PathConstant::windowsSpFilePath()));
        std::unique_ptr<MyAppPrepare> root;
        QCOMPARE(directionOfFirstFrame(root), Qt::RightToLeft);
        QCOMPARE(root->application()->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(root->locale(), QString("ar_AE"));
        QVERIFY(install_->logRecords().join('\n').contains("当前语言是--ar_AE"));
    }

    void directionFollowsTheCurrentLocaleLive() {
        QVERIFY(
            FileUtils::writeFile("{\"language\":\"en_US\"}", PathConstant::windowsSpFilePath()));
        std::unique_ptr<MyAppPrepare> root;
        QCOMPARE(directionOfFirstFrame(root), Qt::LeftToRight);

        Language::currentLocale().set(QLocale("ar_AE"));
        QCOMPARE(root->application()->layoutDirection(), Qt::RightToLeft);
        // Retranslating widgets must not undo the direction.
        QEvent languageChange(QEvent::LanguageChange);
        // sendEvent delivers at once; processEvents then runs what the handlers posted, so a late
        // reset of the direction would show too.
        QCoreApplication::sendEvent(qApp, &languageChange);
        QCoreApplication::processEvents();
        QCOMPARE(root->application()->layoutDirection(), Qt::RightToLeft);

        Language::currentLocale().set(QLocale("ja_JP"));
        QCOMPARE(root->application()->layoutDirection(), Qt::LeftToRight);
    }

    void systemLocaleChangeIsFollowedWithoutStoredChoice() {
        std::unique_ptr<MyAppPrepare> root;
        QVERIFY(directionOfFirstFrame(root) != Qt::LayoutDirectionAuto);
        // Arabic is set by hand and not stored, so the check below can tell that the event
        // replaced it.
        Language::currentLocale().set(QLocale("ar_AE"));

        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QVERIFY(Language::currentLocale().value() != QLocale("ar_AE"));
        // The expected direction is worked out from the machine's own locale, so no particular
        // system language is assumed.
        QCOMPARE(root->application()->layoutDirection(),
                 Language::isRightToLeft(QLocale::system()) ? Qt::RightToLeft : Qt::LeftToRight);
    }

    void systemLocaleChangeKeepsStoredChoice() {
        QVERIFY(
            FileUtils::writeFile("{\"language\":\"ar_AE\"}", PathConstant::windowsSpFilePath()));
        std::unique_ptr<MyAppPrepare> root;
        QCOMPARE(directionOfFirstFrame(root), Qt::RightToLeft);

        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        // With a stored language the same event changes nothing: the file's ar_AE wins over the
        // system's locale.
        QCOMPARE(Language::currentLocale().value(), QLocale("ar_AE"));
        QCOMPARE(root->application()->layoutDirection(), Qt::RightToLeft);
    }
};

QTEST_MAIN(TestLocaleBinding)
#include "tst_locale_binding.moc"
