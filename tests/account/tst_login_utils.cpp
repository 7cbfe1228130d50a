/*
 * Covers two ends of the sign-in: the page address built for an attempt, and the handling of
 * callbacks that can't lead to a session. The address is taken apart in reverse, by
 * percent-decoding, AES decryption and JSON parsing, to see what it carries. For the callbacks,
 * hooks installed once in initTestCase() append toasts and routes to two lists shared by the data
 * rows, so the lists are emptied before a callback is handled.
 */
#include "account/login_utils.h"
#include "base/encrypt_utils.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "support/temp_install.h"

#include <QDateTime>
#include <QTest>
#include <QUuid>

class TestLoginUtils : public QObject {
    Q_OBJECT

private:
    QStringList toasts_;
    QStringList routes_;

private slots:
    void initTestCase() {
        AppConfig::instance().environment.signInPageUrl = "https://account.example/signin";
        ViewHooks::instance().showToast = [this](const QString& text) { toasts_.append(text); };
        ViewHooks::instance().openRoute = [this](const QString& route) { routes_.append(route); };
    }

    void theSignInCodeDescribesThisAttempt() {
        // Set before the address is built, since the language member is expected to be ja_JP.
        Language::currentLocale().set(QLocale(QLocale::Japanese, QLocale::Japan));
        const QString prefix = "https://account.example/signin?code=";
        const QString url = LoginUtils::getUrl("http://localhost:23456");
        QVERIFY(url.startsWith(prefix));
        const QString code = QUrl::fromPercentEncoding(url.mid(prefix.size()).toLatin1());
        // A bare plus in a query is often read as a space, which would damage the encrypted text;
        // it has to travel as %2B.
        QVERIFY(!url.mid(prefix.size()).contains('+'));
        // With exceptions switched off, text that isn't JSON gives a discarded value, so the next
        // check fails in the ordinary way instead of the parser throwing.
        const auto json = Json::parse(EncryptUtils::aesDecrypt(code).toStdString(), nullptr, false);
        QVERIFY(json.is_object());
        QStringList members;
        for (const auto& [key, value] : json.items()) {
            members.append(QString::fromStdString(key));
        }
        // The order counts too. It isn't alphabetical, so Json has to keep its members in the
        // order they were inserted.
        QCOMPARE(members, QStringList({"scheme", "currentDate", "clientId", "language"}));
        // A slash has been added to the address that was passed in.
        QCOMPARE(json["scheme"], Json("http://localhost:23456/"));
        QVERIFY(json["currentDate"].is_number_integer());
        QVERIFY(qAbs(json["currentDate"].get<qint64>() - QDateTime::currentMSecsSinceEpoch()) <
                60000);
        const QUuid clientId(QString::fromStdString(json["clientId"].get<std::string>()));
        QCOMPARE(clientId.version(), QUuid::Random);
        QCOMPARE(json["language"], Json("ja_JP"));
        // Every attempt is a client of its own.
        QVERIFY(LoginUtils::getUrl("http://localhost:23456") != url);
    }

    // What the browser brought back to the listener (path and query as it asked for them).
    void callbacksThatCannotSignInChangeNothing_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("no token") << QByteArray("/auth/callback?type=google") << false
                                  << QStringList() << QStringList({"/signIn"});
        QTest::newRow("no type") << QByteArray("/auth/callback?token=a") << false << QStringList()
                                 << QStringList({"/signIn"});
        QTest::newRow("already signed in")
            << QByteArray("/auth/callback?token=a&type=b") << true
            << QStringList({"Please don't sign in repeatedly"}) << QStringList();
    }

    void callbacksThatCannotSignInChangeNothing() {
        QFETCH(QByteArray, target);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, toasts);
        QFETCH(QStringList, routes);
        TempInstall install;
        // The expected toast is English text, so the locale is fixed here; the other test leaves
        // it Japanese.
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        GlobalState::instance().signState.set(signedIn ? SignState::signIn()
                                                       : SignState::signOut());
        toasts_.clear();
        routes_.clear();
        // With the token or type missing, the user is sent to /signIn without a toast. In the
        // third row both are present and just the signed-in state stops the callback, giving a
        // toast and no route.
        QVERIFY(!QCoro::waitFor(LoginUtils::handleResult(SignInCallback::fromTarget(target))));
        QCOMPARE(toasts_, toasts);
        QCOMPARE(routes_, routes);
    }
};

QTEST_MAIN(TestLoginUtils)
#include "tst_login_utils.moc"
