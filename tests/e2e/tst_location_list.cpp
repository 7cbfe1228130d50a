// The location list screen against the reference service: the service's locations with the
// user's favourites and the stored choice, favourites changed at the service, a choice applied
// (and handed back to the opener), and each kind of bad answer or stored value.
#include "app/locale_binding.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "engine/connect_utils.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "support/overlay_window.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/overlay_host.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/toast_overlay.h"
#include "ui/components/toast_utils.h"
#include "ui/pages/location_list/location_list_logic.h"
#include "ui/pages/location_list/location_list_model.h"
#include "ui/pages/location_list/location_list_page.h"
#include "ui/pages/location_list/location_list_view.h"
#include "ui/router/app_pages.h"
#include "ui/router/navigator.h"

#include <QAccessible>
#include <QLabel>
#include <QProcess>
#include <QTest>

namespace {

using Json = ReferenceService::Json;
using Section = LocationListModel::Section;

// Number of locations the reference service lists for this client. A change to the service's list
// has to be followed here, since both the first test and the rows of badInput() compare with it.
constexpr int kPcLocations = 55;
// The singular path changes one favourite, with POST to add and DELETE to remove; the plural path
// further down answers with the whole list.
const QString favouritePath = "/brimsel/api/clientUser/collection";
const QString locationsPath = "/brimsel/api/dropOffPoint/getV2";
const QString favouritesPath = "/brimsel/api/clientUser/collections";

// Fills only the three fields that identify a location and leaves the rest unset. The node may be
// empty when only the label matters, as in screenshots().
DropOffPointsResponseArray place(const QString& node, const QString& country, const QString& city) {
    DropOffPointsResponseArray location;
    location.ZNodeCode = node;
    location.country = country;
    location.city = city;
    return location;
}

// A fault rule of the service: `path` answers 200 with `body`.
QByteArray answer(const QString& path, const char* body) {
    // The body travels as a JSON string inside the rule, so it need not be JSON itself: "<html>"
    // is a valid argument. dump() does the escaping.
    return QByteArray::fromStdString(
        Json({{"path", path.toStdString()}, {"status", 200}, {"body", body}}).dump());
}

// Whether a panel of the view is still opening or closing (QAbstractItemView keeps its state
// protected).
struct ViewState : QTreeView {
    // Naming the protected member through the derived class is allowed, and the resulting pointer
    // belongs to QAbstractItemView, so it can be applied to any view without a cast. No ViewState
    // object is ever made.
    static bool animating(const QAbstractItemView& view) {
        return (view.*&ViewState::state)() == AnimatingState;
    }
};

// The route table with a bare bottom page and the location list.
QList<GetPage> routes() {
    // The bare page lies under the list, so closing the list has something to return to.
    QList<GetPage> table{{Navigator::kMainRoute, [] { return new PageLogic; },
                          [](PageLogic&) { return new QWidget; }}};
    for (const GetPage& page : AppPages::routes()) {
        // The entry is taken from the application's own table, so the tests open the page and
        // logic the program itself would open.
        if (page.name == QLatin1String(AppPages::locationList)) {
            table << page;
        }
    }
    return table;
}

}  // namespace

// The service starts once and serves all tests, while init() gives each test a reset service, a
// fresh sign-in, no stored choice and a new window. Tests then call open(), act through the mouse
// or keyboard, and read the result back as text through rows(). What the service was asked is
// checked in its request record, and what the opener receives arrives in closed_ and result_.
class TestLocationList : public QObject {
    Q_OBJECT

    TempInstall install_;
    ReferenceService service_;
    std::unique_ptr<OverlayWindow> window_;
    // Made anew by init() and handed to the window. cleanup() resets only the window and leaves
    // this pointer as it is, so it must not be used between cleanup() and the next init().
    Navigator* navigator_ = nullptr;
    // Set by the callback in open() when the screen closes; result_ then holds what it handed
    // back, and stays invalid when it closed without a result.
    bool closed_ = false;
    QVariant result_;

    // Null while another page is on top, which open() uses to tell that the screen did not appear.
    LocationListPage* page() { return qobject_cast<LocationListPage*>(navigator_->currentPage()); }
    LocationListLogic* logic() {
        return qobject_cast<LocationListLogic*>(navigator_->currentLogic());
    }
    // Needs the location list to be the current page, as page() is dereferenced unchecked.
    LocationListModel& model() { return *page()->model(); }

    // Opens the screen and waits for its first load to end.
    bool open() {
        // Cleared before navigating: choosingAndApplying() opens the screen twice, and the first
        // closing must not pass for the second.
        closed_ = false;
        result_ = QVariant();
        // The task ends only when the screen is closed, so it is not awaited here; the callback
        // records the outcome while the test goes on with the open screen.
        QCoro::connect(navigator_->toNamed(AppPages::locationList), this,
                       [this](const QVariant& value) {
                           closed_ = true;
                           result_ = value;
                       });
        if (!page()) {
            return false;
        }
        // Clicks are ignored while the panels open.
        return QTest::qWaitFor([this] {
            // Three things have to hold together: the panel of all locations is open, no panel is
            // moving any more, and the loading dialog is gone. A failed load meets them too, so
            // open() also succeeds in the rows of badInput() that end with no locations.
            LocationListView* view = page()->view();
            return view->isExpanded(model().sectionIndex(LocationListModel::allSection)) &&
                   !ViewState::animating(*view) && !window_->dialogs().isLoading();
        });
    }

    // The labels of a panel's rows, "*" after a favourite, "+" after the ticked one.
    QStringList rows(Section section) {
        // Turns a panel into text that can be compared in one go. "Germany, Frankfurt*+" is a
        // favourite that is also ticked, "Hong Kong" is neither; the star always comes before the
        // plus.
        QStringList labels;
        const QModelIndex parent = model().sectionIndex(section);
        for (int row = 0; row < model().rowCount(parent); ++row) {
            const QModelIndex cell = model().index(row, LocationListModel::locationColumn, parent);
            QString label = cell.data(Qt::DisplayRole).toString();
            // An unset flag counts as not a favourite.
            if (model().location(cell)->isFavorite.value_or(false)) {
                label += '*';
            }
            if (cell.data(Qt::CheckStateRole).toInt() == Qt::Checked) {
                label += '+';
            }
            labels << label;
        }
        return labels;
    }

    // Looks for the plain label, without the marks rows() adds: pass "United States, Los Angeles"
    // even while it is a favourite. The match is made on the location column and then moved to the
    // wanted one, because the heart has no such label. An unknown label gives an invalid index.
    QModelIndex cell(Section section, const QString& label, int column) {
        const QModelIndex parent = model().sectionIndex(section);
        for (int row = 0; row < model().rowCount(parent); ++row) {
            const QModelIndex index = model().index(row, LocationListModel::locationColumn, parent);
            if (index.data(Qt::DisplayRole).toString() == label) {
                return index.siblingAtColumn(column);
            }
        }
        return {};
    }

    // Clicks the middle of the cell's rectangle in the viewport, so the row has to be scrolled
    // into view. For rows further down the long list use activate().
    void click(const QModelIndex& index) {
        LocationListView* view = page()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Acts on a cell from the keyboard, wherever it is in the list.
    void activate(const QModelIndex& index) {
        // Making the cell current scrolls it into view, so position does not matter. What Space
        // does depends on the cell: it chooses a location, toggles a heart, or folds a panel when
        // given a section.
        LocationListView* view = page()->view();
        view->setFocus();
        view->setCurrentIndex(index);
        QTest::keyClick(view, Qt::Key_Space);
    }

    // Asks relative to the page, so the answer depends on whether the button itself is hidden and
    // not on whether the window is showing.
    bool applyShown() { return page()->applyButton()->isVisibleTo(page()); }

    // Empty when no toast is up, which lets badInput() compare with an empty message.
    QString toast() {
        QLabel* label = window_->toasts().toast();
        return label ? label->text() : QString();
    }

private slots:
    // The service has to run before its address can be read, and the address must be set before
    // init() signs in. Toasts are routed to the window so that toast() can read them, and the
    // language is fixed because the tests compare English labels.
    void initTestCase() {
        QVERIFY(service_.start());
        AppConfig::instance().environment.apiHost = service_.apiHost();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        ViewHooks::instance().showToast = [](const QString& text) { ToastUtils::show(text); };
        Language::currentLocale().set(QLocale("en_US"));
    }

    void init() {
        // Resetting the state and clearing the rules are separate steps, and both are needed: the
        // first undoes changed favourites and patches, the second removes faults that would
        // otherwise hit the next test's requests.
        QVERIFY(service_.reset());
        service_.clearRules();
        // Follows the reset, so the session belongs to the fresh state. An empty result means the
        // sign-in failed, and the test stops here.
        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-loc").isEmpty());
        // Without a stored choice the screen begins on Smart Mode; tests that need another start
        // store one before open().
        LocalStorage::remove(StorageKeys::selectedLocation);
        navigator_ = new Navigator(routes());
        navigator_->push(Navigator::kMainRoute);
        window_ = std::make_unique<OverlayWindow>(navigator_);
    }

    void cleanup() {
        // The window goes first, since that may queue objects for deferred deletion. Sending those
        // events by hand deletes them now, before the next test builds its own window.
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void listsTheServiceLocationsWithFavouritesAndTheStoredChoice() {
        // Stored before opening, because the screen takes its starting choice from storage.
        ConnectUtils::saveSelectedLocation(place("de-fra-01", "Germany", "Frankfurt"));
        QVERIFY(open());
        QCOMPARE(
            rows(LocationListModel::favoritesSection),
            QStringList({"Smart Mode", "Japan, Tokyo*", "Germany, Frankfurt*+", "Singapore*"}));
        const QStringList all = rows(LocationListModel::allSection);
        QCOMPARE(all.size(), kPcLocations);
        QCOMPARE(all.first(), "Japan, Tokyo*");
        QCOMPARE(all.last(), "South Korea, Seoul");
        QVERIFY(all.contains("Hong Kong"));
        // filter("+") keeps only ticked rows, so this also proves that no second location is
        // ticked.
        QCOMPARE(all.filter("+"), QStringList{"Germany, Frankfurt*+"});
        // The choice equals the stored one, so there is nothing to apply.
        QVERIFY(!applyShown());
        QVERIFY(
            page()->view()->isExpanded(model().sectionIndex(LocationListModel::favoritesSection)));
        QVERIFY(logMessages(install_.logRecords()).contains("showLoading"));

        // What a screen reader is told about a row and its heart.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page()->view());
        QVERIFY(list);
        QStringList names;
        bool frankfurtChecked = false;
        // Cells appear as direct children of the view, hearts included, so one flat loop collects
        // section titles, locations and heart actions alike. A heart is named after what pressing
        // it would do, which is why both "Add to" and "Remove from" occur.
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            names << child->text(QAccessible::Name);
            if (child->text(QAccessible::Name) == "Germany, Frankfurt") {
                frankfurtChecked = child->state().checked;
            }
        }
        QVERIFY(names.contains("My Favorite"));
        QVERIFY(names.contains("Smart Mode"));
        QVERIFY(names.contains("Remove from My Favorite"));
        QVERIFY(names.contains("Add to My Favorite"));
        QVERIFY(frankfurtChecked);
    }

    void favouriteFollowsTheServiceAnswer() {
        QVERIFY(open());
        // With the keyboard: to Los Angeles, over to its heart, Space.
        LocationListView* view = page()->view();
        view->setFocus();
        view->setCurrentIndex(cell(LocationListModel::allSection, "United States, Los Angeles",
                                   LocationListModel::locationColumn));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentIndex().column(), int(LocationListModel::favoriteColumn));
        // Marks a point in the service's request record, so that only requests made after it are
        // counted below.
        const qint64 since = service_.lastSeq();
        QTest::keyClick(view, Qt::Key_Space);
        // Waits for the mark, which needs the service's answer, so by the next line the request is
        // sure to be on record.
        QTRY_VERIFY(rows(LocationListModel::allSection).contains("United States, Los Angeles*"));
        const Json added = service_.requestsTo(favouritePath, since);
        QCOMPARE(added.size(), std::size_t(1));
        QCOMPARE(added[0]["method"], "POST");
        QCOMPARE(added[0]["body"], Json({{"znode_code", "us-lax-01"},
                                         {"area", "United States"},
                                         {"city", "Los Angeles"}}));
        QTRY_VERIFY(
            rows(LocationListModel::favoritesSection).contains("United States, Los Angeles*"));
        // The loading dialog has to be gone before the mouse is used on the list.
        QTRY_VERIFY(!window_->dialogs().isLoading());

        // With the mouse, on the heart of the favourites panel: removed again.
        click(cell(LocationListModel::favoritesSection, "United States, Los Angeles",
                   LocationListModel::favoriteColumn));
        QTRY_VERIFY(
            !rows(LocationListModel::favoritesSection).contains("United States, Los Angeles*"));
        // Removing a favourite takes away only the star; the location stays among all locations.
        QVERIFY(rows(LocationListModel::allSection).contains("United States, Los Angeles"));
        // The newest request since the mark: the POST came first, the DELETE last.
        QCOMPARE(service_.requestsTo(favouritePath, since).back()["method"], "DELETE");

        // The smart row's heart does nothing.
        const qint64 beforeSmart = service_.lastSeq();
        click(cell(LocationListModel::favoritesSection, "Smart Mode",
                   LocationListModel::favoriteColumn));
        // Leaves time for a request that should not come; checking at once would prove nothing.
        QTest::qWait(100);
        QCOMPARE(service_.requestsTo(favouritePath, beforeSmart).size(), std::size_t(0));
    }

    void refusedFavouriteKeepsTheMarkAndSaysWhy() {
        QVERIFY(open());
        // Limited to POST, so only the change is refused. The service's own message is what the
        // toast must show.
        QVERIFY(service_.addRule({{"method", "POST"},
                                  {"path", favouritePath.toStdString()},
                                  {"status", 503},
                                  {"code", "ERR_BUSY"},
                                  {"msg", "Favourites are resting"}}));
        activate(cell(LocationListModel::allSection, "France, Paris",
                      LocationListModel::favoriteColumn));
        QTRY_COMPARE(toast(), QStringLiteral("Favourites are resting"));
        QTRY_VERIFY(!window_->dialogs().isLoading());
        // The refusal has been shown by now; the pause lets a late change of the rows appear
        // before they are checked.
        QTest::qWait(200);
        // An exact match on the label without a star, so it fails if the mark was set in spite of
        // the refusal.
        QVERIFY(rows(LocationListModel::allSection).contains("France, Paris"));
        QVERIFY(!rows(LocationListModel::favoritesSection).join(',').contains("Paris"));
    }

    void choosingAndApplying() {
        QVERIFY(open());
        // Nothing is stored, so Smart Mode carries the tick.
        QVERIFY(rows(LocationListModel::favoritesSection).first() == "Smart Mode+");
        QVERIFY(!applyShown());
        activate(cell(LocationListModel::allSection, "France, Paris",
                      LocationListModel::locationColumn));
        // The button depends on the difference from the stored choice and not on whether something
        // was clicked: Paris differs from the stored smart choice and shows it, going back to
        // Smart Mode hides it again.
        QVERIFY(applyShown());
        QCOMPARE(rows(LocationListModel::allSection).filter("+"), QStringList{"France, Paris+"});
        activate(cell(LocationListModel::favoritesSection, "Smart Mode",
                      LocationListModel::locationColumn));
        QVERIFY(!applyShown());
        // Closing a panel changes nothing of the choice.
        activate(model().sectionIndex(LocationListModel::favoritesSection));
        QVERIFY(!logic()->state.isFavoriteExpanded());
        QVERIFY(logic()->isSelectedSmart());

        activate(cell(LocationListModel::allSection, "France, Paris",
                      LocationListModel::locationColumn));
        QTest::mouseClick(page()->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(closed_);
        QCOMPARE(result_, QVariant(true));
        // Applying updates two places, the stored value and the global state. Both are checked,
        // since one could change without the other.
        QCOMPARE(ConnectUtils::getSelectedLocation()->ZNodeCode,
                 std::optional<QString>("fr-par-01"));
        QCOMPARE(GlobalState::instance().selectedLocation()->city, std::optional<QString>("Paris"));

        // Back to smart, from the keyboard.
        QVERIFY(open());
        // The reopened screen reads the choice applied a moment ago, so Paris is ticked and Smart
        // Mode now counts as the change.
        QCOMPARE(rows(LocationListModel::allSection).filter("+"), QStringList{"France, Paris+"});
        LocationListView* view = page()->view();
        view->setFocus();
        view->setCurrentIndex(cell(LocationListModel::favoritesSection, "Smart Mode",
                                   LocationListModel::locationColumn));
        // Return chooses just as Space does in activate().
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(applyShown());
        QTest::mouseClick(page()->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(closed_);
        QCOMPARE(result_, QVariant(true));
        // Applied Smart Mode is stored as the text "null", which differs from a key that was never
        // written and reads back as an empty string.
        QCOMPARE(LocalStorage::getString(StorageKeys::selectedLocation), QStringLiteral("null"));
        QVERIFY(!GlobalState::instance().selectedLocation());
    }

    void leavingWithoutApplyStoresNothing() {
        QVERIFY(open());
        activate(cell(LocationListModel::allSection, "France, Paris",
                      LocationListModel::locationColumn));
        navigator_->back();
        QTRY_VERIFY(closed_);
        // Going back hands the opener an invalid value, where applying hands it true; the opener
        // can tell the two apart.
        QVERIFY(!result_.isValid());
        QCOMPARE(LocalStorage::getString(StorageKeys::selectedLocation), QString());
    }

    void badInput_data() {
        QTest::addColumn<QByteArray>("rule");   // a fault rule, or empty
        QTest::addColumn<QByteArray>("patch");  // a patch of the service's state, or empty
        QTest::addColumn<QString>("stored");    // the stored choice, or null
        QTest::addColumn<QString>("message");   // the toast, or empty
        QTest::addColumn<int>("all");
        QTest::addColumn<QStringList>("favourites");
        QTest::addColumn<bool>("applyShown");
        // What the favourites panel shows when its data is intact and nothing valid is stored:
        // Smart Mode ticked, then the account's three favourites.
        const QStringList usual{"Smart Mode+", "Japan, Tokyo*", "Germany, Frankfurt*",
                                "Singapore*"};
        // In the rows where the location request fails, both lists lose their locations but the
        // Smart Mode row remains and stays ticked, so the user still has a choice.
        QTest::newRow("location answer that cannot be deciphered")
            << answer(locationsPath, R"({"code":"success","data":{"ciphertext":"bm9pc2U="}})")
            << QByteArray() << QString() << "Get data is empty" << 0 << QStringList{"Smart Mode+"}
            << false;
        // "unreadable" is not a text to compare: the test takes it to mean that some toast must be
        // up, whatever its wording.
        QTest::newRow("location answer that is not JSON")
            << answer(locationsPath, "<html>") << QByteArray() << QString() << "unreadable" << 0
            << QStringList{"Smart Mode+"} << false;
        QTest::newRow("location request refused")
            << QByteArray(Json({{"path", locationsPath.toStdString()},
                                {"status", 500},
                                {"code", "ERR_DOWN"},
                                {"msg", "Locations are resting"}})
                              .dump()
                              .c_str())
            << QByteArray() << QString() << "Locations are resting" << 0
            << QStringList{"Smart Mode+"} << false;
        // A failure of the favourites request alone is not shown: no toast appears, and the
        // locations and the usual favourites are all there. The same holds for the answer of the
        // wrong shape below.
        QTest::newRow("favourites lost in transport")
            << QByteArray(
                   Json({{"path", favouritesPath.toStdString()}, {"drop", true}}).dump().c_str())
            << QByteArray() << QString() << QString() << kPcLocations << usual << false;
        QTest::newRow("favourites of the wrong shape")
            << answer(favouritesPath, R"({"code":"success","data":{"znode_code":"jp-tyo-01"}})")
            << QByteArray() << QString() << QString() << kPcLocations << usual << false;
        // The patch replaces the account's favourites with two entries, one of which names a node
        // the service does not list. That one is dropped without a message, leaving only Tokyo
        // after Smart Mode.
        QTest::newRow("a favourite whose location is gone")
            << QByteArray()
            << QByteArray(R"({"favorites":{"6c1f5f0e-2a47-4b0e-9f43-0c1d5b7a9e01":[)"
                          R"({"znode_code":"xx-gone-01","area":"Atlantis","city":"Poseidonia"},)"
                          R"({"znode_code":"jp-tyo-01","area":"Japan","city":"Tokyo"}]}})")
            << QString() << QString() << kPcLocations << QStringList{"Smart Mode+", "Japan, Tokyo*"}
            << false;
        // A cut-off JSON array. It is treated as no choice at all, so Smart Mode is ticked and
        // there is nothing to apply.
        QTest::newRow("stored choice that is not a location")
            << QByteArray() << QByteArray() << "[\"Tokyo\"" << QString() << kPcLocations << usual
            << false;
        // Well-formed, but its node is not in the list. Smart Mode is ticked while the stored
        // value still names a location, so the two differ and the apply button shows from the
        // start.
        QTest::newRow("stored choice no longer listed")
            << QByteArray() << QByteArray()
            << R"({"ZNodeCode":"xx-gone-01","country":"Atlantis","city":"Poseidonia"})" << QString()
            << kPcLocations << usual << true;
    }
    void badInput() {
        QFETCH(QByteArray, rule);
        QFETCH(QByteArray, patch);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(int, all);
        QFETCH(QStringList, favourites);
        QFETCH(bool, applyShown);
        // Faults, patches and the stored choice all have to be in place before open(), which makes
        // the requests and reads the storage.
        if (!rule.isEmpty()) {
            QVERIFY(service_.addRule(Json::parse(rule.toStdString())));
        }
        if (!patch.isEmpty()) {
            QVERIFY(service_.patchState(Json::parse(patch.toStdString())));
        }
        // A null string leaves the key absent, as init() left it; only a non-null one is written.
        if (!stored.isNull()) {
            LocalStorage::setString(StorageKeys::selectedLocation, stored);
        }
        QVERIFY(open());
        QCOMPARE(rows(LocationListModel::allSection).size(), all);
        QCOMPARE(rows(LocationListModel::favoritesSection), favourites);
        // The fetched local hides the member function of the same name, hence this->.
        QCOMPARE(this->applyShown(), applyShown);
        if (message == "unreadable") {
            QVERIFY(!toast().isEmpty());
        } else {
            QCOMPARE(toast(), message);
        }
        QVERIFY(!window_->dialogs().isLoading());
        // The stored value stays as it was.
        QCOMPARE(LocalStorage::getString(StorageKeys::selectedLocation),
                 stored.isNull() ? QString() : stored);
    }

    // README's pictures of the screen in English and Arabic, taken only when
    // NUVRO_SCREENSHOT_DIR names a folder and the test runs on a display (Xvfb).
    void screenshots() {
        const QString folder = qEnvironmentVariable("NUVRO_SCREENSHOT_DIR");
        if (folder.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("pictures are taken with NUVRO_SCREENSHOT_DIR set, on an X display");
        }
        LocaleBinding binding;
        for (const auto& [locale, file] : {std::pair{"en_US", "location_list_en.png"},
                                           std::pair{"ar_AE", "location_list_ar.png"}}) {
            Language::currentLocale().set(QLocale(QString::fromLatin1(locale)));
            // Frankfurt is stored and Tokyo clicked below, so the choice differs from the stored
            // one and the picture includes the apply button.
            ConnectUtils::saveSelectedLocation(place("de-fra-01", "Germany", "Frankfurt"));
            QVERIFY(open());
            // The label is built by the model itself, because cell() compares displayed text and
            // that may differ between the two languages.
            click(cell(LocationListModel::favoritesSection,
                       LocationListModel::label(place("", "Japan", "Tokyo")),
                       LocationListModel::locationColumn));
            // The flags arrive from the download host.
            QTest::qWait(1500);
            const QString path = folder + '/' + QString::fromLatin1(file);
            // Runs ImageMagick's import on the window's X id, which is why an X display is
            // required. Any exit code but 0 fails the test.
            QCOMPARE(QProcess::execute("import",
                                       {"-window", QString::number(window_->host().winId()), path}),
                     0);
            // Closes the screen before the next language, so each picture starts from a newly
            // opened page.
            navigator_->back();
            QTRY_VERIFY(closed_);
        }
        // Back to the language set in initTestCase(), which runs only once and so would not
        // restore it.
        Language::currentLocale().set(QLocale("en_US"));
    }
};

QTEST_MAIN(TestLocationList)
#include "tst_location_list.moc"
