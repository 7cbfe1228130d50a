/*
 * Checks how the display language is chosen at startup, stored, switched and matched to a text
 * table. Language::init looks at the stored text first and falls back to the system locale passed
 * to it; the result becomes currentLocale, which translate() then reads. An entry's save() and
 * use() are separate steps, one for the next start and one for the running program. Storage and
 * currentLocale are shared state, so each test begins with a new install and the C locale.
 */
#include "base/local_storage.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "i18n/utils.h"
#include "support/temp_install.h"

#include <QTest>

namespace {

// An entry without a locale means "follow the system", which is why its use() is given the
// system's locale.
Language systemEntry() {
    return {"System language", std::nullopt};
}

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT

    std::unique_ptr<TempInstall> install_;

private slots:
    // The install must exist before LocalStorage::init(). The locale is set back because it is
    // global and would otherwise still hold the previous test's choice.
    void init() {
        install_ = std::make_unique<TempInstall>();
        LocalStorage::init();
        Language::currentLocale().set(QLocale::c());
    }

    void cleanup() { install_.reset(); }

    // A stored text leads to one of the offered locales by its prefix, so the region can change:
    // es_MX becomes es_ES and a bare "ar" becomes ar_AE. Korean goes to traditional Chinese,
    // Portuguese to Spanish, and whatever matches nothing to en_US.
    void startupChoiceFollowsStoredPrefix_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("connectText");
        QTest::newRow("traditional chinese") << "zh_TW"
                                             << "zh_TW"
                                             << "點擊連接";
        QTest::newRow("simplified chinese") << "zh_CN"
                                            << "zh_TW"
                                            << "點擊連接";
        QTest::newRow("korean, never offered") << "ko_KR"
                                               << "zh_TW"
                                               << "點擊連接";
        QTest::newRow("spanish of mexico") << "es_MX"
                                           << "es_ES"
                                           << "Conectar";
        QTest::newRow("portuguese") << "pt_BR"
                                    << "es_ES"
                                    << "Conectar";
        QTest::newRow("arabic") << "ar_AE"
                                << "ar_AE"
                                << "يتصل";
        QTest::newRow("bare arabic") << "ar"
                                     << "ar_AE"
                                     << "يتصل";
        QTest::newRow("japanese") << "ja_JP"
                                  << "ja_JP"
                                  << "接続";
        QTest::newRow("english") << "en_US"
                                 << "en_US"
                                 << "CONNECT";
        QTest::newRow("german") << "de_DE"
                                << "en_US"
                                << "CONNECT";
        QTest::newRow("garbage") << "x"
                                 << "en_US"
                                 << "CONNECT";
    }

    void startupChoiceFollowsStoredPrefix() {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QFETCH(QString, connectText);
        LocalStorage::setString(StorageKeys::language, stored);
        // The system's locale must not matter once something is stored.
        const QLocale chosen = Language::init(QLocale("de_DE"));
        QCOMPARE(Language::localeText(chosen), locale);
        // The returned locale and the global one must agree, since translate() uses the global
        // one.
        QCOMPARE(Language::currentLocale().value(), chosen);
        QCOMPARE(translate("connect"), connectText);
    }

    // Unlike a stored choice, the system locale is not replaced by an offered one: pt_BR stays
    // pt_BR, and just the text lookup leads it to the Spanish table.
    void withoutChoiceTheSystemLocaleIsKept_data() {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QString>("connectText");
        QTest::newRow("korean") << QLocale("ko_KR") << "點擊連接";
        QTest::newRow("brazilian portuguese") << QLocale("pt_BR") << "Conectar";
        QTest::newRow("german") << QLocale("de_DE") << "CONNECT";
        QTest::newRow("simplified chinese") << QLocale("zh_CN") << "點擊連接";
        QTest::newRow("simplified chinese with script") << QLocale("zh_Hans_CN") << "點擊連接";
        QTest::newRow("arabic of egypt") << QLocale("ar_EG") << "يتصل";
    }

    void withoutChoiceTheSystemLocaleIsKept() {
        QFETCH(QLocale, system);
        QFETCH(QString, connectText);
        // The install is new, so no language is stored and init() has to use its argument.
        const QLocale chosen = Language::init(system);
        QCOMPARE(chosen, system);
        QCOMPARE(chosen.script(), system.script());
        QCOMPARE(translate("connect"), connectText);
    }

    // A POSIX "C" environment names no language; showing raw keys would be useless.
    void posixSystemLocaleReadsAsEnglish() {
        QCOMPARE(Language::localeText(Language::init(QLocale::c())), QString("en_US"));
        QCOMPARE(translate("connect"), QString("CONNECT"));
    }

    void choosingAnEntryStoresAndUsesIt() {
        // The name is what a list would show; the stored text comes from the locale alone.
        const Language arabic{"عربي", QLocale("ar_AE")};
        arabic.save();
        arabic.use();
        QCOMPARE(LocalStorage::getString(StorageKeys::language), QString("ar_AE"));
        QVERIFY(Utils::isArLanguage());

        // Saving the entry without a locale leaves the stored text empty, which init() treats as
        // no choice. That undoes the ar_AE saved above.
        systemEntry().save();
        systemEntry().use(QLocale("ja_JP"));
        QCOMPARE(LocalStorage::getString(StorageKeys::language), QString());
        QCOMPARE(Language::currentLocale().value(), QLocale("ja_JP"));
        QVERIFY(!Utils::isArLanguage());
        // The choice holds at the next start.
        QCOMPARE(Language::init(QLocale("es_ES")), QLocale("es_ES"));
    }

    // Both halves send the same notification. With nothing stored the display follows it to ja_JP;
    // once es_ES is saved, ko_KR changes neither the current locale nor the stored text.
    void systemLocaleChangeMovesOnlyAnUnstoredChoice() {
        Language::init(QLocale("de_DE"));
        Language::onSystemLocaleChanged(QLocale("ja_JP"));
        QCOMPARE(Language::currentLocale().value(), QLocale("ja_JP"));

        const Language spanish{"Español", QLocale("es_ES")};
        spanish.save();
        spanish.use();
        Language::onSystemLocaleChanged(QLocale("ko_KR"));
        QCOMPARE(Language::currentLocale().value(), QLocale("es_ES"));
        QCOMPARE(LocalStorage::getString(StorageKeys::language), QString("es_ES"));
    }

    // The table includes languages without a translation of their own, such as Hebrew, because
    // direction depends on the locale and not on which texts exist.
    void rightToLeftLanguages_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("arabic") << QLocale("ar_AE") << true;
        QTest::newRow("persian") << QLocale("fa_IR") << true;
        QTest::newRow("hebrew") << QLocale("he_IL") << true;
        // The old code iw must give the same answer as he. The Indonesian row shows that an old
        // code by itself does not mean right to left.
        QTest::newRow("hebrew, deprecated code") << QLocale("iw_IL") << true;
        QTest::newRow("pashto") << QLocale("ps_AF") << true;
        QTest::newRow("urdu") << QLocale("ur_PK") << true;
        QTest::newRow("english") << QLocale("en_US") << false;
        QTest::newRow("traditional chinese") << QLocale("zh_TW") << false;
        QTest::newRow("indonesian, deprecated code") << QLocale("in_ID") << false;
    }

    void rightToLeftLanguages() {
        QFETCH(QLocale, locale);
        QFETCH(bool, rightToLeft);
        QCOMPARE(Language::isRightToLeft(locale), rightToLeft);
    }

    // The text form holds language and region under today's codes: iw turns into he, and the
    // script in zh_Hans_CN is left out.
    void localeTextUsesCurrentCodes() {
        QCOMPARE(Language::localeText(QLocale("iw_IL")), QString("he_IL"));
        QCOMPARE(Language::localeText(QLocale("zh_Hans_CN")), QString("zh_CN"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
