/*
 * Checks the message tables and the functions that read them: the key sets, exact texts, the
 * choice of table for a locale and the filling of placeholders. Messages::lookUp takes the locale
 * as an argument, while translate() and the runtime-key functions use the global currentLocale, so
 * tests of those set it first. English is the reference: keys in the code are compared with it,
 * and so is each translated table. A key that is not found is shown as its own text.
 */
#include "i18n/language.h"
#include "i18n/messages.h"

#include <QTest>

namespace {

// Holds a reference, so the table has to outlive the entry.
struct NamedTable {
    const char* name;
    const LanguageTable& table;
};

// English is in the list too and is simply compared with itself. The names appear in failure
// messages.
std::vector<NamedTable> allTables() {
    return {{"english", Messages::intlEnUs()},
            {"traditional chinese", Messages::intlTraditionalChinese()},
            {"japanese", Messages::intlJapanese()},
            {"spanish", Messages::intlSpanish()},
            {"arabic", Messages::intlArabic()}};
}

}  // namespace

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    // Runs after failed tests as well, so a locale set in one test does not reach the next.
    void cleanup() { Language::currentLocale().set(QLocale::c()); }

    // Sets the C locale directly. This bypasses Language::init, which would turn it into en_US, so
    // no table applies and the key comes back.
    void withoutLocaleEveryKeyIsItself() {
        Language::currentLocale().set(QLocale::c());
        QCOMPARE(translate("networkError"), QString("networkError"));
    }

    // A key that arrives at run time is not checked by the build: an unknown one shows itself.
    void unknownRuntimeKeyShowsTheKey() {
        Language::currentLocale().set(QLocale("en_US"));
        QCOMPARE(translateRuntimeKey("noSuchMessage"), QString("noSuchMessage"));
    }

    // The keys written in the code are checked against the English table at compile time (a
    // mistyped literal does not build: tests/i18n/message_key_typo.cpp).
    void keysInTheCodeAreThoseOfTheTable() {
        // These are checked while compiling, so a mistake here stops the build instead of failing
        // a run.
        static_assert(MessageKey::isKnown("homeConnected"));
        static_assert(!MessageKey::isKnown("homeConected"));
        static_assert(!MessageKey::isKnown(""));
        // Equal sizes, together with the loop that finds each listed key in the table, mean that
        // neither side has a key the other lacks, provided the list has no duplicates.
        QCOMPARE(qsizetype(message_key_list::sorted.size()), Messages::intlEnUs().size());
        for (const std::string_view key : message_key_list::sorted) {
            // A string_view need not end in a zero byte, so its length is passed along.
            QVERIFY(Messages::intlEnUs().contains(QString::fromLatin1(key.data(), key.size())));
        }
    }

    // The rows pick texts whose details are easily lost in editing: a blank at the end that
    // separates the text from what follows, a line break inside a sentence, and a curly
    // apostrophe.
    void englishTextsAreExact_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "homeConnected"
                               << "You are protected";
        QTest::newRow("trailing blank") << "readAgree"
                                        << "By clicking Sign in or Sign up, you agree to our ";
        QTest::newRow("line break") << "duePolicy"
                                    << "Due to policy, this service is not\navailable in your "
                                       "country.";
        QTest::newRow("typographic apostrophe")
            << "deleteAccountTips1"
            << "-You’ll lose all the data and content in this account.";
        QTest::newRow("unused key") << "ignore"
                                    << "Ignore";
    }

    void englishTextsAreExact() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        Language::currentLocale().set(QLocale("en_US"));
        // The key comes from a data column, so the build cannot check it and the runtime function
        // is needed.
        QCOMPARE(translateRuntimeKey(key), text);
    }

    // Compares each table with the English one, first by keys and then text by text. QVERIFY2
    // leaves the function at the first mismatch, so one run reports one problem.
    void everyTableHoldsTheSameKeysAndPlaceholders() {
        const LanguageTable& english = Messages::intlEnUs();
        QVERIFY(english.contains("systemLanguage"));
        QVERIFY(english.contains("ignore"));
        // Built in a lambda that is called at once, so the sorted list can be const. Sorting makes
        // the comparison independent of the order in which a table returns its keys.
        const QStringList englishKeys = [&] {
            QStringList keys = english.keys();
            keys.sort();
            return keys;
        }();
        for (const auto& [name, table] : allTables()) {
            QStringList keys = table.keys();
            keys.sort();
            // Has to come before the loop: value() gives an empty text for a key the table lacks,
            // which would be reported as a wrong text rather than a missing key.
            QVERIFY2(keys == englishKeys, name);
            for (const QString& key : englishKeys) {
                const QString where = QString("%1: %2").arg(name, key);
                // Arguments are filled in by position, so the counts must match. With one
                // placeholder too few an argument is lost; with one too many a raw %s reaches the
                // user.
                QVERIFY2(table.value(key).count("%s") == english.value(key).count("%s"),
                         qPrintable(where));
                // Reads as "if the English text has the product name, the translation has it too".
                // A translation may add the name where English does not.
                QVERIFY2(
                    !english.value(key).contains("Nuvro") || table.value(key).contains("Nuvro"),
                    qPrintable(where));
                // Trimmed first, so a text made up of blanks alone counts as missing.
                QVERIFY2(!table.value(key).trimmed().isEmpty(), qPrintable(where));
            }
        }
    }

    // Rows fixed by the product's copy deck, spacing included.
    void fixedTranslationsAreExact_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("zh homeConnected") << "zh_TW"
                                          << "homeConnected"
                                          << "隱私保護中";
        QTest::newRow("zh version") << "zh_TW"
                                    << "version"
                                    << "版本: %s";
        QTest::newRow("zh moreThanSpecified") << "zh_TW"
                                              << "moreThanSpecified"
                                              << "最多選擇%s張圖片";
        QTest::newRow("zh latestVersion") << "zh_TW"
                                          << "latestVersion"
                                          << "Nuvro已升級至最新版本";
        // The blank at the end belongs to the expected text; the comparison is exact and does not
        // trim.
        QTest::newRow("ja homeConnected, trailing blank") << "ja_JP"
                                                          << "homeConnected"
                                                          << "接続済み ";
        QTest::newRow("ja version, wide colon") << "ja_JP"
                                                << "version"
                                                << "バージョン：%s";
        QTest::newRow("ja moreThanSpecified") << "ja_JP"
                                              << "moreThanSpecified"
                                              << "最大 %s 枚の写真を選択してください";
        QTest::newRow("ja networkError") << "ja_JP"
                                         << "networkError"
                                         << "ネットワークエラー";
        QTest::newRow("es homeConnected") << "es_ES"
                                          << "homeConnected"
                                          << "Protección de la privacidad";
        QTest::newRow("es minutesAgo") << "es_ES"
                                       << "minutesAgo"
                                       << "hace %s minutos";
        QTest::newRow("es latestVersion") << "es_ES"
                                          << "latestVersion"
                                          << "Nuvro se ha actualizado a la última versión";
        QTest::newRow("ar cancel") << "ar_AE"
                                   << "cancel"
                                   << "يلغي";
        // Unlike the Chinese row, there is no blank between the colon and the placeholder, and the
        // wide Japanese colon is a different character again.
        QTest::newRow("ar version, no blank") << "ar_AE"
                                              << "version"
                                              << "الإصدار:%s";
        QTest::newRow("ar minutesAgo") << "ar_AE"
                                       << "minutesAgo"
                                       << "منذ %s دقيقة";
        QTest::newRow("ar latestVersion") << "ar_AE"
                                          << "latestVersion"
                                          << "Nuvro محدث بالفعل";
    }

    void fixedTranslationsAreExact() {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // Looks the text up by locale without touching the global one. Placeholders come back
        // unfilled, so the rows contain a literal %s.
        QCOMPARE(Messages::lookUp(QLocale(locale), key), text);
    }

    // Every table key of the catalogue leads to its table; other locales go by their language
    // code, and unknown languages get English.
    void localesFindTheirTable_data() {
        QTest::addColumn<QStringList>("locales");
        QTest::addColumn<QString>("text");
        // Korean is served by the Chinese table, and the simplified and traditional regions share
        // it; zh_SG shows that an unlisted region goes by its language.
        QTest::newRow("traditional chinese")
            << QStringList{"zh_CN", "zh_HK", "zh_MO", "zh_TW", "ko_KR", "zh_Hans_CN", "zh_SG"}
            << "點擊連接";
        QTest::newRow("japanese") << QStringList{"ja_JP"} << "接続";
        // Portuguese shares this table: pt_BR and pt_PT, and pt_AO by its language code.
        QTest::newRow("spanish") << QStringList{"es_ES", "es_AR", "es_MX", "es_BO", "es_CL",
                                                "es_PA", "es_VE", "es_CO", "es_PE", "es_CR",
                                                "es_DO", "es_EC", "es_SV", "es_GT", "es_HN",
                                                "es_NI", "es_PY", "es_PR", "es_UY", "pt_BR",
                                                "pt_PT", "es_US", "pt_AO"}
                                 << "Conectar";
        QTest::newRow("arabic") << QStringList{"ar_AE", "ar_SA", "ar_EG"} << "يتصل";
        // Hebrew gets English text although it is written from right to left: direction and table
        // are decided separately.
        QTest::newRow("english") << QStringList{"en_US", "en_GB", "de_DE",
                                                "fr_FR", "he_IL", "ru_RU"}
                                 << "CONNECT";
    }

    void localesFindTheirTable() {
        QFETCH(QStringList, locales);
        QFETCH(QString, text);
        for (const QString& locale : locales) {
            // The message names the locale, because one row covers many of them and the row name
            // would not tell which one failed.
            QVERIFY2(Messages::lookUp(QLocale(locale), "connect") == text, qPrintable(locale));
        }
    }

    // Arguments replace the placeholders from left to right. Too few leave %s visible, too many
    // are ignored, and neither is an error.
    void placeholdersFillInOrder_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << "loggedTime" << QStringList{"3 days"} << "Logged in 3 days ago";
        QTest::newRow("missing argument stays visible")
            << "loggedTime" << QStringList{} << "Logged in %s ago";
        QTest::newRow("surplus arguments ignored")
            << "version" << QStringList{"1.0.0", "x"} << "version: 1.0.0";
        // The text is filled in one pass. If the search started again at the beginning after each
        // argument, the inserted %s would be replaced by x and give "Logged in x ago".
        QTest::newRow("argument holding a placeholder is not refilled")
            << "loggedTime" << QStringList{"%s", "x"} << "Logged in %s ago";
        QTest::newRow("no placeholder") << "ok" << QStringList{"x"} << "Ok";
        // An unknown key becomes the text itself and is then filled like any other, so its %s
        // turns into x.
        QTest::newRow("missing key") << "noSuchMessage %s" << QStringList{"x"} << "noSuchMessage x";
    }

    void placeholdersFillInOrder() {
        QFETCH(QString, key);
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        // The expected texts are English, and under the C locale left by cleanup() the keys would
        // come back instead.
        Language::currentLocale().set(QLocale("en_US"));
        QCOMPARE(translateRuntimeKeyArgs(key, args), text);
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
