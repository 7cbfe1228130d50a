/*
 * Drives the controls with simulated taps, keys, focus and direction changes, then checks both
 * what they do, through counters and states, and what they paint, by grabbing them into an image
 * and reading single pixels. Two tables run the same checks over many kinds of button: a Build
 * function receives the tap callback and returns the button, and OnPage shows it in an active
 * window on a known background. Gate holds an asynchronous action open until the test lets it end.
 * The locale is shared by all tests and one of them switches it, so init() puts English back
 * before each.
 */
#include "i18n/language.h"
#include "support/overlay_window.h"
#include "ui/components/app_bar_back.h"
#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/custom_inkwell.h"
#include "ui/components/decorations.h"
#include "ui/components/dialog_button.h"
#include "ui/components/icon_button.h"
#include "ui/components/info_dialog.h"
#include "ui/components/input_widget.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/shaking_text_widget.h"
#include "ui/components/svg_widget.h"
#include "ui/pages/languages/language_row.h"
#include "ui/pages/main/main_tab_button.h"
#include "ui/router/navigator.h"

#include <qcoro/qcorosignal.h>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {
QString accessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Runs the widget's own painting, so it also works for a widget that was never shown. The tests
// use widget positions as pixel positions, which holds at a device pixel ratio of 1.
QImage grab(QWidget* widget) {
    return widget->grab().toImage();
}

// The horizontal centre of what `image` draws, weighted by opacity.
qreal drawnCentreX(const QImage& image) {
    qreal sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = image.pixelColor(x, y).alpha();
            // The half takes the middle of the pixel: a single opaque pixel in column 3 gives a
            // centre of 3.5.
            sum += alpha * (x + 0.5);
            weight += alpha;
        }
    }
    // A fully transparent image has no weight; -1 avoids dividing by zero and lies outside any
    // image.
    return weight > 0 ? sum / weight : -1;
}

// A signal for a test's action to await: the action stays suspended until the test emits opened(),
// so the test decides exactly how long it runs.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// The contrast ratio of two opaque colours, as accessibility guidelines measure it.
qreal contrast(const QColor& a, const QColor& b) {
    // Each channel is first turned from its sRGB value into linear light, with a straight segment
    // near black. The weights add up to 1, so white gives 1 and black gives 0.
    auto luminance = [](const QColor& c) {
        auto channel = [](qreal v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A control on a background of its page, in a window that is being worked from the keyboard.
struct OnPage {
    // Owns the control once the layout has taken it in. Controls passed here must be created with
    // new and not deleted by the test.
    QWidget page;

    OnPage(QWidget* control, const QColor& background) {
        page.setAutoFillBackground(true);
        QPalette colour = page.palette();
        colour.setColor(QPalette::Window, background);
        page.setPalette(colour);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->addWidget(control);
        // The 20 covers the upper and lower margins of 10, so the control gets the height it asks
        // for.
        page.resize(300, control->sizeHint().height() + 20);
        page.show();
        // hasFocus() is true only in the active window, so the tests that set the focus depend on
        // this.
        page.activateWindow();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(&page);
    }
};

using Build = std::function<QAbstractButton*(std::function<void()> onTap)>;
}  // namespace

// A row stores the builder and not a finished control, so each run makes a fresh one with its own
// tap callback.
Q_DECLARE_METATYPE(Build)

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void init() { Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void mainButtonTapRule_data() {
        QTest::addColumn<QList<qint64>>("taps");
        QTest::addColumn<int>("runs");
        // The third tap is 1200 ms after the one that ran, but only 600 ms after the ignored
        // second tap, so it is ignored too.
        QTest::newRow("three taps 0.6 s apart") << QList<qint64>{10'000, 10'600, 11'200} << 1;
        // Exactly 1000 ms is enough; the next row shows that 999 ms is not.
        QTest::newRow("a second apart") << QList<qint64>{10'000, 11'000, 12'000} << 3;
        QTest::newRow("999 ms is too soon") << QList<qint64>{10'000, 10'999} << 1;
        // Each gap is measured from the previous tap, whether it ran or not. 10'000 runs; 10'900,
        // 11'800 and 12'700 each come 900 ms after the tap before and are ignored; 13'800 comes
        // 1100 ms after 12'700 and runs, which makes 2.
        QTest::newRow("an ignored tap restarts the second")
            << QList<qint64>{10'000, 10'900, 11'800, 12'700, 13'800} << 2;
    }

    void mainButtonTapRule() {
        QFETCH(QList<qint64>, taps);
        QFETCH(int, runs);
        int ran = 0;
        RoundedCornersButton button("Go", [&ran] { ++ran; });
        qint64 now = 0;
        // The button reads its time from this variable, so the gaps are exact to the millisecond
        // and the test does not have to wait.
        button.setClock([&now] { return now; });
        button.resize(200, 40);
        for (qint64 at : taps) {
            now = at;
            QTest::mouseClick(&button, Qt::LeftButton);
        }
        QCOMPARE(ran, runs);
    }

    void mainButtonTapEndsTyping() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* button = new RoundedCornersButton(
            "Save", [] {}, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // click() does not move the focus by itself as a mouse press could, so the field can lose
        // it only through what the button does on a tap.
        button->click();
        QVERIFY(!field->hasFocus());
    }

    void disabledMainButtonIsGreyAndIgnoresTaps() {
        int ran = 0;
        RoundedCornersButton button("Go", [&ran] { ++ran; });
        button.resize(200, 40);
        // The point is halfway down and near the left edge, away from the centred text and the
        // rounded corners, so it shows the plain fill colour.
        QCOMPARE(grab(&button).pixelColor(10, 20), AppColors::accent);
        // An empty function takes the action away, and a button without an action is disabled. The
        // button built below without one starts in that state but still tells its name.
        button.setOnPressed({});
        QVERIFY(!button.isEnabled());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(ran, 0);
        QCOMPARE(grab(&button).pixelColor(10, 20), AppColors::hint);

        RoundedCornersButton neverEnabled("Go");
        QVERIFY(!neverEnabled.isEnabled());
        QCOMPARE(accessibleName(&neverEnabled), QString("Go"));
    }

    void tapAreaIgnoresTapsWhileItsActionRuns() {
        Gate gate;
        int started = 0;
        // The counter goes up before the action suspends at the gate, so it counts starts and not
        // completed runs.
        CustomInkwell area(new QLabel("tap me"), [&]() -> QCoro::Task<void> {
            ++started;
            co_await qCoro(&gate, &Gate::opened);
        });
        area.resize(100, 40);
        QTest::mouseClick(&area, Qt::LeftButton);
        QVERIFY(area.isBusy());
        // This tap is dropped, not kept for later: once the gate opens the area is free again, and
        // only the next tap brings the count to 2.
        QTest::mouseClick(&area, Qt::LeftButton);
        QCOMPARE(started, 1);
        emit gate.opened();
        QCoreApplication::processEvents();  // the action ends
        QVERIFY(!area.isBusy());
        QTest::mouseClick(&area, Qt::LeftButton);
        QCOMPARE(started, 2);
    }

    void tapAreaGoneBeforeItsActionEnds() {
        Gate gate;
        auto* area = new CustomInkwell(
            nullptr, [&]() -> QCoro::Task<void> { co_await qCoro(&gate, &Gate::opened); });
        // Starts the action, which suspends at the gate. Deleting the area then leaves a coroutine
        // that is resumed only after its control has gone. There is nothing to compare here; the
        // test passes by getting to its end without a crash.
        area->click();
        delete area;
        emit gate.opened();  // must not touch the deleted area
        QCoreApplication::processEvents();
    }

    void inputClearButton_data() {
        QTest::addColumn<bool>("showClean");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        // The clear button needs both conditions, text in the field and showClean; each of the
        // other two rows lacks one of them.
        QTest::newRow("empty") << true << "" << false;
        QTest::newRow("with text") << true << "abc" << true;
        QTest::newRow("not asked for") << false << "abc" << false;
    }

    void inputClearButton() {
        QFETCH(bool, showClean);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QStringList changes;
        InputWidget input("Email", "you@example.com");
        input.setShowClean(showClean);
        input.setOnChanged([&changes](const QString& t) { changes << t; });
        input.setText(text);
        QCOMPARE(input.isClearButtonShown(), shown);
        if (shown) {
            // The clear button is taken as the first IconButton found, and inputEyeButton() takes
            // the eye as the last. Adding or reordering icon buttons inside InputWidget therefore
            // affects both tests.
            auto* clear = input.findChildren<IconButton*>().first();
            QCOMPARE(accessibleName(clear), QString("Clear"));
            QVERIFY(!clear->toolTip().isEmpty());
            QTest::mouseClick(clear, Qt::LeftButton);
            QCOMPARE(input.text(), QString());
            QVERIFY(!input.isClearButtonShown());
            // Clearing reports through the change callback like typing does, so whoever keeps a
            // copy of the text learns that it is now empty.
            QCOMPARE(changes.last(), QString());
        }
    }

    void inputEyeButton() {
        int eyeTaps = 0;
        InputWidget widget("Password");
        widget.setObscure(true);
        widget.setShowEyes(true);
        // The flip between hidden and plain text happens in this callback. The checks after the
        // tap thus cover both that the tap arrives here and that setObscure() changes the echo
        // mode and the picture.
        widget.setOnEyesTap([&] {
            ++eyeTaps;
            widget.setObscure(!widget.isObscure());
        });
        widget.setText("secret");
        QCOMPARE(widget.controller()->echoMode(), QLineEdit::Password);
        QCOMPARE(widget.eyeAsset(), QString(":/svg/common_icon_eye_off_line.svg"));
        QVERIFY(widget.controller()->inputMethodHints() & Qt::ImhNoPredictiveText);

        auto* eye = widget.findChildren<IconButton*>().last();
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(eyeTaps, 1);
        QCOMPARE(widget.controller()->echoMode(), QLineEdit::Normal);
        QCOMPARE(widget.eyeAsset(), QString(":/svg/common_icon_eye_line.svg"));
        QCOMPARE(accessibleName(widget.controller()), QString("Password"));
    }

    void inputWithoutEyesOrLabel() {
        InputWidget widget("Code", "six digits");
        widget.setShowLabel(false);
        // Children of a hidden widget all report isVisible() as false, so without this the checks
        // below would pass whatever the settings were.
        widget.show();
        for (auto* button : widget.findChildren<IconButton*>()) {
            QVERIFY(!button->isVisible());
        }
        QVERIFY(!widget.findChild<QLabel*>()->isVisible());
    }

    void rightArrowFollowsTheLanguage() {
        QScopedPointer<SvgWidget> arrow(SvgWidget::commonRightArrow());
        QVERIFY(!arrow->isMirrored());
        // The arrow's head holds more of the drawing than its tail, so the weighted centre lies on
        // the side of the tip. Mirroring must move it across the middle.
        const qreal centre = arrow->displaySize().width() / 2;
        QVERIFY(drawnCentreX(arrow->toImage()) > centre);  // the tip is on the right

        // The arrow made under English has to turn while it exists, and one created under Arabic
        // has to start out turned. Going on to Japanese checks that the first also turns back.
        Language::currentLocale().set(QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates));
        QVERIFY(arrow->isMirrored());
        QVERIFY(drawnCentreX(arrow->toImage()) < centre);
        QScopedPointer<SvgWidget> openedInArabic(SvgWidget::commonRightArrow(16));
        QVERIFY(openedInArabic->isMirrored());

        Language::currentLocale().set(QLocale(QLocale::Japanese, QLocale::Japan));
        QVERIFY(!arrow->isMirrored());
    }

    void backArrowGoesBackOrRunsItsAction() {
        QList<GetPage> routes;
        // Both routes build the same kind of page; the second is there so that the arrow has a
        // page to return to.
        for (const char* name : {"/main", "/next"}) {
            routes.append(
                {name, [] { return new PageLogic; },
                 [](PageLogic&) { return new MyScaffold(new QWidget, new MyAppbar("Title")); }});
        }
        Navigator navigator(routes);
        navigator.push("/main");
        navigator.push("/next");
        // Searched from the current page, so that this is the arrow of /next and not the one of
        // /main, which lies below it.
        auto* back = navigator.currentPage()->findChild<AppBarBack*>();
        QCOMPARE(accessibleName(back), QString("Back"));
        QVERIFY(!back->toolTip().isEmpty());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(navigator.currentRoute(), QString("/main"));

        // With an action of its own, the arrow runs that instead; this bar does not stand in a
        // navigator.
        int custom = 0;
        MyAppbar bar("Title", {}, [&custom] { ++custom; });
        QTest::mouseClick(bar.backButton(), Qt::LeftButton);
        QCOMPARE(custom, 1);
    }

    void backArrowTurnsRoundRightToLeft() {
        MyAppbar bar("Title");
        QVERIFY(!bar.backButton()->isMirrored());
        // Set on the bar and not on the button: Qt passes the direction down to children that have
        // none of their own. Unlike the right arrow, this one is turned here without changing the
        // language.
        bar.setLayoutDirection(Qt::RightToLeft);
        QVERIFY(bar.backButton()->isMirrored());
    }

    void baseContainerDefaultsAndSize() {
        auto* child = new QLabel("inside");
        BaseContainer panel(child);
        // Red behind the panel makes the margin and the cut corners stand out from the white panel
        // in the grabbed image.
        QPalette red = panel.palette();
        red.setColor(QPalette::Window, Qt::red);
        panel.setPalette(red);
        panel.setPanelWidth(200);
        panel.setPanelHeight(100);
        panel.show();
        // The set width and height are those of the white panel. A margin of 15 on each side is
        // added outside: 200 + 30 by 100 + 30. The child starts at 30, which is that margin plus
        // 15 of padding inside the panel.
        QCOMPARE(panel.size(), QSize(230, 130));
        QCOMPARE(panel.panelRect(), QRect(15, 15, 200, 100));
        QCOMPARE(child->geometry().topLeft(), QPoint(30, 30));
        const QImage image = grab(&panel);
        QCOMPARE(image.pixelColor(5, 65), QColor(Qt::red));      // margin
        QCOMPARE(image.pixelColor(100, 65), QColor(Qt::white));  // panel
        // The panel's rectangle begins at (15, 15), so this pixel lies inside it; red here shows
        // that the rounding cuts it away.
        QCOMPARE(image.pixelColor(16, 16), QColor(Qt::red));     // rounded corner
    }

    void bottomBorderIsOnlyALine() {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The line is 2 pixels thick and lies inside the rectangle: of rows 0 to 19 it fills 18
        // and 19. Row 17 must stay transparent, so nothing is filled above it.
        decorations::bottomBorderDecoration(Qt::red).paint(painter, QRectF(0, 0, 20, 20));
        painter.end();
        QCOMPARE(image.pixelColor(10, 19), QColor(Qt::red));
        QCOMPARE(image.pixelColor(10, 18), QColor(Qt::red));
        QCOMPARE(image.pixelColor(10, 17).alpha(), 0);
    }

    // Every kind of button activates on Space, Enter and Return (a held key activates once).
    void keysActivate_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("key");
        // Some controls take the tap callback in their constructor and others report through
        // clicked(), so each builder hides that difference. immediate() wraps the plain callback
        // for controls whose action may be a coroutine.
        const QList<std::pair<const char*, Build>> controls = {
            {"main button", [](auto tap) { return new RoundedCornersButton("Go", tap); }},
            {"tap area",
             [](auto tap) { return new CustomInkwell(new QLabel("Row"), immediate(tap)); }},
            {"dialog button",
             [](auto tap) {
                 return new DialogButton(Decoration(), Style::s16w400(Qt::white), immediate(tap));
             }},
            {"picture button",
             [](auto tap) {
                 auto* button = new IconButton("Clear", {SvgWidget::commonEyeLine()});
                 QObject::connect(button, &QAbstractButton::clicked, button, tap);
                 return button;
             }},
            {"back arrow", [](auto tap) { return new AppBarBack(tap); }},
            {"tab",
             [](auto tap) {
                 auto* tab = new MainTabButton(":/svg/tab_icon_home.svg");
                 QObject::connect(tab, &QAbstractButton::clicked, tab, tap);
                 return tab;
             }},
            {"row",
             [](auto tap) {
                 auto* row = new LanguageRow("English");
                 QObject::connect(row, &QAbstractButton::clicked, row, tap);
                 return row;
             }},
        };
        for (const auto& [name, build] : controls) {
            // Seven controls with three keys make 21 rows. The casts to int give the values the
            // type of the "key" column.
            for (int key : {int(Qt::Key_Space), int(Qt::Key_Enter), int(Qt::Key_Return)}) {
                QTest::addRow("%s, %s", name, qPrintable(QKeySequence(key).toString()))
                    << build << key;
            }
        }
    }

    void keysActivate() {
        QFETCH(Build, build);
        QFETCH(int, key);
        // Declared before the page, so it outlives the control, whose callback holds a reference
        // to it.
        int taps = 0;
        QAbstractButton* control = build([&taps] { ++taps; });
        OnPage page(control, Qt::white);
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        // Sends a press and a release. Both are needed, since a button may act on either:
        // QAbstractButton, for one, takes Space on the release.
        QTest::keyClick(control, Qt::Key(key));
        QCOMPARE(taps, 1);
        // The last argument marks the press as an automatic repeat, as sent while a key is held
        // down. The count must stay at 1.
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(control, &held);
        QCOMPARE(taps, 1);
    }

    // The focus ring: 2 pixels along the edge, in a colour that stands out 3:1 against the control
    // and against the page around it; shown only while the keyboard is in use.
    void focusRingIsClear_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QColor>("page");
        QTest::newRow("green main button on the page")
            << Build([](auto tap) { return new RoundedCornersButton("Go", tap); })
            << AppColors::pageBackground;
        QTest::newRow("white main button on white") << Build([](auto tap) {
            auto* button = new RoundedCornersButton("Go", tap);
            button->setColor(Qt::white);
            button->setTextColor(AppColors::text);
            return button;
        }) << QColor(Qt::white);
        // Only the button is returned; the test finds the card around it through parentWidget()
        // and shows that.
        QTest::newRow("cancel of a dialog") << Build([](auto) {
            auto* dialog = new ConfirmDialog(immediate({}), immediate({}), {});
            return dialog->leftButton();
        }) << QColor(Qt::white);
        QTest::newRow("confirm of a dialog") << Build([](auto) {
            auto* dialog = new ConfirmDialog(immediate({}), immediate({}), {});
            return dialog->rightButton();
        }) << QColor(Qt::white);
        QTest::newRow("ok of an information") << Build([](auto) {
            auto* dialog = new InfoDialog("", "content");
            return dialog->okButton();
        }) << QColor(Qt::white);
        QTest::newRow("tab") << Build([](auto) {
            auto* tab = new MainTabButton(":/svg/tab_icon_home.svg");
            tab->setLabel("Home");
            return tab;
        }) << QColor(Qt::white);
        QTest::newRow("row") << Build([](auto) { return new LanguageRow("English"); })
                             << AppColors::pageBackground;
        QTest::newRow("back arrow")
            << Build([](auto) { return new AppBarBack; }) << AppColors::pageBackground;
    }

    void focusRingIsClear() {
        QFETCH(Build, build);
        QFETCH(QColor, page);
        QAbstractButton* control = build([] {});
        // A button of a dialog card is looked at on its card.
        QWidget* shown = control->parentWidget() ? control->parentWidget() : control;
        // Comes after the parent has been looked up, because the layout makes the page the parent
        // of a control that had none.
        OnPage onPage(shown, page);
        // Read after the control has been laid out, since its width is final only then. The first
        // point lies on the upper edge, where the ring runs; the second, at row 4, is below the
        // ring's two rows and shows the control's own colour.
        const QPoint topMiddle(control->width() / 2, 0);
        const QPoint fill(control->width() / 2, 4);

        control->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(control->hasFocus());
        // Qt keeps this mark on the window to tell whether the focus was last moved by keyboard.
        // It is set by hand in both halves of the test, so the result does not depend on how the
        // focus really arrived.
        onPage.page.setAttribute(Qt::WA_KeyboardFocusChange, false);
        QImage image = grab(control);
        QVERIFY(image.pixelColor(topMiddle) != AppColors::focusRing);  // no ring after a click

        control->setFocus(Qt::TabFocusReason);
        onPage.page.setAttribute(Qt::WA_KeyboardFocusChange);
        image = grab(control);
        // Covers both pixels of the ring's thickness on two sides: y = 0 reads the upper row 0 and
        // the left column 1, y = 1 reads the upper row 1 and the left column 0.
        for (int y : {0, 1}) {
            QCOMPARE(image.pixelColor(topMiddle.x(), y), AppColors::focusRing);
            QCOMPARE(image.pixelColor(1 - y, image.height() / 2), AppColors::focusRing);
        }
        const QColor control_ = image.pixelColor(fill);
        // The ring touches two colours, the control inside and the page outside, and has to stand
        // out from each. On failure the message names the control's colour that was read.
        QVERIFY2(contrast(AppColors::focusRing, control_) >= 3, qPrintable(control_.name()));
        QVERIFY(contrast(AppColors::focusRing, page) >= 3);
    }

    // A text field shows the ring whenever it is typed in, the keyboard or a click alike.
    void inputFieldShowsTheRingWhileTypedIn() {
        auto* input = new InputWidget("Email");
        OnPage page(input, Qt::white);
        // The ring is looked for on the box around the line edit, not on the line edit itself.
        QWidget* box = input->controller()->parentWidget();
        // The field may have received the focus when the window became active, so it is taken away
        // to get the picture without a ring.
        input->controller()->clearFocus();
        QVERIFY(grab(box).pixelColor(box->width() / 2, 1) != AppColors::focusRing);
        input->controller()->setFocus(Qt::MouseFocusReason);
        // The expression is evaluated again on each try, so every attempt grabs a new image until
        // the ring has been painted.
        QTRY_COMPARE(grab(box).pixelColor(box->width() / 2, 1), AppColors::focusRing);
    }

    // The confirmation's outer lower corners are rounded in both directions: right to left the
    // cancel button stands on the right, rounded there.
    void dialogCornersFollowTheLayoutDirection_data() {
        QTest::addColumn<int>("direction");
        QTest::newRow("left to right") << int(Qt::LeftToRight);
        QTest::newRow("right to left") << int(Qt::RightToLeft);
    }

    void dialogCornersFollowTheLayoutDirection() {
        QFETCH(int, direction);
        ConfirmDialog dialog(immediate({}), immediate({}), {"Title", "Sure?", nullptr, {}, {}, {}});
        dialog.setLayoutDirection(Qt::LayoutDirection(direction));
        // The text wraps, so the height is asked for the chosen width; the last row of the image
        // is then the lower edge of the buttons.
        dialog.resize(320, dialog.heightForWidth(320));
        dialog.show();
        const QImage image = grab(&dialog);
        const int bottom = image.height() - 1;
        const bool rtl = direction == Qt::RightToLeft;
        // leftButton() is the cancel button in both directions; its name does not tell where it
        // stands. Its centre is in the right half only when the layout runs right to left.
        QCOMPARE(dialog.leftButton()->geometry().center().x() > dialog.width() / 2, rtl);
        // The green confirm button: rounded at the outer corner, square where it meets Cancel.
        const QColor outer = image.pixelColor(rtl ? 0 : image.width() - 1, bottom);
        // At a width of 320 this is column 162 left to right and 158 right to left, each time just
        // inside the confirm button beside the middle. The outer point is column 319 or 0.
        const QColor inner = image.pixelColor(dialog.width() / 2 + (rtl ? -2 : 2), bottom);
        QCOMPARE(inner, AppColors::accent);
        QVERIFY(outer != AppColors::accent);
    }

    void pulsingPictureStaysInItsBox() {
        ShakingTextWidget pulse;
        pulse.show();
        QVERIFY(pulse.isPulsing());
        // The widget keeps the largest size of the pulse, while the picture inside moves between
        // 96 and 116, so the layout around it does not shift.
        QCOMPARE(pulse.size(), QSize(116, 116));
        QVERIFY(pulse.picture()->displaySize().width() >= 96);
        QVERIFY(pulse.picture()->displaySize().width() <= 116);
        // Hiding must stop the pulse, so that no animation runs for a picture nobody sees.
        pulse.hide();
        QVERIFY(!pulse.isPulsing());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because Gate and TestControls are declared in this source and not in a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
