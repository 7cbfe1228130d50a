// The settings tab and the about screen in the application's window offscreen, signed out (the
// signed-in roads run against the service in tests/e2e/tst_settings_screens): the entries and
// the sign-in they ask for, the unread mark, the quick taps on the logo, the proxy-mode switch
// with the desktop's proxy, and the web-site pages.
#include "app/nuvro_app.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/package_info.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "i18n/language.h"
#include "platform/linux/linux_proxy_utils.h"
#include "platform/platform_native_utils.h"
#include "support/desktop_sandbox.h"
#include "support/temp_install.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/entry_row.h"
#include "ui/components/my_appbar.h"
#include "ui/components/overlay_host.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/switch_button.h"
#include "ui/components/user_header.h"
#include "ui/pages/about/about_logic.h"
#include "ui/pages/about/about_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_tab_button.h"
#include "ui/pages/main/settings/settings_logic.h"
#include "ui/pages/main/settings/settings_widget.h"
#include "ui/router/navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

const QString kProxySchema = "org.gnome.system.proxy";

// The setting comes back in GVariant notation with its quotes, which is why the tests compare with
// "'none'" and not "none".
QString proxyMode() {
    return DesktopSandbox::setting(kProxySchema, "mode");
}

// The message of a question, as screen readers hear it.
QString message(const ConfirmDialog* dialog) {
    // The description wins when there is one; otherwise the dialog's accessible name is taken as
    // the message.
    return dialog->accessibleDescription().isEmpty() ? dialog->accessibleName()
                                                     : dialog->accessibleDescription();
}

// The controls and pictures below `iface` that screen readers would reach without a name.
void collectUnnamed(QAccessibleInterface* iface, QStringList& found) {
    const bool named = !iface->text(QAccessible::Name).isEmpty();
    // Childless plain text and generic client areas are exempt unless they take the focus;
    // anything focusable needs a name even when it has children.
    const bool leaf = iface->childCount() == 0 && iface->role() != QAccessible::StaticText &&
                      iface->role() != QAccessible::Client;
    if (!named && (iface->state().focusable || leaf)) {
        found << QString::fromLatin1(iface->object()->metaObject()->className());
    }
    // The walk goes on below named elements too, because a name on a container says nothing about
    // the controls inside it.
    for (int i = 0; i < iface->childCount(); ++i) {
        collectUnnamed(iface->child(i), found);
    }
}

// Stands in for the system browser: notes the addresses it is asked to open.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    // Has to be a slot: QDesktopServices calls the handler by its name through the meta-object
    // system.
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class TestSettingsAndAbout : public QObject {
    Q_OBJECT

    DesktopSandbox desktop_;
    // Held by pointers because each test gets a new install and a new application, built in init()
    // and released in a set order in cleanup(). The accessors below dereference app_, so they are
    // valid only between the two.
    std::unique_ptr<TempInstall> install_;
    std::unique_ptr<NuvroApp> app_;

    GlobalState& global() { return GlobalState::instance(); }
    Navigator& navigator() { return *app_->navigator(); }
    DialogOverlay& dialogs() { return *app_->overlays()->dialogs(); }
    MainPage* mainPage() { return navigator().findChild<MainPage*>(); }
    // Goes through a real click on the second tab button, so the settings tab is the visible one
    // when a test uses the returned widget.
    SettingsWidget* settingsTab() {
        QTest::mouseClick(mainPage()->tabButton(1), Qt::LeftButton);
        return mainPage()->settingsWidget();
    }
    // Pushes the route directly, which bypasses the sign-in that the settings entry asks for when
    // signed out. Gives null if another page ended up on top.
    AboutPage* openAbout() {
        navigator().push("/about");
        return qobject_cast<AboutPage*>(navigator().currentPage());
    }
    // Dereferences the logic of the current route, so the about page must be on top when this is
    // called.
    AboutLogic& aboutLogic() { return *qobject_cast<AboutLogic*>(navigator().currentLogic()); }
    // Null when the top dialog is not a ConfirmDialog, which lets QTRY_VERIFY poll until the
    // question appears.
    ConfirmDialog* topConfirm() { return qobject_cast<ConfirmDialog*>(dialogs().topDialog()); }

private slots:
    void initTestCase() {
        PlatformNativeUtils::init();
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        global().init(false);
    }

    // The order matters: the install comes first, then the storage file is loaded, then the shared
    // state is reset, and the application is built last so that it starts signed out, unconnected
    // and with nothing unread. GlobalState outlives each application, so values from the previous
    // test would otherwise carry over.
    void init() {
        install_ = std::make_unique<TempInstall>();
        LocalStorage::initWithFile(PathConstant::windowsSpFilePath());
        global().signState.set(SignState::signOut());
        global().connectState.set(ConnectState::unConnected);
        global().hasUnreadTicket.set(false);
        app_ = std::make_unique<NuvroApp>("en_US");
        app_->resize(375, 667);
        app_->show();
        app_->activateWindow();
        // Waits until the window is really exposed, since the tests send mouse and key events
        // straight away.
        QVERIFY(QTest::qWaitForWindowExposed(app_.get()));
    }

    // Runs after failed tests too. The application is destroyed before its install, and the
    // connection state is put back because a check that fails midway leaves it as the test had set
    // it.
    void cleanup() {
        app_.reset();
        global().connectState.set(ConnectState::unConnected);
        install_.reset();
    }

    // Signed out, only the languages open; every other entry asks to sign in through the
    // browser instead and opens nothing.
    void signedOutEntries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<bool>("asksToSignIn");
        QTest::newRow("languages") << "languages" << QStringList{"/main", "/languages"} << false;
        QTest::newRow("feedback") << "feedback" << QStringList{"/main"} << true;
        QTest::newRow("about") << "about" << QStringList{"/main"} << true;
        QTest::newRow("account") << "account" << QStringList{"/main"} << true;
    }
    void signedOutEntries() {
        QFETCH(QString, entry);
        QFETCH(QStringList, routes);
        QFETCH(bool, asksToSignIn);
        SettingsWidget* tab = settingsTab();
        // Names other than the first three select the account header. The cast gives the branches
        // a common pointer type, as the entries and the header are different widget classes.
        QAbstractButton* target = entry == "languages"  ? tab->languagesEntry()
                                  : entry == "feedback" ? tab->feedbackEntry()
                                  : entry == "about"
                                      ? static_cast<QAbstractButton*>(tab->aboutEntry())
                                      : tab->account();
        QTest::mouseClick(target, Qt::LeftButton);
        // For the entries that ask to sign in the stack is unchanged and this passes at once, so
        // it is compared again at the end, after the question has been closed.
        QTRY_COMPARE(navigator().routeStack(), routes);
        if (asksToSignIn) {
            QTRY_VERIFY(topConfirm());
            QCOMPARE(message(topConfirm()), QString("Wants to Use Browser to Sign In."));
            // The left button declines the question: the dialog goes away, the user stays signed
            // out and no route is added.
            QTest::mouseClick(topConfirm()->leftButton(), Qt::LeftButton);
            QTRY_COMPARE(dialogs().dialogCount(), 0);
        } else {
            // An absent dialog cannot be polled for, so a late one gets 50 ms to show up before
            // the count is checked.
            QTest::qWait(50);
            QCOMPARE(dialogs().dialogCount(), 0);
        }
        QVERIFY(global().isSignOut());
        QCOMPARE(navigator().routeStack(), routes);
    }

    void theTabShowsTheAccountAndTheVersion() {
        SettingsWidget* tab = settingsTab();
        QCOMPARE(tab->account()->accountName(), QString("Please sign in"));
        QVERIFY(tab->account()->hasArrow());
        // Polled because the label may be filled after the tab is shown; once it matches, the
        // state must hold the same version.
        QTRY_COMPARE(tab->version()->text(), "version: " + PackageInfo::versionName());
        QCOMPARE(tab->logic().state.currentVersion(), PackageInfo::versionName());
    }

    // The red dot of the feedback entry follows the unread flag, and screen readers hear it.
    void theUnreadMarkFollowsTheFlag() {
        SettingsWidget* tab = settingsTab();
        EntryRow* feedback = tab->feedbackEntry();
        QVERIFY(!feedback->hasMark());
        global().hasUnreadTicket.set(true);
        // Checked without waiting: the mark has to follow the flag within the set() call itself.
        QVERIFY(feedback->hasMark());
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(feedback);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), QString("Feedback"));
        // The mark is told through the description, so the name stays "Feedback" whether or not
        // something is unread.
        QCOMPARE(reader->text(QAccessible::Description), QString("Unread reply"));
        QVERIFY(!tab->languagesEntry()->hasMark());
        QVERIFY(!tab->aboutEntry()->hasMark());
        global().hasUnreadTicket.set(false);
        QVERIFY(!feedback->hasMark());
        // The same interface object is asked again, so the description has to follow the flag and
        // not keep the text from the first query.
        QCOMPARE(reader->text(QAccessible::Description), QString());
    }

    // Keyboard: Tab reaches each entry and Space, Enter and Return open it.
    void entriesOpenFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        // Qt has two separate codes here: Key_Enter is the one on the keypad and Key_Return the
        // one on the main block, so each needs its own row.
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("return") << int(Qt::Key_Return);
    }
    void entriesOpenFromTheKeyboard() {
        QFETCH(int, key);
        EntryRow* languages = settingsTab()->languagesEntry();
        QCOMPARE(languages->focusPolicy(), Qt::StrongFocus);
        // Focus arrives only in an active window, hence the polling before the key is sent.
        languages->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(languages->hasFocus());
        QTest::keyClick(languages, Qt::Key(key));
        QTRY_COMPARE(navigator().currentRoute(), QString("/languages"));
    }

    void aboutShowsTheVersionAndTheNotice() {
        AboutPage* page = openAbout();
        QVERIFY(page);
        QCOMPARE(page->appBar()->title(), QString("About"));
        QTRY_COMPARE(page->version()->text(), "version: " + PackageInfo::versionName());
        QCOMPARE(page->privacyPolicy()->text(), QString("Privacy Policy"));
        QCOMPARE(page->termsService()->text(), QString("Terms of Service"));
        QCOMPARE(page->checkUpdate()->text(), QString("Check for update"));
        const QString notice = AppConfig::instance().environment.legalNotice;
        bool noticeShown = false;
        // The notice is searched for by its text among the page's labels. isVisible() is also
        // false when a parent is hidden, so a label that merely exists does not count.
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            noticeShown = noticeShown || (label->text() == notice && label->isVisible());
        }
        QVERIFY(noticeShown);
        QAccessibleInterface* logo = QAccessible::queryAccessibleInterface(page->logo());
        QCOMPARE(logo->role(), QAccessible::Button);
        QCOMPARE(logo->text(QAccessible::Name), QString("Nuvro"));
        QCOMPARE(page->logo()->toolTip(), logo->text(QAccessible::Name));
        QStringList unnamed;
        // Covers the whole page, so a control added later without an accessible name fails here,
        // with its class in the message.
        collectUnnamed(QAccessible::queryAccessibleInterface(page), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    void theWebSitePagesOpenInTheBrowser() {
        BrowserRecorder browser;
        // From here on https addresses go to the recorder instead of a real browser.
        QDesktopServices::setUrlHandler("https", &browser, "open");
        AboutPage* page = openAbout();
        QTest::mouseClick(page->privacyPolicy(), Qt::LeftButton);
        QTest::mouseClick(page->termsService(), Qt::LeftButton);
        // Removed before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the handler registered for a recorder that no longer exists.
        QDesktopServices::unsetUrlHandler("https");
        const QString host = AppConfig::instance().environment.webSiteHost;
        QCOMPARE(browser.opened,
                 QList<QUrl>({QUrl(host + "/privacy-policy"), QUrl(host + "/terms-of-use")}));
        QCOMPARE(navigator().currentRoute(), QString("/about"));
    }

    // Taps on the logo make a series while each follows the previous one within the interval of
    // the build's settings (500 ms); a series of seven offers the operation log and starts over.
    void logoTaps_data() {
        // The list holds the pauses between taps, so n gaps mean n + 1 taps: six gaps of 100 make
        // seven taps.
        QTest::addColumn<QList<int>>("gaps");
        QTest::addColumn<int>("offers");
        QTest::newRow("seven quick taps") << QList<int>(6, 100) << 1;
        QTest::newRow("six quick taps") << QList<int>(5, 100) << 0;
        // The limit is inclusive: a gap of 500 still continues the series, while 501 in the next
        // row breaks it each time.
        QTest::newRow("gaps of exactly the interval") << QList<int>(6, 500) << 1;
        QTest::newRow("slow taps, each beyond the interval") << QList<int>(13, 501) << 0;
        // Six taps, then a pause of 900. The tap after the pause counts as the first of a new
        // series and five more make six, so neither series reaches seven.
        QTest::newRow("a slow tap starts a new series")
            << (QList<int>(5, 100) << 900 << QList<int>(5, 100)) << 0;
        // Four taps are dropped by the pause; the tap after it and the six that follow make seven,
        // hence one offer.
        QTest::newRow("a slow tap, then seven quick ones")
            << (QList<int>(3, 100) << 900 << QList<int>(6, 100)) << 1;
        // The count restarts after the seventh tap, so taps 8 to 14 earn a second offer. A count
        // that ran on would give a different number.
        QTest::newRow("fourteen quick taps: two series") << QList<int>(13, 100) << 2;
    }
    void logoTaps() {
        QFETCH(QList<int>, gaps);
        QFETCH(int, offers);
        openAbout();
        AboutLogic& logic = aboutLogic();
        qint64 now = 1'000'000;
        // Time comes from this variable, so the gaps are exact and the test does not have to wait
        // for them.
        logic.setClock([&now] { return now; });
        // The first tap happens before the loop, as it has no gap in front of it.
        logic.clickLogo();
        for (const int gap : gaps) {
            now += gap;
            logic.clickLogo();
        }
        // Read right after the last tap, so an offer must open within clickLogo. With two series
        // both dialogs are open at the same time.
        QCOMPARE(dialogs().dialogCount(), offers);
        for (int i = 0; i < offers; ++i) {
            ConfirmDialog* offer = topConfirm();
            QVERIFY(offer);
            QCOMPARE(message(offer), "version is " + QString::number(PackageInfo::buildNumber()) +
                                         ",是否查看日志？");
        }
    }

    // Real clicks on the logo; cancelling the offer leaves the screen as it was.
    void logoClicksOfferTheLogAndCancelCloses() {
        AboutPage* page = openAbout();
        qint64 now = 1'000'000;
        // Each reading moves the clock on by 50 ms, so the series does not depend on how long the
        // real clicks take.
        aboutLogic().setClock([&now] { return now += 50; });
        for (int i = 0; i < AppConfig::instance().environment.logTapCount; ++i) {
            QTest::mouseClick(page->logo(), Qt::LeftButton);
        }
        QVERIFY(topConfirm());
        QTest::mouseClick(topConfirm()->leftButton(), Qt::LeftButton);
        QTRY_COMPARE(dialogs().dialogCount(), 0);
        QCOMPARE(navigator().currentRoute(), QString("/about"));
    }

    // The switch shows the stored mode (off when nothing is stored) and its hint.
    void theSwitchShowsTheStoredMode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("nothing stored") << QString() << false;
        QTest::newRow("on") << "true" << true;
        QTest::newRow("off") << "false" << false;
    }
    void theSwitchShowsTheStoredMode() {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        // A null string stands for "nothing stored" and leaves the key unwritten, which is a
        // different case from a stored false. The value is written before the page opens, so the
        // switch must pick it up on creation.
        if (!stored.isNull()) {
            LocalStorage::setBool(StorageKeys::isUseProxy, stored == "true");
        }
        AboutPage* page = openAbout();
        QCOMPARE(page->proxySwitch()->isChecked(), on);
        QVERIFY(page->proxySwitch()->isEnabled());
        // The hint names what the next click will do, not the present mode: a switch that is on
        // reads "Turn off Proxy mode".
        QCOMPARE(page->proxyHint()->text(),
                 on ? QString("Turn off Proxy mode") : QString("Turn on Proxy mode"));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(page->proxySwitch());
        QCOMPARE(reader->text(QAccessible::Name), QString("Proxy mode"));
        QCOMPARE(bool(reader->state().checked), on);
    }

    // Turning the switch stores the mode at once; turning it off also withdraws the desktop's
    // proxy at once, with no connection running; turning it on leaves the proxy alone.
    void turningTheSwitch() {
        QCOMPARE(proxyMode(), QString("'none'"));
        AboutPage* page = openAbout();
        QTest::mouseClick(page->proxySwitch(), Qt::LeftButton);
        QVERIFY(page->proxySwitch()->isChecked());
        QVERIFY(LocalStorage::getBool(StorageKeys::isUseProxy));
        QCOMPARE(page->proxyHint()->text(), QString("Turn off Proxy mode"));
        QCOMPARE(proxyMode(), QString("'none'"));

        // The proxy a core start left behind.
        QVERIFY(LinuxProxyUtils::useProxy("127.0.0.1:17890"));
        QCOMPARE(proxyMode(), QString("'manual'"));
        // Turned off with the keyboard, where it was turned on with the mouse, so both ways are
        // covered.
        QTest::keyClick(page->proxySwitch(), Qt::Key_Space);
        QVERIFY(!page->proxySwitch()->isChecked());
        QVERIFY(!LocalStorage::getBool(StorageKeys::isUseProxy));
        QCOMPARE(proxyMode(), QString("'none'"));
        // Stored for the next run, too.
        QFile settings(PathConstant::windowsSpFilePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // Reads the file itself, since LocalStorage could answer from memory. The fallback is
        // true, so a missing key fails the comparison just as a wrong value does.
        const auto stored = nlohmann::ordered_json::parse(settings.readAll().toStdString());
        QCOMPARE(stored.value("isUseProxy", true), false);
    }

    // While a connection exists or is being made the switch does not react; once unconnected it
    // does again.
    void theSwitchRestsWhileAConnectionExists_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("connecting") << 1;
        QTest::newRow("connected") << 2;
        QTest::newRow("rebuilding") << 4;
    }
    void theSwitchRestsWhileAConnectionExists() {
        QFETCH(int, state);
        LocalStorage::setBool(StorageKeys::isUseProxy, true);
        AboutPage* page = openAbout();
        SwitchButton* proxy = page->proxySwitch();
        // The numbers are this test's own row codes; any value besides 1 and 2 selects
        // reloadConnect, so a further state needs its own branch.
        global().connectState.set(state == 1   ? ConnectState::connecting
                                  : state == 2 ? ConnectState::connected
                                               : ConnectState::reloadConnect);
        QVERIFY(!proxy->isEnabled());
        QTest::mouseClick(proxy, Qt::LeftButton);
        // Qt itself keeps a click from a disabled widget, so the logic is also called directly: it
        // must refuse the change on its own, leaving both the switch and the stored value on.
        aboutLogic().clickProxy(false);
        QVERIFY(proxy->isChecked());
        QVERIFY(LocalStorage::getBool(StorageKeys::isUseProxy));

        global().connectState.set(ConnectState::unConnected);
        // The page is still the same one, so the switch has to follow the connection state without
        // being reopened.
        QVERIFY(proxy->isEnabled());
        QTest::mouseClick(proxy, Qt::LeftButton);
        QVERIFY(!proxy->isChecked());
        QVERIFY(!LocalStorage::getBool(StorageKeys::isUseProxy));
    }

    // The page was opened past the entry's own question, so this one comes from the update check.
    // Declining it keeps the about page open.
    void theManualCheckAsksToSignInFirst() {
        AboutPage* page = openAbout();
        QTest::mouseClick(page->checkUpdate(), Qt::LeftButton);
        QTRY_VERIFY(topConfirm());
        QCOMPARE(message(topConfirm()), QString("Wants to Use Browser to Sign In."));
        QTest::mouseClick(topConfirm()->leftButton(), Qt::LeftButton);
        QTRY_COMPARE(dialogs().dialogCount(), 0);
        QCOMPARE(navigator().currentRoute(), QString("/about"));
    }
};

QTEST_MAIN(TestSettingsAndAbout)
#include "tst_settings_and_about.moc"
