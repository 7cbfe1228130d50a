// The round flag of a location: fetched once per address, drawn clipped to a circle, and the
// fallback picture for everything that is not a usable flag.
#include "config/app_config.h"
#include "support/local_http_server.h"
#include "support/temp_install.h"
#include "ui/components/location_icon.h"
#include "ui/components/network_picture_cache.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor flagRed(0xBC, 0x00, 0x2D);

// The picture is wider than it is tall, so the icon has to fit it into its circle. PNG loses no
// colour, which allows an exact comparison with flagRed after the download.
QByteArray redPicture() {
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(flagRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

DropOffPointsResponseArray locationWithIcon(const QString& url) {
    DropOffPointsResponseArray location;
    location.iconUrl = url;
    return location;
}

// grab paints the widget into a pixmap without it being shown on screen, and painting is enough to
// start a download.
QImage drawn(LocationIcon& icon) {
    return icon.grab().toImage();
}

}  // namespace

class TestLocationIcon : public QObject {
    Q_OBJECT

    TempInstall install_;
    // One server serves all the tests and keeps every request it has seen, so later tests compare
    // counts before and after a step instead of totals.
    LocalHttpServer server_;

private slots:
    void initTestCase() {
        server_.on("/flags/jp.png", {200, {{"content-type", "image/png"}}, redPicture()});
        // The status and content type look right and only the bytes are wrong, so this fails at
        // decoding, whereas an address the server does not know fails at the request.
        server_.on("/flags/broken.png", {200, {{"content-type", "image/png"}}, "not a picture"});
    }

    void flagIsFetchedOnceAndDrawnRound() {
        LocationIcon first(locationWithIcon(server_.baseUrl() + "/flags/jp.png"), 35);
        LocationIcon second(locationWithIcon(server_.baseUrl() + "/flags/jp.png"), 20);
        QVERIFY(!first.showsFlag());  // starts the download
        QVERIFY(!second.showsFlag());
        QTRY_VERIFY(first.showsFlag());
        // No further waiting is needed: both icons share one download although their sizes differ,
        // so the flag is there for the second as soon as it is for the first.
        QVERIFY(second.showsFlag());
        QCOMPARE(server_.requestsTo("/flags/jp.png").size(), 1);

        const QImage image = drawn(first);
        // In a 35-pixel icon, (17, 17) is the centre. The corner (0, 0) lies about 24 pixels from
        // it, beyond the radius of 17.5.
        QCOMPARE(image.pixelColor(17, 17), flagRed);
        // Outside the circle nothing of the flag is drawn.
        QVERIFY(image.pixelColor(0, 0) != flagRed);
    }

    void unusableAddressShowsTheFallback_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("requested");
        QTest::newRow("no address") << QString() << false;
        QTest::newRow("not found") << "/flags/none.png" << true;
        QTest::newRow("not a picture") << "/flags/broken.png" << true;
        QTest::newRow("local file") << "file:///etc/hostname" << false;
        QTest::newRow("no host") << "http:///flags/jp.png" << false;
    }
    void unusableAddressShowsTheFallback() {
        QFETCH(QString, path);
        QFETCH(bool, requested);
        // Only paths starting with a slash are put on the test server; the other rows are whole
        // addresses, or none, and go to the icon unchanged.
        const QString url = path.startsWith('/') ? server_.baseUrl() + path : path;
        const qsizetype before = server_.requests.size();
        LocationIcon icon(locationWithIcon(url), 35);
        // Set up before the first drawing, since that is what starts the download whose end is
        // awaited below.
        QSignalSpy ended(&NetworkPictureCache::instance(), &NetworkPictureCache::pictureChanged);
        const QImage loading = drawn(icon);
        if (requested) {
            QTRY_COMPARE(ended.size(), 1);
        }
        QCOMPARE(server_.requests.size() - before, requested ? 1 : 0);
        QVERIFY(!icon.showsFlag());
        // The fallback picture, the same while loading and once broken.
        QCOMPARE(drawn(icon), loading);
        // Two blank pictures would also be equal, so this makes sure that something was painted.
        QVERIFY(loading.pixelColor(17, 17).alpha() > 0);
    }

    void brokenFlagIsFetchedAgainAfterForgetting() {
        const QString path = "/flags/broken.png";
        // The cache is shared by the whole process and remembers failures. The query makes this a
        // new address, so the result does not depend on an earlier test having failed on the same
        // file, while requests are still counted by path.
        LocationIcon icon(locationWithIcon(server_.baseUrl() + path + "?retry=1"), 35);
        QSignalSpy ended(&NetworkPictureCache::instance(), &NetworkPictureCache::pictureChanged);
        icon.showsFlag();
        QTRY_COMPARE(ended.size(), 1);
        const qsizetype fetched = server_.requestsTo(path).size();
        icon.showsFlag();
        QCOMPARE(server_.requestsTo(path).size(), fetched);
        NetworkPictureCache::instance().forgetFailures();
        icon.showsFlag();
        QTRY_COMPARE(server_.requestsTo(path).size(), fetched + 1);
    }

    void ringExceptForTheSmartLocation() {
        DropOffPointsResponseArray smart = locationWithIcon(QString());
        smart.routerName = AppConfig::instance().environment.smartRouterName;
        // Copied from the first so that only the router name differs. Neither has an address, so
        // both draw the fallback and a difference in the pictures comes from the ring.
        DropOffPointsResponseArray other = smart;
        other.routerName = "router-jp-tyo";
        LocationIcon withoutRing(smart, 35);
        LocationIcon withRing(other, 35);
        QVERIFY(drawn(withoutRing) != drawn(withRing));
    }
};

QTEST_MAIN(TestLocationIcon)
#include "tst_location_icon.moc"
