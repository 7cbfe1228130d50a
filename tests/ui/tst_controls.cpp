#include "i18n/language.h"
#include "support/overlay_window.h"
#include "ui/components/app_bar_back.h"
#include "ui/components/app_colors.h"
#include "ui/components/base_container.h"
#include "ui/components/custom_inkwell.h"
#include "ui/components/decorations.h"
#include "ui/components/input_widget.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/shaking_text_widget.h"
#include "ui/components/svg_widget.h"
#include "ui/router/navigator.h"

#include <qcoro/qcorosignal.h>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString accessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

QImage grab(QWidget* widget) {
    return widget->grab().toImage();
}

// The horizontal centre of what `image` draws, weighted by opacity.
qreal drawnCentreX(const QImage& image) {
    qreal sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = image.pixelColor(x, y).alpha();
            sum += alpha * (x + 0.5);
            weight += alpha;
        }
    }
    return weight > 0 ? sum / weight : -1;
}

class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};
}  // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void init() { Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void mainButtonTapRule_data() {
        QTest::addColumn<QList<qint64>>("taps");
        QTest::addColumn<int>("runs");
        QTest::newRow("three taps 0.6 s apart") << QList<qint64>{10'000, 10'600, 11'200} << 1;
        QTest::newRow("a second apart") << QList<qint64>{10'000, 11'000, 12'000} << 3;
        QTest::newRow("999 ms is too soon") << QList<qint64>{10'000, 10'999} << 1;
        QTest::newRow("an ignored tap restarts the second")
            << QList<qint64>{10'000, 10'900, 11'800, 12'700, 13'800} << 2;
    }

    void mainButtonTapRule() {
        QFETCH(QList<qint64>, taps);
        QFETCH(int, runs);
        int ran = 0;
        RoundedCornersButton button("Go", [&ran] { ++ran; });
        qint64 now = 0;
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
        button->click();
        QVERIFY(!field->hasFocus());
    }

    void disabledMainButtonIsGreyAndIgnoresTaps() {
        int ran = 0;
        RoundedCornersButton button("Go", [&ran] { ++ran; });
        button.resize(200, 40);
        QCOMPARE(grab(&button).pixelColor(10, 20), AppColors::accent);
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
        CustomInkwell area(new QLabel("tap me"), [&]() -> QCoro::Task<void> {
            ++started;
            co_await qCoro(&gate, &Gate::opened);
        });
        area.resize(100, 40);
        QTest::mouseClick(&area, Qt::LeftButton);
        QVERIFY(area.isBusy());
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
        area->click();
        delete area;
        emit gate.opened();  // must not touch the deleted area
        QCoreApplication::processEvents();
    }

    void inputClearButton_data() {
        QTest::addColumn<bool>("showClean");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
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
            auto* clear = input.findChildren<QToolButton*>().first();
            QCOMPARE(accessibleName(clear), QString("Clear"));
            QVERIFY(!clear->toolTip().isEmpty());
            QTest::mouseClick(clear, Qt::LeftButton);
            QCOMPARE(input.text(), QString());
            QVERIFY(!input.isClearButtonShown());
            QCOMPARE(changes.last(), QString());
        }
    }

    void inputEyeButton() {
        int eyeTaps = 0;
        InputWidget widget("Password");
        widget.setObscure(true);
        widget.setShowEyes(true);
        widget.setOnEyesTap([&] {
            ++eyeTaps;
            widget.setObscure(!widget.isObscure());
        });
        widget.setText("secret");
        QCOMPARE(widget.controller()->echoMode(), QLineEdit::Password);
        QCOMPARE(widget.eyeAsset(), QString(":/svg/common_icon_eye_off_line.svg"));
        QVERIFY(widget.controller()->inputMethodHints() & Qt::ImhNoPredictiveText);

        auto* eye = widget.findChildren<QToolButton*>().last();
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(eyeTaps, 1);
        QCOMPARE(widget.controller()->echoMode(), QLineEdit::Normal);
        QCOMPARE(widget.eyeAsset(), QString(":/svg/common_icon_eye_line.svg"));
        QCOMPARE(accessibleName(widget.controller()), QString("Password"));
    }

    void inputWithoutEyesOrLabel() {
        InputWidget widget("Code", "six digits");
        widget.setShowLabel(false);
        widget.show();
        for (auto* button : widget.findChildren<QToolButton*>()) {
            QVERIFY(!button->isVisible());
        }
        QVERIFY(!widget.findChild<QLabel*>()->isVisible());
    }

    void rightArrowFollowsTheLanguage() {
        QScopedPointer<SvgWidget> arrow(SvgWidget::commonRightArrow());
        QVERIFY(!arrow->isMirrored());
        const qreal centre = arrow->displaySize().width() / 2;
        QVERIFY(drawnCentreX(arrow->toImage()) > centre);  // the tip is on the right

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
        for (const char* name : {"/main", "/next"}) {
            routes.append(
                {name, [] { return new PageLogic; },
                 [](PageLogic&) { return new MyScaffold(new QWidget, new MyAppbar("Title")); }});
        }
        Navigator navigator(routes);
        navigator.push("/main");
        navigator.push("/next");
        auto* back = navigator.currentPage()->findChild<AppBarBack*>();
        QCOMPARE(accessibleName(back), QString("Back"));
        QVERIFY(!back->toolTip().isEmpty());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(navigator.currentRoute(), QString("/main"));

        int custom = 0;
        MyAppbar bar("Title", {}, [&custom] { ++custom; });
        QTest::mouseClick(bar.backButton(), Qt::LeftButton);
        QCOMPARE(custom, 1);
    }

    void backArrowTurnsRoundRightToLeft() {
        MyAppbar bar("Title");
        QVERIFY(!bar.backButton()->isMirrored());
        bar.setLayoutDirection(Qt::RightToLeft);
        QVERIFY(bar.backButton()->isMirrored());
    }

    void baseContainerDefaultsAndSize() {
        auto* child = new QLabel("inside");
        BaseContainer panel(child);
        QPalette red = panel.palette();
        red.setColor(QPalette::Window, Qt::red);
        panel.setPalette(red);
        panel.setPanelWidth(200);
        panel.setPanelHeight(100);
        panel.show();
        QCOMPARE(panel.size(), QSize(230, 130));
        QCOMPARE(panel.panelRect(), QRect(15, 15, 200, 100));
        QCOMPARE(child->geometry().topLeft(), QPoint(30, 30));
        const QImage image = grab(&panel);
        QCOMPARE(image.pixelColor(5, 65), QColor(Qt::red));      // margin
        QCOMPARE(image.pixelColor(100, 65), QColor(Qt::white));  // panel
        QCOMPARE(image.pixelColor(16, 16), QColor(Qt::red));     // rounded corner
    }

    void bottomBorderIsOnlyALine() {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        decorations::bottomBorderDecoration(Qt::red).paint(painter, QRectF(0, 0, 20, 20));
        painter.end();
        QCOMPARE(image.pixelColor(10, 19), QColor(Qt::red));
        QCOMPARE(image.pixelColor(10, 18), QColor(Qt::red));
        QCOMPARE(image.pixelColor(10, 17).alpha(), 0);
    }

    void pulsingPictureStaysInItsBox() {
        ShakingTextWidget pulse;
        pulse.show();
        QVERIFY(pulse.isPulsing());
        QCOMPARE(pulse.size(), QSize(116, 116));
        QVERIFY(pulse.picture()->displaySize().width() >= 96);
        QVERIFY(pulse.picture()->displaySize().width() <= 116);
        pulse.hide();
        QVERIFY(!pulse.isPulsing());
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
