// The settings tab and the about screen of a signed-in user against the reference service over
// TLS, in the application's window offscreen: the entries open their screens and the unread mark
// is asked for again when they close; the about screen's update check offers what the service
// has, a version skipped at start-up included; README's pictures of both screens.
#include "app/nuvro_app.h"
#include "config/app_config.h"
#include "config/package_info.h"
#include "global/global_state.h"
#include "support/desktop_sandbox.h"
#include "support/reference_service.h"
#include "support/signed_in_app.h"
#include "support/update_utils.h"
#include "support/window_shot.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/entry_row.h"
#include "ui/components/info_dialog.h"
#include "ui/components/overlay_host.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/toast_overlay.h"
#include "ui/components/user_header.h"
#include "ui/pages/about/about_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_tab_button.h"
#include "ui/pages/main/settings/settings_widget.h"
#include "ui/router/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

const QString kUnreadQuery = "/brimsel/api/workTicket/unread/query";
const QString kVersionQuery = "/brimsel/api/client/version/query";

// This platform's version records at the service: the fixture's newest version with `changes`,
// or none at all when `changes` is null.
Json linuxVersions(const Json& changes) {
    if (changes.is_null()) {
        return {{"versions", {{"linux", Json::array()}}}};
    }
    Json record = {{"id", 32},
                   {"versionName", "1.2.0"},
                   {"versionCode", 120},
                   {"minVersionCode", ""},
                   {"modifyContent", "Faster connection start."},
                   {"createdAt", "2026-11-20T08:00:00Z"},
                   {"updatedAt", "2026-11-21T09:30:00Z"},
                   {"updateStatus", 1},
                   {"archiveBytes", 1572864}};
    record.update(changes);
    return {{"versions", {{"linux", Json::array({record})}}}};
}

// The message of a question, as screen readers hear it.
QString message(const ConfirmDialog* dialog) {
    return dialog->accessibleDescription().isEmpty() ? dialog->accessibleName()
                                                     : dialog->accessibleDescription();
}

}  // namespace

class TestSettingsScreens : public QObject {
    Q_OBJECT

    DesktopSandbox desktop_;
    ReferenceService service_{{"--tls"}};
    std::unique_ptr<SignedInApp> signedIn_;
    NuvroApp* app_ = nullptr;

    GlobalState& global() { return GlobalState::instance(); }
    Navigator& navigator() { return *app_->navigator(); }
    DialogOverlay& dialogs() { return *app_->overlays()->dialogs(); }
    QString toast() {
        const QLabel* shown = app_->overlays()->toasts()->toast();
        return shown ? shown->text() : QString();
    }
    MainPage* mainPage() { return navigator().findChild<MainPage*>(); }
    SettingsWidget* settingsTab() {
        QTest::mouseClick(mainPage()->tabButton(1), Qt::LeftButton);
        return mainPage()->settingsWidget();
    }
    std::size_t unreadQueries() { return service_.requestsTo(kUnreadQuery).size(); }
    // Waits until the tab's unread queries have been answered.
    void settle() {
        QTest::qWait(300);
        QTRY_VERIFY(!dialogs().isLoading());
    }
    bool serviceHasUnreadReply(bool unread) {
        return service_.patchState(
            {{"tickets", {{"5001", {{"userReadStatus", unread ? "0" : "1"}}}}}});
    }

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        const QString note = prepareClientFor(service_);
        QVERIFY2(note.isEmpty(), qPrintable(note));
        QVERIFY(AppConfig::instance().environment.apiHost.startsWith("https://"));
    }

    void init() {
        signedIn_ = std::make_unique<SignedInApp>(service_, "alice@nuvro.test", "Passw0rd!",
                                                  "dev-settings");
        QVERIFY(signedIn_->isReady());
        app_ = &signedIn_->app();
    }

    void cleanup() {
        app_ = nullptr;
        signedIn_.reset();
    }

    // The tab shows the account and the mark of the reply alice has not read yet.
    void theTabShowsTheAccountAndTheUnreadMark() {
        SettingsWidget* tab = settingsTab();
        QCOMPARE(tab->account()->accountName(), QString("alice@nuvro.test"));
        QTRY_VERIFY(tab->feedbackEntry()->hasMark());
        settle();
        QVERIFY(serviceHasUnreadReply(false));
        QTest::mouseClick(tab->aboutEntry(), Qt::LeftButton);
        QTRY_COMPARE(navigator().currentRoute(), QString("/about"));
        navigator().back();
        QTRY_VERIFY(!tab->feedbackEntry()->hasMark());
    }

    // Each entry opens its screen; when the screen closes the unread flag is asked for again,
    // and a query that fails clears the mark.
    void entriesOpenTheirScreens_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("route");
        QTest::newRow("account") << "account"
                                 << "/account";
        QTest::newRow("languages") << "languages"
                                   << "/languages";
        QTest::newRow("about") << "about"
                               << "/about";
    }
    void entriesOpenTheirScreens() {
        QFETCH(QString, entry);
        QFETCH(QString, route);
        SettingsWidget* tab = settingsTab();
        QTRY_VERIFY(tab->feedbackEntry()->hasMark());
        settle();
        const std::size_t before = unreadQueries();
        QAbstractButton* target = entry == "account" ? static_cast<QAbstractButton*>(tab->account())
                                  : entry == "languages" ? tab->languagesEntry()
                                                         : tab->aboutEntry();
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_COMPARE(navigator().routeStack(), QStringList({"/main", route}));
        QCOMPARE(unreadQueries(), before);

        QVERIFY(service_.addRule({{"path", kUnreadQuery.toStdString()}, {"status", 500}}));
        navigator().back();
        QTRY_COMPARE(unreadQueries(), before + 1);
        QTRY_VERIFY(!tab->feedbackEntry()->hasMark());
        QVERIFY(toast().isEmpty());
    }

    // The about screen's check asks the service and offers what it has, even the version the
    // user declined at start-up; otherwise it says the client is up to date, or what failed.
    void theManualCheck_data() {
        QTest::addColumn<QByteArray>("versions");
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("expectedToast");
        QTest::newRow("newer, declined at start-up")
            << QByteArray(R"({})") << QByteArray() << "optional" << QString();
        QTest::newRow("newer and required") << QByteArray(R"({"minVersionCode": "1.2.0"})")
                                            << QByteArray() << "forced" << QString();
        QTest::newRow("the running version")
            << QByteArray(R"({"versionName": "@RUNNING@"})") << QByteArray() << QString()
            << "Nuvro is already up to date";
        QTest::newRow("no version at all")
            << QByteArray("null") << QByteArray() << QString() << "Nuvro is already up to date";
        QTest::newRow("a version text that is no number")
            << QByteArray(R"({"versionName": "1.x.0"})") << QByteArray() << QString()
            << "Nuvro is already up to date";
        QTest::newRow("refused by the service")
            << QByteArray(R"({})")
            << QByteArray(R"({"status": 503, "code": "ERR_BUSY", "msg": "Version service busy"})")
            << QString() << "Version service busy";
    }
    void theManualCheck() {
        QFETCH(QByteArray, versions);
        QFETCH(QByteArray, rule);
        QFETCH(QString, offer);
        QFETCH(QString, expectedToast);
        versions.replace("@RUNNING@", PackageInfo::versionName().toUtf8());
        QVERIFY(service_.patchState(linuxVersions(Json::parse(versions.toStdString()))));
        if (!rule.isEmpty()) {
            Json fault = Json::parse(rule.toStdString());
            fault["path"] = kVersionQuery.toStdString();
            QVERIFY(service_.addRule(fault));
        }
        navigator().push("/about");
        auto* page = qobject_cast<AboutPage*>(navigator().currentPage());
        QVERIFY(page);
        const qint64 since = service_.lastSeq();
        pressMainButton(page->checkUpdate());
        QTRY_COMPARE(service_.requestsTo(kVersionQuery, since).size(), std::size_t(1));
        if (offer.isEmpty()) {
            QTRY_COMPARE(toast(), expectedToast);
            QCOMPARE(dialogs().dialogCount(), 0);
            return;
        }
        QTRY_COMPARE(dialogs().dialogCount(), 1);
        if (offer == "forced") {
            auto* forced = qobject_cast<InfoDialog*>(dialogs().topDialog());
            QVERIFY(forced);
            QCOMPARE(forced->title(), QString("App Update"));
            QCOMPARE(forced->content(), QString("Faster connection start."));
        } else {
            auto* optional = qobject_cast<ConfirmDialog*>(dialogs().topDialog());
            QVERIFY(optional);
            QCOMPARE(message(optional), QString("Faster connection start."));
            // Cancelled here it is not skipped any further than it was.
            QTest::mouseClick(optional->leftButton(), Qt::LeftButton);
            QTRY_COMPARE(dialogs().dialogCount(), 0);
            QVERIFY(UpdateUtils::isIgnoreUpdate("1.2.0"));
        }
        QVERIFY(toast().isEmpty());
    }

    // README's pictures, taken under Xvfb with NUVRO_SCREENSHOT_DIR set (see README).
    void screenshots() {
        const QString dir = screenshotFolder();
        if (dir.isEmpty()) {
            QSKIP("README's pictures are taken under Xvfb with NUVRO_SCREENSHOT_DIR set");
        }
        const auto take = [&](const QString& name) { QVERIFY(takeWindowShot(app_, dir, name)); };
        SettingsWidget* tab = settingsTab();
        QTRY_VERIFY(tab->feedbackEntry()->hasMark());
        settle();
        take("settings");
        QTest::mouseClick(tab->aboutEntry(), Qt::LeftButton);
        QTRY_COMPARE(navigator().currentRoute(), QString("/about"));
        take("about");
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestSettingsScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings_screens.moc"
