/*
 * Draws small PNG pictures in memory: country flags of 96 x 64 pixels and help pictures of 600 x
 * 400. A flag request lowers the code, looks up a function in a table and runs it on a painter
 * wrapper that scales relative coordinates to pixels; a code without a function gets a grey field
 * with its letters. Shapes are painted over each other, so the order of calls inside a drawing
 * decides what stays visible. Both kinds of picture end their painter before the image is encoded.
 * Text is drawn with fonts, for which Qt needs a running QGuiApplication.
 */
#include "pictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into `bytes`, so the array holds the encoded file as soon as
    // save() returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Draws a flag on a 96 x 64 canvas from simple shapes in coordinates relative to the canvas
// (0 to 1 across and down), so that each country is one line of the table below.
class FlagPainter {
public:
    explicit FlagPainter(QPainter& p) : p_(p) {
        // The filled shapes below set only a brush and rely on there being no pen; with one they
        // would get an outline. A method that needs a pen has to put this state back.
        p_.setPen(Qt::NoPen);
        p_.setRenderHint(QPainter::Antialiasing);
    }

    void hstripes(const QList<QColor>& colours) { stripes(colours, true); }
    void vstripes(const QList<QColor>& colours) { stripes(colours, false); }
    // Uses fillRect, which takes its colour directly and leaves the brush and pen as they are. `w`
    // and `h` are sizes, not the far corner: rect(0.27, 0, 0.18, 1, c) covers 27% to 45% of the
    // width.
    void rect(qreal x, qreal y, qreal w, qreal h, const QColor& c) {
        p_.fillRect(QRectF(x * kW, y * kH, w * kW, h * kH), c);
    }
    // `r` is relative to the height, so discs stay round.
    void disc(qreal cx, qreal cy, qreal r, const QColor& c) {
        p_.setBrush(c);
        p_.drawEllipse(QPointF(cx * kW, cy * kH), r * kH, r * kH);
    }
    // Five-pointed star with one tip up. Ten corners alternate between the outer radius and 0.4 of
    // it, 36 degrees apart, starting at -90 degrees, which is up because y grows downwards. With r
    // = 0.3 the tips lie 19.2 pixels from the centre and the notches 7.68.
    void star(qreal cx, qreal cy, qreal r, const QColor& c) {
        QPolygonF points;
        for (int i = 0; i < 10; ++i) {
            const qreal radius = (i % 2 ? 0.4 : 1.0) * r * kH;
            const qreal angle = -M_PI / 2 + i * M_PI / 5;
            points << QPointF(cx * kW + radius * std::cos(angle),
                              cy * kH + radius * std::sin(angle));
        }
        p_.setBrush(c);
        p_.drawPolygon(points);
    }
    // A triangle from the hoist, `depth` into the flag.
    void triangle(qreal depth, const QColor& c) {
        p_.setBrush(c);
        p_.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(depth * kW, kH / 2), QPointF(0, kH)}));
    }
    // `inset` is the gap to the edge, taken from the width for the side corners and from the
    // height for the top and bottom ones. An inset of 0.1 puts the corners at x = 9.6 and 86.4 and
    // at y = 6.4 and 57.6.
    void diamond(qreal inset, const QColor& c) {
        p_.setBrush(c);
        p_.drawPolygon(QPolygonF({QPointF(kW / 2, inset * kH), QPointF(kW - inset * kW, kH / 2),
                                  QPointF(kW / 2, kH - inset * kH), QPointF(inset * kW, kH / 2)}));
    }
    // The cross of the Nordic flags, set towards the hoist; `inner` draws a narrower cross
    // inside it.
    void nordicCross(const QColor& background, const QColor& cross, const QColor& inner = {}) {
        rect(0, 0, 1, 1, background);
        rect(0.27, 0, 0.18, 1, cross);
        rect(0, 0.37, 1, 0.26, cross);
        // A default QColor is invalid, so leaving out `inner` gives a two-colour flag. The inner
        // bars share the centre lines of the outer ones (0.36 across, 0.5 down), so a shift of one
        // pair has to be made in the other too.
        if (inner.isValid()) {
            rect(0.31, 0, 0.1, 1, inner);
            rect(0, 0.44, 1, 0.12, inner);
        }
    }
    // The crosses of the British flag inside the area given (the whole flag or a canton).
    void unionJack(qreal x, qreal y, qreal w, qreal h) {
        const QRectF area(x * kW, y * kH, w * kW, h * kH);
        const QColor blue(0x01, 0x21, 0x69), red(0xC8, 0x10, 0x2E);
        // Saves the state because both the clip and the pen change below; restore() brings back
        // the unclipped, penless painter that later shapes of the same flag expect.
        p_.save();
        // The thick diagonals reach past the corners they join; the clip keeps them out of the
        // rest of the flag when the area is only a canton.
        p_.setClipRect(area);
        p_.fillRect(area, blue);
        // Bar widths follow the height of the area, so a canton gets the same proportions as the
        // whole flag: a unit is 6.4 pixels at full height and 3.2 at half height.
        const qreal unit = area.height() / 10;
        // White goes first and the narrower red on top, which leaves a white border along each red
        // diagonal. On the full flag the lines are 12.8 and 4.48 pixels wide.
        for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 2.0}, {red, 0.7}}) {
            p_.setPen(QPen(colour, width * unit));
            p_.drawLine(area.topLeft(), area.bottomRight());
            p_.drawLine(area.bottomLeft(), area.topRight());
        }
        p_.setPen(Qt::NoPen);
        const QPointF c = area.center();
        // The upright cross comes after the diagonals to cover their crossing. Both white bars
        // precede both red ones, otherwise the second white bar would cut through the first red
        // one. The 3.4 and 2 units leave 0.7 of a unit of white on either side.
        p_.fillRect(QRectF(c.x() - 1.7 * unit, area.top(), 3.4 * unit, area.height()), Qt::white);
        p_.fillRect(QRectF(area.left(), c.y() - 1.7 * unit, area.width(), 3.4 * unit), Qt::white);
        p_.fillRect(QRectF(c.x() - unit, area.top(), 2 * unit, area.height()), red);
        p_.fillRect(QRectF(area.left(), c.y() - unit, area.width(), 2 * unit), red);
        p_.restore();
    }

    static constexpr qreal kW = 96;
    static constexpr qreal kH = 64;

private:
    // Divides the canvas into equal bands, from the top or from the left. Unequal bands are made
    // by repeating a colour: four entries with the middle two alike give a quarter, a half and a
    // quarter. Edges are computed as fractions, so 13 stripes of about 4.92 pixels still end
    // exactly at the border. An empty list draws nothing.
    void stripes(const QList<QColor>& colours, bool horizontal) {
        const int count = int(colours.size());
        for (int i = 0; i < count; ++i) {
            const qreal from = qreal(i) / count, to = qreal(i + 1) / count;
            horizontal ? rect(0, from, 1, to - from, colours[i])
                       : rect(from, 0, to - from, 1, colours[i]);
        }
    }

    // Borrowed, not owned: the QPainter has to outlive this object and still be active while
    // shapes are drawn.
    QPainter& p_;
};

using FlagDrawing = std::function<void(FlagPainter&)>;

// Changing one of these alters each flag that names it; `red`, for instance, is used by nz, id,
// ch, is, pt and ca. A flag with a shade of its own spells it out in its drawing.
const QColor white(Qt::white), black(Qt::black), red(0xD5, 0x2B, 0x1E), blue(0x00, 0x38, 0xA8),
    navy(0x01, 0x21, 0x69), green(0x00, 0x7A, 0x3D), yellow(0xFF, 0xCD, 0x00),
    skyBlue(0x74, 0xAC, 0xDF), orange(0xFF, 0x88, 0x3E);

// The countries of the service's locations.
const QHash<QString, FlagDrawing>& flagDrawings() {
    // Built once, on the first call, and then shared, so callers may keep iterators into it. Keys
    // have to be lower case, because the lookup lowers the requested code and a key with capitals
    // would never be found.
    static const QHash<QString, FlagDrawing> drawings{
        {"jp",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, white);
             f.disc(0.5, 0.5, 0.3, QColor(0xBC, 0x00, 0x2D));
         }},
        {"kr",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, white);
             f.disc(0.5, 0.5, 0.25, QColor(0x00, 0x47, 0xA0));
             f.disc(0.5, 0.4, 0.15, QColor(0xCD, 0x2E, 0x3A));
         }},
        {"us",
         [](FlagPainter& f) {
             QList<QColor> rows;
             // Even rows are red, so with 13 rows both the first and the last are red.
             for (int i = 0; i < 13; ++i) {
                 rows << (i % 2 ? white : QColor(0xB2, 0x22, 0x34));
             }
             f.hstripes(rows);
             // 7/13 of the height ends the canton exactly on the lower edge of the seventh stripe.
             f.rect(0, 0, 0.42, 7.0 / 13, QColor(0x3C, 0x3B, 0x6E));
         }},
        {"gb", [](FlagPainter& f) { f.unionJack(0, 0, 1, 1); }},
        {"au",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, navy);
             // The canton is drawn over the plain field and takes the top left quarter, 48 x 32
             // pixels; the stars are placed outside it.
             f.unionJack(0, 0, 0.5, 0.5);
             f.star(0.25, 0.75, 0.12, white);
             f.star(0.75, 0.3, 0.07, white);
             f.star(0.75, 0.8, 0.07, white);
             f.star(0.85, 0.5, 0.06, white);
         }},
        {"nz",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, navy);
             f.unionJack(0, 0, 0.5, 0.5);
             for (auto [x, y] : {std::pair{0.75, 0.25}, {0.65, 0.5}, {0.85, 0.45}, {0.75, 0.8}})
                 f.star(x, y, 0.07, red);
         }},
        {"sg",
         [](FlagPainter& f) {
             f.hstripes({QColor(0xEF, 0x33, 0x40), white});
             // A crescent is a disc partly covered by a second one in the background colour. The
             // cover is smaller but sits 4.8 pixels further right, so it passes the right edge of
             // the white disc and leaves about 6 pixels at the left. Its colour must stay the same
             // as the upper stripe.
             f.disc(0.22, 0.25, 0.16, white);
             f.disc(0.27, 0.25, 0.14, QColor(0xEF, 0x33, 0x40));
         }},
        {"de",
         [](FlagPainter& f) {
             f.hstripes({black, QColor(0xDD, 0x00, 0x00), yellow});
         }},
        {"fr",
         [](FlagPainter& f) {
             f.vstripes({QColor(0x00, 0x23, 0x95), white, QColor(0xED, 0x29, 0x39)});
         }},
        {"nl",
         [](FlagPainter& f) {
             f.hstripes({QColor(0xAE, 0x1C, 0x28), white, QColor(0x21, 0x46, 0x8B)});
         }},
        {"be",
         [](FlagPainter& f) {
             f.vstripes({black, yellow, QColor(0xEF, 0x33, 0x40)});
         }},
        {"it",
         [](FlagPainter& f) {
             f.vstripes({QColor(0x00, 0x92, 0x46), white, QColor(0xCE, 0x2B, 0x37)});
         }},
        {"ie",
         [](FlagPainter& f) {
             f.vstripes({QColor(0x16, 0x9B, 0x62), white, orange});
         }},
        {"at",
         [](FlagPainter& f) {
             f.hstripes({QColor(0xED, 0x29, 0x39), white, QColor(0xED, 0x29, 0x39)});
         }},
        {"pl",
         [](FlagPainter& f) {
             f.hstripes({white, QColor(0xDC, 0x14, 0x3C)});
         }},
        {"id",
         [](FlagPainter& f) {
             f.hstripes({red, white});
         }},
        {"es",
         [](FlagPainter& f) {
             // The doubled yellow makes the middle band half the height, with a quarter above and
             // below.
             f.hstripes({QColor(0xAA, 0x15, 0x1B), yellow, yellow, QColor(0xAA, 0x15, 0x1B)});
         }},
        {"ch",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, red);
             f.rect(0.43, 0.2, 0.14, 0.6, white);
             f.rect(0.3, 0.4, 0.4, 0.2, white);
         }},
        {"se", [](FlagPainter& f) { f.nordicCross(QColor(0x00, 0x6A, 0xA7), yellow); }},
        {"fi", [](FlagPainter& f) { f.nordicCross(white, QColor(0x00, 0x2F, 0x6C)); }},
        {"dk", [](FlagPainter& f) { f.nordicCross(QColor(0xC8, 0x10, 0x2E), white); }},
        {"no", [](FlagPainter& f) { f.nordicCross(QColor(0xBA, 0x0C, 0x2F), white, navy); }},
        {"is", [](FlagPainter& f) { f.nordicCross(QColor(0x02, 0x52, 0x9C), white, red); }},
        {"cz",
         [](FlagPainter& f) {
             // The stripes span the whole width, so the triangle has to follow them.
             f.hstripes({white, QColor(0xD7, 0x14, 0x1A)});
             f.triangle(0.5, QColor(0x11, 0x45, 0x7E));
         }},
        {"pt",
         [](FlagPainter& f) {
             // Two green entries out of five put the colour border at 0.4 of the width, which is
             // also the centre of the discs below; the two have to move together.
             f.vstripes({QColor(0x04, 0x6A, 0x38), QColor(0x04, 0x6A, 0x38), red, red, red});
             f.disc(0.4, 0.5, 0.2, yellow);
             f.disc(0.4, 0.5, 0.13, red);
         }},
        {"ca",
         [](FlagPainter& f) {
             f.vstripes({red, white, white, red});
             // A star reaches less far below its centre than above it, about 0.81 of the radius.
             // The centre at 0.52 instead of 0.5 makes up for this and leaves nearly equal space
             // at top and bottom.
             f.star(0.5, 0.52, 0.28, red);
         }},
        {"mx",
         [](FlagPainter& f) {
             f.vstripes({QColor(0x00, 0x68, 0x47), white, QColor(0xCE, 0x11, 0x26)});
             f.disc(0.5, 0.5, 0.12, QColor(0x8C, 0x5A, 0x2B));
         }},
        {"hk",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, QColor(0xDE, 0x29, 0x10));
             f.star(0.5, 0.5, 0.3, white);
         }},
        {"tw",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, QColor(0xFE, 0x00, 0x00));
             f.rect(0, 0, 0.5, 0.5, QColor(0x00, 0x00, 0x95));
             f.disc(0.25, 0.25, 0.12, white);
         }},
        {"in",
         [](FlagPainter& f) {
             f.hstripes({QColor(0xFF, 0x99, 0x33), white, QColor(0x13, 0x88, 0x08)});
             // A ring made of two discs: 6.4 pixels of blue with 4.48 of white on top leave a line
             // of 1.92. The inner colour has to match the middle stripe.
             f.disc(0.5, 0.5, 0.1, QColor(0x00, 0x00, 0x80));
             f.disc(0.5, 0.5, 0.07, white);
         }},
        {"th",
         [](FlagPainter& f) {
             // Six equal bands, the middle two alike, give heights in the ratio 1:1:2:1:1.
             f.hstripes({QColor(0xA5, 0x19, 0x31), white, QColor(0x2D, 0x2A, 0x4A),
                         QColor(0x2D, 0x2A, 0x4A), white, QColor(0xA5, 0x19, 0x31)});
         }},
        {"my",
         [](FlagPainter& f) {
             QList<QColor> rows;
             // An even number of rows starts with red and ends with white; the canton below covers
             // the first eight of them.
             for (int i = 0; i < 14; ++i) {
                 rows << (i % 2 ? white : QColor(0xCC, 0x00, 0x01));
             }
             f.hstripes(rows);
             f.rect(0, 0, 0.5, 8.0 / 14, QColor(0x01, 0x00, 0x66));
             f.disc(0.2, 0.29, 0.18, yellow);
             f.disc(0.25, 0.29, 0.15, QColor(0x01, 0x00, 0x66));
             f.star(0.36, 0.29, 0.12, yellow);
         }},
        {"ph",
         [](FlagPainter& f) {
             f.hstripes({QColor(0x00, 0x38, 0xA8), QColor(0xCE, 0x11, 0x26)});
             f.triangle(0.45, white);
             f.disc(0.15, 0.5, 0.1, yellow);
         }},
        {"vn",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, QColor(0xDA, 0x25, 0x1D));
             f.star(0.5, 0.52, 0.3, yellow);
         }},
        {"ae",
         [](FlagPainter& f) {
             f.hstripes({QColor(0x00, 0x73, 0x2F), white, black});
             f.rect(0, 0, 0.25, 1, QColor(0xFF, 0x00, 0x00));
         }},
        {"il",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, white);
             // The two bands mirror each other: the upper one starts 0.1 below the top and the
             // lower one ends at 0.9.
             f.rect(0, 0.1, 1, 0.14, QColor(0x00, 0x38, 0xB8));
             f.rect(0, 0.76, 1, 0.14, QColor(0x00, 0x38, 0xB8));
             f.star(0.5, 0.5, 0.18, QColor(0x00, 0x38, 0xB8));
         }},
        {"tr",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, QColor(0xE3, 0x0A, 0x17));
             f.disc(0.4, 0.5, 0.25, white);
             // The cover disc in the field colour turns the white one into a crescent open to the
             // right; the star follows so that the cover can't hide part of it.
             f.disc(0.44, 0.5, 0.2, QColor(0xE3, 0x0A, 0x17));
             f.star(0.62, 0.5, 0.12, white);
         }},
        {"br",
         [](FlagPainter& f) {
             f.rect(0, 0, 1, 1, QColor(0x00, 0x9C, 0x3B));
             f.diamond(0.1, QColor(0xFF, 0xDF, 0x00));
             f.disc(0.5, 0.5, 0.22, QColor(0x00, 0x27, 0x76));
         }},
        {"ar",
         [](FlagPainter& f) {
             f.hstripes({skyBlue, white, skyBlue});
             f.disc(0.5, 0.5, 0.1, QColor(0xF6, 0xB4, 0x0E));
         }},
        {"cl",
         [](FlagPainter& f) {
             f.hstripes({white, QColor(0xD5, 0x2B, 0x1E)});
             f.rect(0, 0, 0.33, 0.5, QColor(0x00, 0x39, 0xA6));
             // The star sits at the centre of the canton, at half of its 0.33 width and half of
             // its 0.5 height.
             f.star(0.165, 0.25, 0.13, white);
         }},
        {"co",
         [](FlagPainter& f) {
             f.hstripes({yellow, yellow, QColor(0x00, 0x38, 0x93), QColor(0xCE, 0x11, 0x26)});
         }},
        {"za",
         [](FlagPainter& f) {
             f.hstripes({QColor(0xE0, 0x3C, 0x31), white, QColor(0x00, 0x77, 0x49), white,
                         QColor(0x00, 0x14, 0x89)});
             f.rect(0, 0.4, 1, 0.2, QColor(0x00, 0x77, 0x49));
             // The yellow triangle comes first and the shallower black one over it, which leaves a
             // yellow band along the slanted sides. Both have to follow the stripes.
             f.triangle(0.4, QColor(0xFF, 0xB6, 0x12));
             f.triangle(0.32, black);
         }},
        {"ng",
         [](FlagPainter& f) {
             f.vstripes({QColor(0x00, 0x87, 0x51), white, QColor(0x00, 0x87, 0x51)});
         }},
        {"eg",
         [](FlagPainter& f) {
             f.hstripes({QColor(0xCE, 0x11, 0x26), white, black});
             f.disc(0.5, 0.5, 0.1, QColor(0xC0, 0x93, 0x00));
         }},
        {"ke",
         [](FlagPainter& f) {
             f.hstripes({black, white, QColor(0xBB, 0x00, 0x00), QColor(0xBB, 0x00, 0x00), white,
                         QColor(0x00, 0x66, 0x00)});
             f.rect(0, 0.38, 1, 0.24, QColor(0xBB, 0x00, 0x00));
             f.disc(0.5, 0.5, 0.3, QColor(0xBB, 0x00, 0x00));
         }},
    };
    return drawings;
}

}  // namespace

namespace Pictures {

QByteArray flag(const QString& countryCode) {
    QImage image(int(FlagPainter::kW), int(FlagPainter::kH), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    FlagPainter painter(p);
    // Makes the lookup independent of case: "JP" and "jp" give the same flag.
    const QString code = countryCode.toLower();
    if (const auto drawing = flagDrawings().constFind(code); drawing != flagDrawings().constEnd()) {
        (*drawing)(painter);
    } else {
        p.fillRect(image.rect(), QColor(0xDF, 0xE4, 0xEA));
        // The wrapper's constructor has switched the pen off, and text is drawn with the pen, so
        // the letters would be invisible without this.
        p.setPen(QColor(0x44, 0x4B, 0x55));
        QFont font = p.font();
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.drawText(image.rect(), Qt::AlignCenter, code.toUpper());
    }
    // Finishes the drawing before the image is read for encoding.
    p.end();
    return png(image);
}

// Finds the topic by its exact name, case included, and draws the same scene for each topic; only
// the title and the sentence differ.
QByteArray helpTopic(const QString& name) {
    struct Step {
        const char* name;
        const char* title;
        const char* text;
    };
    static const Step steps[] = {
        {"accelerate1", "Connect in one tap",
         "Sign in, then press the big button on the home screen."},
        {"accelerate2", "You are protected",
         "The button turns green and shows the time connected."},
        {"chooseline1", "Open the locations", "Tap the location bar below the connect button."},
        {"chooseline2", "Pick a location", "Choose Smart or any city; star it to keep it on top."},
        {"chooseline3", "Apply your choice", "Press Apply; a running connection switches at once."},
    };
    const auto* step = std::find_if(std::begin(steps), std::end(steps),
                                    [&](const Step& s) { return name == QLatin1String(s.name); });
    if (step == std::end(steps)) {
        // An empty array stands for an unknown name, so the caller can tell it from a picture by
        // its size.
        return {};
    }
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(QColor(0xF4, 0xF7, 0xF5));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The panel spans 40 to 360 down the picture. The sentence ends at 36 above it and the title
    // starts at 360 below it, so a taller panel would run into the text.
    p.drawRoundedRect(QRectF(200, 40, 200, 320), 18, 18);
    p.setBrush(QColor(0x2E, 0xB8, 0x72));
    p.drawEllipse(QPointF(300, 170), 52, 52);
    p.setBrush(QColor(0xE4, 0xE9, 0xE6));
    p.drawRoundedRect(QRectF(225, 260, 150, 30), 8, 8);
    p.setPen(QColor(0x1F, 0x2A, 0x24));
    QFont font = p.font();
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(20, 360, 560, 30), Qt::AlignCenter, QString::fromUtf8(step->title));
    // `font` is a copy of the painter's font; a change to it takes effect only with the next
    // setFont().
    font.setPixelSize(15);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(20, 8, 560, 28), Qt::AlignCenter, QString::fromUtf8(step->text));
    p.end();
    return png(image);
}

}  // namespace Pictures
