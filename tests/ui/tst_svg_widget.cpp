/*
 * Checks that the ready-made pictures in its table show the right asset at the right size and
 * tint, and that what a widget paints keeps up with later changes. A table of factories feeds one
 * test body, which first proves that the asset itself loads and only then questions the widget
 * built from it. The other tests work on pixels: the painted widget is held against toImage()
 * through the helpers in the unnamed namespace.
 */
#include "ui/components/svg_widget.h"

#include <QFile>
#include <QSvgRenderer>
#include <QTest>
#include <cmath>
#include <functional>

using Factory = std::function<SvgWidget*()>;
// Lets a Factory travel in a QVariant, which the test table's column and QFETCH need. The macro
// must stand at global scope, so the alias stays outside the unnamed namespace.
Q_DECLARE_METATYPE(Factory)

namespace {
// A default QColor is invalid. Rows that use it still compare it with tint(), but skip the pixel
// colour check.
const QColor noTint;

// Whether every drawn pixel of `image` has `tint`'s colour.
bool drawnIn(const QImage& image, const QColor& tint) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only fully opaque pixels are compared. The colour of a half-transparent edge pixel
            // can be off by rounding once alpha has been multiplied in and divided out again.
            if (pixel.alpha() == 255 && pixel.rgb() != tint.rgb()) {
                return false;
            }
        }
    }
    return true;
}

// The mean difference of two images' channels, 0 to 255; 255 when their sizes differ.
double difference(const QImage& first, const QImage& second) {
    // One common format without premultiplied alpha, so that equal channel values mean equal
    // colours in both images.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32);
    // The largest possible difference: a change of size counts as a change of look, and never
    // passes as a near match.
    if (a.size() != b.size()) {
        return 255;
    }
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    // Four channels a pixel: in a 2 by 2 image, one pixel that is off by 160 in one channel gives
    // 160 / (4 * 2 * 2) = 10.
    return total / (4.0 * a.width() * a.height());
}

// What the widget puts on screen.
QImage onScreen(SvgWidget& picture) {
    // grab() goes through the widget's own painting, so a stale kept drawing would show here. The
    // tests take toImage() as the reference for it.
    return picture.grab().toImage();
}

bool drawsSomething(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0) {
                return true;
            }
        }
    }
    return false;
}
}  // namespace

class TestSvgWidget : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data() {
        QTest::addColumn<Factory>("factory");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<qreal>("width");   // 0: follows the height
        QTest::addColumn<qreal>("height");  // 0: follows the width
        QTest::addColumn<QColor>("tint");

        // The parameter types do the converting: functions and lambdas become a Factory and whole
        // numbers a qreal. Each value streamed into a row must have exactly its column's type.
        auto row = [](const char* name, Factory f, const char* asset, qreal w, qreal h,
                      QColor tint) {
            QTest::newRow(name) << f << QString(asset) << w << h << tint;
        };
        row("commonEyeLine", SvgWidget::commonEyeLine, ":/svg/common_icon_eye_line.svg", 15, 0,
            QColor("#4D4D4D"));
        row("commonEyeOffLine", SvgWidget::commonEyeOffLine, ":/svg/common_icon_eye_off_line.svg",
            15, 0, QColor("#4D4D4D"));
        // Wrapped in a lambda because the function also takes a width, and a Factory passes no
        // arguments. This row pins the width used when none is given, 24; the next one passes 18.
        row(
            "commonRightArrow", [] { return SvgWidget::commonRightArrow(); },
            ":/svg/common_arrow_right.svg", 24, 0, noTint);
        row(
            "commonRightArrow given", [] { return SvgWidget::commonRightArrow(18); },
            ":/svg/common_arrow_right.svg", 18, 0, noTint);
        row("commonLogoW60", SvgWidget::commonLogoW60, ":/images/common_logo.png", 0, 60, noTint);
        row(
            "logoClipOval", [] { return SvgWidget::logoClipOval(36); }, ":/images/common_logo.png",
            36, 0, noTint);
        row(
            "iconImgError", [] { return SvgWidget::iconImgError(80); }, ":/svg/icon_img_error.svg",
            80, 0, noTint);
        row("signInNoAvailableBg", SvgWidget::signInNoAvailableBg,
            ":/svg/login_icon_no_available.svg", 155, 0, noTint);
        row("forgetPasswordBg", SvgWidget::forgetPasswordBg, ":/svg/forgot_password_bg.svg", 150, 0,
            noTint);
        row("settingUserIcon", SvgWidget::settingUserIcon, ":/svg/suerneme.svg", 22, 0, noTint);
        row("settingAboutIcon", SvgWidget::settingAboutIcon, ":/svg/setting_icon_about_new.svg", 22,
            0, QColor("#3D83E7"));
        row("settingFeedbackIcon", SvgWidget::settingFeedbackIcon,
            ":/svg/setting_icon_feedback_new.svg", 22, 0, QColor("#EDA151"));
        row("settingLanguagesIcon", SvgWidget::settingLanguagesIcon,
            ":/svg/setting_icon_languages_new.svg", 22, 0, QColor("#1AAD19"));
        row(
            "smartIcon", [] { return SvgWidget::smartIcon(20, 20); }, ":/svg/home_icon_smart_2.svg",
            20, 20, QColor("#4D4D4D"));
        row(
            "smartIcon tinted", [] { return SvgWidget::smartIcon(16, 16, QColor("#1AAD19")); },
            ":/svg/home_icon_smart_2.svg", 16, 16, QColor("#1AAD19"));
        row(
            "homeIconLogo", [] { return SvgWidget::homeIconLogo(40); }, ":/svg/home_icon_logo.svg",
            0, 40, noTint);
        row("homeConnectedBtn", SvgWidget::homeConnectedBtn, ":/svg/home_bg_connected.svg", 225, 0,
            noTint);
        row("homeUnConnectBtnBg", SvgWidget::homeUnConnectBtnBg, ":/svg/home_bg_unconnect.svg", 225,
            0, noTint);
        row("homeConnectBtnCenter", SvgWidget::homeConnectBtnCenter,
            ":/svg/home_bg_connect_center.svg", 124, 0, noTint);
        row("homeConnectPower", SvgWidget::homeConnectPower, ":/svg/home_bg_power.svg", 96, 0,
            noTint);
        row(
            "homeConnectPowerUnConnect", [] { return SvgWidget::homeConnectPowerUnConnect(100); },
            ":/svg/home_bg_power_unconnect.svg", 100, 0, noTint);
        row("homeRotate", SvgWidget::homeRotate, ":/svg/home_icon_rotate.svg", 160, 0, noTint);
        row("homeRotateUnConnect", SvgWidget::homeRotateUnConnect,
            ":/svg/home_icon_rotate_unconnect.svg", 160, 0, noTint);
    }

    void catalogue() {
        QFETCH(Factory, factory);
        QFETCH(QString, asset);
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(QColor, tint);

        // The asset is checked by itself first, so a file left out of the resources is reported by
        // its path and not as a fault of the widget.
        QVERIFY2(QFile::exists(asset), qPrintable(asset));
        if (asset.endsWith(".svg")) {
            QSvgRenderer renderer(asset);
            QVERIFY(renderer.isValid());
            QVERIFY(!renderer.viewBoxF().isEmpty());
        } else {
            QVERIFY(!QImage(asset).isNull());
        }

        // The factory hands over a bare pointer. The scoped pointer deletes the widget even when a
        // failed check returns early.
        QScopedPointer<SvgWidget> picture(factory());
        QCOMPARE(picture->asset(), asset);
        QVERIFY(picture->isValidPicture());
        // Only a side the row gives is compared. For commonLogoW60 that is the height, 60; its
        // width follows from the picture and is not pinned.
        if (width > 0) {
            QCOMPARE(picture->displaySize().width(), width);
        }
        if (height > 0) {
            QCOMPARE(picture->displaySize().height(), height);
        }
        QCOMPARE(picture->sizeHint(), picture->displaySize().toSize());

        const QImage drawn = picture->toImage();
        QCOMPARE(drawn.size(), picture->displaySize().toSize());
        // Comes before the colour check, because drawnIn() finds nothing wrong with an entirely
        // empty image.
        QVERIFY(drawsSomething(drawn));
        QCOMPARE(picture->tint(), tint);
        if (tint.isValid()) {
            QVERIFY(drawnIn(drawn, tint));
        }
    }

    void clippedLogoLeavesItsCornersEmpty() {
        QScopedPointer<SvgWidget> avatar(SvgWidget::logoClipOval(40));
        const QImage drawn = avatar->toImage();
        // In a circle 40 across, the pixel at (1, 1) lies about 26 from the centre, beyond the
        // radius of 20. The centre pixel shows that the clip has not removed everything.
        QCOMPARE(drawn.pixelColor(1, 1).alpha(), 0);
        QVERIFY(drawn.pixelColor(20, 20).alpha() > 0);
    }

    // A picture is drawn once and kept (also for other widgets showing it the same way): what
    // is on screen follows each change of its look or size.
    void theKeptDrawingFollowsTheLook_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("tint") << "tint";
        QTest::newRow("mirrored") << "mirrored";
        QTest::newRow("grown") << "grown";
        QTest::newRow("shrunk") << "shrunk";
        QTest::newRow("below its animation's peak") << "peak";
        QTest::newRow("another widget, another tint") << "another";
    }
    void theKeptDrawingFollowsTheLook() {
        QFETCH(QString, change);
        SvgWidget first(":/svg/common_arrow_right.svg", 40);
        // This first grab makes the widget draw before anything changes, so each later step meets
        // a drawing that already exists.
        QImage before = onScreen(first);
        QCOMPARE(difference(before, first.toImage()), 0.0);
        // Same asset and width as the first widget, which is already drawn; only the tint differs.
        // If drawings were shared without regard to tint, this one would come out in the first
        // one's colours.
        SvgWidget second(":/svg/common_arrow_right.svg", 40, 0, QColor("#1AAD19"));
        SvgWidget& changed = change == "another" ? second : first;
        if (change == "tint") {
            first.setTint(QColor("#1AAD19"));
        } else if (change == "mirrored") {
            first.setMirrored(true);
        } else if (change == "grown") {
            first.setDisplayWidth(56);
        } else if (change == "shrunk") {
            first.setDisplayWidth(56);
            // Paints at 56 before shrinking, so that a larger drawing exists when the width drops
            // to 32. Without this grab the width of 56 would never reach the screen.
            onScreen(first);
            first.setDisplayWidth(32);
        } else if (change == "peak") {
            // The peak of 48 lies above the width of 44, so the widget may scale a larger drawing
            // down. That is why this case gets the wider tolerance of 4 below.
            first.setPeakDisplayWidth(48);
            first.setDisplayWidth(44);
        }
        const QImage after = onScreen(changed);
        // Guards the comparison after it: without a visible change, agreement with toImage() would
        // say nothing about the kept drawing. A new size gives 255 here.
        QVERIFY(difference(after, before) > 1);
        // Scaled down from its peak's drawing, it may differ by the smoothing alone.
        QVERIFY2(difference(after, changed.toImage()) < (change == "peak" ? 4 : 0.01),
                 qPrintable(QString::number(difference(after, changed.toImage()))));
    }

    void missingPictureDrawsNothing() {
        // A path that names no resource must still give a usable widget, one that reports itself
        // invalid and yields an empty image.
        SvgWidget missing(":/svg/no_such_picture.svg", 24);
        QVERIFY(!missing.isValidPicture());
        QVERIFY(!drawsSomething(missing.toImage()));
    }
};

QTEST_MAIN(TestSvgWidget)
#include "tst_svg_widget.moc"
