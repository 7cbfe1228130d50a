/*
 * Checks the choice of a language at two levels: LanguagesLogic on its own, and the whole
 * LanguagesPage inside a Navigator, driven by mouse and keyboard. A pick goes into LocalStorage
 * and into Language::currentLocale(), and the tests read back both of these along with the marks
 * and texts on the screen. The current locale is shared by the whole process, so init() sets it to
 * English before each test, next to a new install and storage. A test that starts from a stored
 * language has to store it before it calls onInit() or opens the screen.
 */
#include "app/locale_binding.h"
#include "base/local_storage.h"
#include "i18n/language.h"
#include "support/temp_install.h"
#include "ui/components/app_bar_back.h"
#include "ui/components/my_appbar.h"
#include "ui/components/select_mark.h"
#include "ui/pages/languages/language_row.h"
#include "ui/pages/languages/languages_logic.h"
#include "ui/pages/languages/languages_page.h"
#include "ui/router/app_pages.h"
#include "ui/router/navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {

constexpr int kNoRow = -1;

// The index of the marked entry, or kNoRow.
int selectedIndex(const LanguagesLogic& logic) {
    // The search goes on after the first hit so that a second mark is noticed: marks on 1 and 4
    // set found to 1 and then return -2, a value that no row expects.
    int found = kNoRow;
    for (int i = 0; i < logic.languages().size(); ++i) {
        if (logic.isSelected(logic.languages()[i])) {
            if (found != kNoRow) {
                return -2;  // two marks are never right
            }
            found = i;
        }
    }
    return found;
}

// The Languages screen as the application opens it: over the main page, in a shown window.
struct OpenedScreen {
    Navigator navigator{AppPages::routes()};
    // Points into the navigator, so it is valid only as long as this struct lives. It stays null
    // if the top page is of another type, which is why the tests verify it first.
    LanguagesPage* page = nullptr;

    OpenedScreen() {
        navigator.resize(375, 667);
        navigator.show();
        navigator.push(QString::fromLatin1(AppPages::main));
        navigator.push(QString::fromLatin1(AppPages::languages));
        page = qobject_cast<LanguagesPage*>(navigator.currentPage());
        // The keyboard test reads QApplication::focusWidget(), which is null while no window of
        // the application is active.
        navigator.activateWindow();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(&navigator);
    }
};

// A row counts as marked only if its checked state and its visible mark agree. If row 5 were
// checked without its mark, entry 5 would be false and the comparison would fail.
QList<bool> marks(const LanguagesPage& page) {
    QList<bool> result;
    for (const LanguageRow* row : page.rows()) {
        result << (row->isChecked() && row->mark()->isSelected());
    }
    return result;
}

}  // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    std::unique_ptr<TempInstall> install_;

private slots:
    void init() {
        install_ = std::make_unique<TempInstall>();
        LocalStorage::init();
        Language::currentLocale().set(QLocale("en_US"));
    }

    void cleanup() { install_.reset(); }

    void entriesInScreenOrder() {
        LanguagesLogic logic;
        logic.onInit();
        QStringList names, stored;
        for (const Language& language : logic.languages()) {
            names << language.name;
            stored << language.storedValue();
        }
        // "System language" is a translated text and relies on the English locale set in init();
        // the other entries are expected under their own names.
        QCOMPARE(names, QStringList({"System language", "English", "繁體中文", "日本語", "Español",
                                     "عربي"}));
        QCOMPARE(stored, QStringList({"", "en_US", "zh_TW", "ja_JP", "es_ES", "ar_AE"}));
    }

    void storedChoiceIsMarked_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("row");
        QTest::newRow("nothing stored") << QString() << 0;
        QTest::newRow("english") << "en_US" << 1;
        QTest::newRow("traditional chinese") << "zh_TW" << 2;
        QTest::newRow("japanese") << "ja_JP" << 3;
        QTest::newRow("spanish") << "es_ES" << 4;
        QTest::newRow("arabic") << "ar_AE" << 5;
        // A valid locale code that is not in the list leaves every row unmarked, and does not fall
        // back to the system entry.
        QTest::newRow("korean, never offered") << "ko_KR" << kNoRow;
        // The whole code has to match: by language alone, es_MX would wrongly mark row 4, which is
        // es_ES.
        QTest::newRow("spanish of mexico") << "es_MX" << kNoRow;
    }

    void storedChoiceIsMarked() {
        QFETCH(QString, stored);
        QFETCH(int, row);
        // A null string stands for a key that was never written, so nothing is stored for that
        // row.
        if (!stored.isNull()) {
            LocalStorage::setString(StorageKeys::language, stored);
        }
        LanguagesLogic logic;
        logic.onInit();
        QCOMPARE(selectedIndex(logic), row);
    }

    void pickingStoresAndSwitchesAtOnce() {
        LanguagesLogic logic;
        logic.onInit();
        logic.onLanguageChanged(logic.languages()[5]);
        QCOMPARE(LocalStorage::getString(StorageKeys::language), QString("ar_AE"));
        QCOMPARE(Language::currentLocale().value(), QLocale("ar_AE"));
        QCOMPARE(selectedIndex(logic), 5);

        logic.onLanguageChanged(logic.languages()[0]);
        QCOMPARE(LocalStorage::getString(StorageKeys::language), QString(""));
        const QLocale system = QLocale::system();
        // A system that reports the C locale names no real language, and en_US is expected in its
        // place. A system set to de_DE would give de_DE.
        QCOMPARE(Language::currentLocale().value(),
                 system.language() == QLocale::C ? QLocale("en_US") : system);
        QCOMPARE(selectedIndex(logic), 0);
    }

    // A keyboard user goes down the screen with Tab, round to the top again, and picks a language
    // with Enter, Return or Space.
    void keyboardWalksAndPicks() {
        OpenedScreen screen;
        LanguagesPage* page = screen.page;
        QVERIFY(page);
        // A known starting point for the walk; the order recorded below depends on it.
        page->appBar()->backButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page->appBar()->backButton()->hasFocus());

        QStringList order;
        // Eight steps are the back button, the six languages and the back button once more, which
        // proves that Tab wraps round. Each name is noted before Tab moves the focus on.
        for (int i = 0; i < 8; ++i) {
            QWidget* focus = QApplication::focusWidget();
            order << QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(order, QStringList({"Back", "System language", "English", "繁體中文", "日本語",
                                     "Español", "عربي", "Back"}));

        const QList<std::pair<int, Qt::Key>> picks = {
            {4, Qt::Key_Return}, {3, Qt::Key_Enter}, {1, Qt::Key_Space}};
        // Each pick must also clear the one before: after row 3, only entry 3 may be true although
        // row 4 was marked just before. The last pick is row 1, hence en_US in storage at the end.
        for (const auto& [row, key] : picks) {
            page->rows()[row]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(page->rows()[row], key);
            QList<bool> expected(6, false);
            expected[row] = true;
            QCOMPARE(marks(*page), expected);
        }
        QCOMPARE(LocalStorage::getString(StorageKeys::language), QString("en_US"));
    }

    // The screen as the application opens it: a tap changes every text and the direction at once.
    void tappingARowSwitchesTheWholeScreen() {
        // Korean is not offered, so no row is marked, and the title is expected in Chinese. As
        // init() left the locale at English, that title also shows that Language::init() took up
        // the stored value.
        LocalStorage::setString(StorageKeys::language, "ko_KR");
        Language::init();
        // Declared before the screen, so it is destroyed after it and is there for every tap.
        LocaleBinding binding;
        OpenedScreen screen;
        LanguagesPage* page = screen.page;
        QVERIFY(page);
        QCOMPARE(page->appBar()->title(), QString("語言"));
        QCOMPARE(marks(*page), QList<bool>(6, false));

        QTest::mouseClick(page->rows()[5], Qt::LeftButton);
        QCOMPARE(page->appBar()->title(), QString("اللغة"));
        // The system entry is the one whose name is translated, so both its text and its
        // accessible name must change with the language.
        QCOMPARE(page->rows()[0]->name(), QString("لغة النظام"));
        QCOMPARE(page->rows()[0]->accessibleName(), QString("لغة النظام"));
        QCOMPARE(marks(*page), QList<bool>({false, false, false, false, false, true}));
        QCOMPARE(page->layoutDirection(), Qt::RightToLeft);
        // The mark stands at the end of the line, which is now the left.
        QTRY_VERIFY(page->rows()[5]->mark()->geometry().center().x() <
                    page->rows()[5]->width() / 2);

        // Tapping the chosen row again keeps it chosen.
        QTest::mouseClick(page->rows()[5], Qt::LeftButton);
        QCOMPARE(marks(*page), QList<bool>({false, false, false, false, false, true}));

        // Going on from Arabic to Japanese checks that the direction also turns back to
        // left-to-right.
        QTest::mouseClick(page->rows()[3], Qt::LeftButton);
        QCOMPARE(page->appBar()->title(), QString("言語"));
        QCOMPARE(page->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(LocalStorage::getString(StorageKeys::language), QString("ja_JP"));
    }
};

// Supplies main(), with the application object that the widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
