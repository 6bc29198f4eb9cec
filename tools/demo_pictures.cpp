/*
 * Paints the demo's portraits and item pictures in code and builds the 256-entry palettes that go
 * with them. The picture number is the only input: a hash or a remainder of it picks the style,
 * and no random state is kept. Painters take their colours from a small set of base colours in
 * fixed shades, and the ramp palettes hold those same shades. A Quantizer then turns a finished
 * picture into palette indices; for a good match it has to be built from the palette that belongs
 * to that picture.
 */
#include "tools/demo_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "tools/demo_world.h"

namespace demo::pictures {

namespace {

// The palette map of the editor: item pictures 0..79 are coloured with palettes 330 to 332, faces with 4.
constexpr int kPaletteMap[kPaletteMapSize] = {
    332, 331, 330, 330, 332, 331, 331, 330, 331, 330,  //
    331, 331, 331, 330, 330, 331, 331, 330, 330, 331,  //
    332, 331, 330, 330, 331, 330, 332, 332, 332, 331,  //
    331, 330, 330, 331, 331, 332, 330, 332, 330, 331,  //
    330, 332, 331, 330, 330, 332, 331, 332, 332, 332,  //
    330, 331, 330, 330, 332, 330, 332, 331, 330, 330,  //
    332, 330, 331, 330, 330, 332, 332, 332, 331, 331,  //
    330, 331, 330, 330, 330, 331, 330, 332, 332, 331,  //
    4,
};

// A palette is 16 greys followed by 16 ramps of 15 shades; a picture is drawn in the same shades, so that
// flat areas map to their palette entry exactly and only edges fall in between.
using Ramps = std::array<QRgb, 16>;
// Fills a palette exactly: 16 greys + 16 ramps * 15 shades = 256 entries. Shade s of ramp n sits
// at index 16 + 15 * n + s, so the order of the ramps below is part of the palette's layout.
constexpr int kShades = 15;

// Shade 7 is the base colour. Below it the channels are scaled down, to 22 percent at s = 0; above
// it they move towards white but stop at 7/9 of the way for s = 14. For a channel of 135, s = 3
// gives 135 * 0.554 = 74 and s = 14 gives 135 + 120 * 7 / 9 = 228.
QRgb shade(QRgb base, int s) {
    const int r = qRed(base), g = qGreen(base), b = qBlue(base);
    if (s <= 7) {
        const double f = 0.22 + 0.78 * s / 7.0;
        return qRgb(int(r * f), int(g * f), int(b * f));
    }
    const double t = (s - 7) / 9.0;
    return qRgb(int(r + (255 - r) * t), int(g + (255 - g) * t), int(b + (255 - b) * t));
}
// Painters should pass 0 to 14 here: those are the shades rampPalette() stores, and another s
// gives a colour without an entry of its own.
QColor tone(QRgb base, int s) {
    return QColor(shade(base, s));
}
// level runs from 0 for black to 15 for white, as 15 * 17 = 255; a higher level would leave the
// channel range of QColor.
QColor grey(int level) {
    return QColor(level * 17, level * 17, level * 17);
}  // the palette's 16 greys

// Face palette 4.
namespace face {
constexpr QRgb SkinLight = 0xF0C8A5, SkinMid = 0xDEAA7D, SkinTan = 0xB98258, SkinRuddy = 0xBE503C;
constexpr QRgb HairBlack = 0x2D2622, HairBrown = 0x694428, Lips = 0xB92D2D, Blue = 0x2846A0, Green = 0x28783C;
constexpr QRgb Purple = 0x6E3282, Gold = 0xD7AA28, Teal = 0x1E7D87, Sky = 0x6E96C8, Jade = 0x6EAA8C;
constexpr QRgb Sand = 0xC8AA78, Dusk = 0x966E96;
// A ramp's place in this list fixes its indices: Blue is number 7, so its base shade is entry 16 +
// 7 * 15 + 7 = 128.
constexpr Ramps ramps = {SkinLight, SkinMid, SkinTan, SkinRuddy, HairBlack, HairBrown, Lips, Blue,
                         Green,     Purple,  Gold,    Teal,      Sky,       Jade,      Sand, Dusk};
}  // namespace face

// Item palettes: 330 leans to metal, 331 to wood and earth, 332 to gold and gems; each keeps the common
// colours, so that any item picture still looks right in any of them.
namespace item {
constexpr QRgb Steel = 0x8791A5, Iron = 0x555A64, Bronze = 0xAA783C, Copper = 0xBE643C, Wood = 0x82552D;
constexpr QRgb Leather = 0x96643C, Red = 0xB92828, Green = 0x32823C, Blue = 0x2846A0, Gold = 0xDCAF28;
constexpr QRgb Jade = 0x50AA82, Parchment = 0xE1CDA0, Purple = 0x6E3282, Chestnut = 0x963C1E, Navy = 0x1E2850;
constexpr QRgb Teal = 0x285A64, DarkWood = 0x5A371E, Tan = 0xC8A06E, Moss = 0x506E32, Olive = 0x787832;
constexpr QRgb Sand = 0xC8AA78, PaleGold = 0xF0D278, OrangeGold = 0xD2821E, Crimson = 0x961428;
constexpr QRgb Emerald = 0x148C50, Pearl = 0xE1DCEB, Sapphire = 0x2846AA;
// The item painters are not told which of these three palettes a picture will get. A base that a
// palette lacks, such as Tan in this one, ends up on the nearest entry found by
// Quantizer::index().
constexpr Ramps metal = {Steel, Iron, Bronze, Copper,    Wood,   Leather,  Red,  Green,
                         Blue,  Gold, Jade,   Parchment, Purple, Chestnut, Navy, Teal};
constexpr Ramps wood = {Wood,  DarkWood, Leather, Tan,  Parchment, Moss,  Olive,  Chestnut,
                        Green, Red,      Blue,    Gold, Jade,      Steel, Purple, Sand};
constexpr Ramps treasure = {Gold,     PaleGold, OrangeGold, Red,       Crimson, Jade,     Emerald, Pearl,
                            Sapphire, Purple,   Wood,       Parchment, Steel,   Chestnut, Navy,    Bronze};
}  // namespace item

QByteArray rampPalette(const Ramps& ramps) {
    // An entry is four bytes: red, green, blue and a zero. Quantizer reads palettes in the same
    // steps of four, so both have to change together.
    QByteArray bytes;
    bytes.reserve(1024);
    auto add = [&](QRgb c) {
        const char entry[4] = {char(qRed(c)), char(qGreen(c)), char(qBlue(c)), '\0'};
        bytes.append(entry, 4);
    };
    for (int i = 0; i < 16; ++i) add(qRgb(i * 17, i * 17, i * 17));
    for (QRgb base : ramps) {
        for (int s = 0; s < kShades; ++s) add(shade(base, s));
    }
    return bytes;
}

// The palettes the demo does not draw with: a colour cube and a tinted ramp, different for every number.
QByteArray cubePalette(int number) {
    // Six levels per channel give 216 cube colours, and 40 tint steps complete the 256 entries. In
    // the cube, (r, g, b) sits at index 36 * r + 6 * g + b.
    QByteArray bytes;
    bytes.reserve(1024);
    auto add = [&](int r, int g, int b) {
        const char entry[4] = {char(r), char(g), char(b), '\0'};
        bytes.append(entry, 4);
    };
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) add(r * 51, g * 51, b * 51);
    // A negative number gets a plain grey ramp, which leadingPalette() relies on. Otherwise the
    // hue moves on by 37 degrees per number: 5 gives 185, and 10 gives 370 % 360 = 10. As 37 and
    // 360 share no factor, a hue comes back only after 360 numbers.
    const QColor tint = number < 0 ? QColor(Qt::gray) : QColor::fromHsv((number * 37) % 360, 120, 220);
    for (int i = 0; i < 40; ++i) {
        // Dividing by 39 and not by 40 makes the last step the full tint; the first one is black.
        const double t = i / 39.0;
        add(int(tint.red() * t), int(tint.green() * t), int(tint.blue() * t));
    }
    return bytes;
}

// Digits 3 x 5, one row per entry, bit 2 = left column.
constexpr quint8 kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The number in the bottom-right corner, white on a black box, `scale` pixels per font pixel.
void drawNumber(QImage& image, int number, int scale) {
    // number must not be negative: digitValue() gives -1 for a minus sign, and the value is used
    // as an index into kDigits.
    const QString text = QString::number(number);
    // A digit takes three columns and a gap, with no gap after the last one, and the box adds a
    // margin of one font pixel on each side. For 123 at scale 2 that is (3 * 4 - 1) * 2 + 4 = 26
    // pixels wide and 5 * 2 + 4 = 14 high.
    const int w = (int(text.size()) * 4 - 1) * scale + 2 * scale, h = 5 * scale + 2 * scale;
    const int x0 = image.width() - w - 1, y0 = image.height() - h - 1;
    // Antialiasing stays off, so the box holds pure black and white only, which the ramp palettes
    // store as their first and last grey.
    QPainter p(&image);
    p.fillRect(x0, y0, w, h, Qt::black);
    for (int i = 0; i < text.size(); ++i) {
        const int d = text[i].digitValue();
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The mask is 4, 2, 1 for columns 0, 1, 2. Row 1 of the digit 1 is 6, binary 110,
                // so its left and middle pixels are lit.
                if (!(kDigits[d][row] & (4 >> col))) continue;
                p.fillRect(x0 + scale + (i * 4 + col) * scale, y0 + scale + row * scale, scale, scale,
                           Qt::white);
            }
        }
    }
}

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// ---------------------------------------------------------------------------------------------------------
// Faces.

struct FaceStyle {
    QRgb skin = face::SkinLight, hair = face::HairBlack, cloth = face::Blue, trim = face::Gold;
    QRgb background = face::Sky, headCloth = face::HairBlack;
    // A shade for tone(): 3 for dark hair, 11 for men with grey hair.
    int hairShade = 3;
    enum Headwear { Topknot, Cap, Helmet, Headband, Scarf, Long, Crown, TwinBuns } headwear = Topknot;
    enum Beard { None, Moustache, Goatee, LongBeard, FullBeard } beard = None;
    int eyes = 0;  // 0 round, 1 narrow, 2 fierce
    // headW is half the width of the head, so 40 draws it 80 pixels wide; headH is the distance
    // from its centre line down to the chin.
    double headW = 40, headH = 50;
    bool armour = false, female = false;
};

// Turns a face number into a style in three passes: hashed choices, then adjustments for women,
// the young and grown men, then fixed looks for a few officers. A later pass overwrites an earlier
// one.
FaceStyle faceStyle(int number) {
    quint32 h = world::hash(quint32(number) * 2654435761u + 12345u);
    // Returns a value in 0..n-1 by taking h apart like digits in changing bases. When less than
    // 1000 is left, h is hashed again so that later draws keep their range: h = 4007 with n = 5
    // returns 2, leaves 801 and is hashed anew. Each draw changes what the next one sees, so
    // adding, removing or reordering take() calls changes the look of existing faces.
    auto take = [&](int n) {
        const int v = int(h % quint32(n));
        h /= quint32(n);
        if (h < 1000) h = world::hash(h + quint32(number) + 99u);
        return v;
    };
    FaceStyle s;
    s.female = world::faceIsFemale(number);
    const bool young = world::faceIsYoung(number);
    // Repeated entries are weights: light and mid skin have two chances in five each, tan has one.
    // The hair, headwear and beard lists work the same way.
    const QRgb skins[] = {face::SkinLight, face::SkinLight, face::SkinMid, face::SkinMid, face::SkinTan};
    s.skin = skins[take(5)];
    const QRgb hairs[] = {face::HairBlack, face::HairBlack, face::HairBlack, face::HairBrown};
    s.hair = hairs[take(4)];
    const int age = take(4);  // 3: grey-haired
    // The age is drawn for women and the young as well, though only grown men can turn grey; this
    // keeps the draws after it in step for everyone.
    s.hairShade = (age == 3 && !young && !s.female) ? 11 : 3;
    const QRgb cloths[] = {face::Blue, face::Green, face::Purple, face::Gold, face::Teal, face::Lips};
    s.cloth = cloths[take(6)];
    s.trim = cloths[take(6)];
    if (s.trim == s.cloth) s.trim = face::Gold;
    const QRgb backgrounds[] = {face::Sky, face::Jade, face::Sand, face::Dusk};
    s.background = backgrounds[take(4)];
    // The ranges are 36 to 44 for headW and 46 to 54 for headH.
    s.headW = 36 + take(9);
    s.headH = 46 + take(9);
    s.eyes = take(3);
    s.armour = take(3) == 0;
    s.headCloth = cloths[take(6)];
    // Women are tested first, so a face that is both female and young gets the female style.
    if (s.female) {
        s.headwear = FaceStyle::Long;
        s.beard = FaceStyle::None;
        s.eyes = 0;
        s.armour = false;
        s.headW = qMin(s.headW, 40.0);
    } else if (young) {
        s.headwear = FaceStyle::TwinBuns;
        s.beard = FaceStyle::None;
        // Squeezes the hashed 36..44 into 37.8..38.2, so the young have nearly the same head
        // width.
        s.headW = 36 + s.headW / 20;
        s.headH = 46;
    } else {
        const FaceStyle::Headwear wear[] = {FaceStyle::Topknot, FaceStyle::Cap,      FaceStyle::Cap,
                                            FaceStyle::Helmet,  FaceStyle::Headband, FaceStyle::Scarf};
        s.headwear = wear[take(6)];
        const FaceStyle::Beard beards[] = {FaceStyle::None,   FaceStyle::Moustache, FaceStyle::Goatee,
                                           FaceStyle::Goatee, FaceStyle::LongBeard, FaceStyle::FullBeard};
        s.beard = beards[take(6)];
        // A helmet brings armour with it whatever was drawn above; armour without a helmet stays
        // possible.
        if (s.headwear == FaceStyle::Helmet) s.armour = true;
    }
    // A few famous faces are drawn as players expect them.
    if (number < world::kScenarioOfficers) {
        using namespace world::famous;
        // These cases run last and win over the choices above. A field that a case leaves out
        // keeps its earlier value: CaoCao, for example, keeps the hashed skin and trim.
        switch (world::scenarioOfficerOfFace(number)) {
            case GuanYu:
                s.skin = face::SkinRuddy, s.beard = FaceStyle::LongBeard, s.headwear = FaceStyle::Scarf;
                s.headCloth = face::Green, s.cloth = face::Green, s.hairShade = 3, s.eyes = 1;
                break;
            case ZhangFei:
                s.skin = face::SkinTan, s.beard = FaceStyle::FullBeard, s.headwear = FaceStyle::Headband;
                s.eyes = 2, s.hairShade = 3, s.armour = true;
                break;
            case LiuBei:
                s.skin = face::SkinLight, s.beard = FaceStyle::Goatee, s.headwear = FaceStyle::Cap;
                s.cloth = face::Green, s.eyes = 0, s.hairShade = 3;
                break;
            case CaoCao:
                s.beard = FaceStyle::Moustache, s.headwear = FaceStyle::Cap, s.cloth = face::Blue, s.eyes = 1;
                break;
            case ZhugeLiang:
                // 0xF0F0F0 is not a ramp base but a marker: the Scarf case of drawFaceImage()
                // compares with exactly this value and paints the cloth in palette greys.
                s.beard = FaceStyle::Goatee, s.headwear = FaceStyle::Scarf, s.headCloth = 0xF0F0F0;
                s.cloth = face::Teal, s.eyes = 1;
                break;
            case LuBu:
                s.beard = FaceStyle::None, s.headwear = FaceStyle::Helmet, s.armour = true, s.eyes = 2;
                // This trim also switches the helmet to gold with two long feathers in
                // drawFaceImage(). A hashed trim of the same colour under a helmet has that effect
                // too.
                s.trim = face::Lips;
                break;
            case LiuXie:
                s.beard = FaceStyle::None, s.headwear = FaceStyle::Crown, s.cloth = face::Gold,
                s.armour = false;
                break;
            default:
                break;
        }
    }
    return s;
}

// Paints from back to front around the fixed point (cx, cy): background, back hair, body, collar
// and neck, head, features, beard, headwear. Later parts hide the edges of earlier ones, so the
// order matters. The picture's number is left out here because drawFace() first needs the plain
// picture to scale it down.
QImage drawFaceImage(int number) {
    const FaceStyle s = faceStyle(number);
    QImage image = blank(kBigWidth, kBigHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = 80, cy = 86;
    // The dark hair tone, for brows and beard strands, lies two shades lower but not under 1:
    // shade 3 gives 1, shade 11 gives 9.
    const QColor hair = tone(s.hair, s.hairShade), hairDark = tone(s.hair, qMax(1, s.hairShade - 2));
    const QColor skin = tone(s.skin, 8), skinShadow = tone(s.skin, 6), skinDark = tone(s.skin, 4);

    // Background: a vertical gradient with a lighter halo behind the head.
    QLinearGradient sky(0, 0, 0, kBigHeight);
    sky.setColorAt(0, tone(s.background, 11));
    sky.setColorAt(1, tone(s.background, 4));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(tone(s.background, 12));
    p.drawEllipse(QPointF(cx, cy - 6), s.headW + 24, s.headH + 20);

    // Long hair falls behind the shoulders.
    if (s.headwear == FaceStyle::Long) {
        p.setBrush(hair);
        QPainterPath back;
        back.addRoundedRect(QRectF(cx - s.headW - 10, cy - s.headH + 6, 2 * s.headW + 20, s.headH + 75), 30,
                            30);
        p.drawPath(back);
    }

    // Body and clothes.
    p.setBrush(tone(s.cloth, 6));
    p.drawEllipse(QPointF(cx, 205), 84, 62);
    p.setBrush(tone(s.cloth, 4));
    p.drawEllipse(QPointF(cx + 30, 200), 40, 50);
    if (s.armour) {
        p.setBrush(grey(9));
        p.drawEllipse(QPointF(cx - 55, 168), 26, 16);
        p.drawEllipse(QPointF(cx + 55, 168), 26, 16);
        p.setPen(QPen(grey(5), 3));
        // Three bars across the chest, at y = 162, 169 and 176.
        for (int y = 162; y < 180; y += 7) p.drawLine(QPointF(cx - 34, y), QPointF(cx + 34, y));
        p.setPen(Qt::NoPen);
        p.setBrush(tone(s.trim, 8));
        p.drawEllipse(QPointF(cx, 170), 9, 6);
    }
    // Collar: a V of the trim colour with the neck inside.
    p.setBrush(tone(s.trim, 7));
    p.drawPolygon(QPolygonF({QPointF(cx - 30, 146), QPointF(cx, 180), QPointF(cx + 30, 146)}));
    // The neck comes before the head, so that the chin covers its upper end.
    p.setBrush(skinShadow);
    p.drawRect(QRectF(cx - 15, 118, 30, 36));
    p.drawPolygon(QPolygonF({QPointF(cx - 16, 150), QPointF(cx, 170), QPointF(cx + 16, 150)}));

    // Ears and head.
    p.setBrush(skinShadow);
    p.drawEllipse(QPointF(cx - s.headW + 1, cy + 6), 7, 12);
    p.drawEllipse(QPointF(cx + s.headW - 1, cy + 6), 7, 12);
    // The light centre lies up and left of the middle of the head, and the radius grows with
    // headH, so the chin falls into shadow on long and short heads alike.
    QRadialGradient shading(QPointF(cx - 10, cy - 12), s.headH * 1.3);
    shading.setColorAt(0, tone(s.skin, 9));
    shading.setColorAt(0.7, skin);
    shading.setColorAt(1, skinShadow);
    p.setBrush(shading);
    QPainterPath head;
    // Starts at the left temple and runs over the skull, down to the chin and back. A cubic curve
    // gets only three quarters of the way to two level control points: with headH = 50 they lie 58
    // pixels above cy, but the skull tops out at 10 + 0.75 * 48 = 46.
    head.moveTo(cx - s.headW, cy - 10);
    head.cubicTo(cx - s.headW, cy - s.headH - 8, cx + s.headW, cy - s.headH - 8, cx + s.headW, cy - 10);
    head.cubicTo(cx + s.headW, cy + 30, cx + 14, cy + s.headH, cx, cy + s.headH);
    head.cubicTo(cx - 14, cy + s.headH, cx - s.headW, cy + 30, cx - s.headW, cy - 10);
    p.drawPath(head);

    // Eyebrows (the inner ends low on a fierce face) and eyes.
    const double eyeY = cy + 2, eyeDx = s.headW * 0.42;
    // y grows downwards, so a positive tilt lowers the inner end of a brow and raises the outer
    // end by as much: 6 on a fierce face makes a slope of 12 pixels, while -1 for round eyes lifts
    // the inner end slightly.
    const double browTilt = s.eyes == 2 ? 6 : s.eyes == 1 ? 2 : -1;
    p.setPen(QPen(hairDark, s.female ? 2.5 : 4.5, Qt::SolidLine, Qt::RoundCap));
    // side is -1 for the left and 1 for the right, which makes x - side * 9 the end nearer the
    // nose in both cases.
    for (int side : {-1, 1}) {
        const double x = cx + side * eyeDx;
        p.drawLine(QPointF(x - side * 9, eyeY - 12 + browTilt), QPointF(x + side * 9, eyeY - 12 - browTilt));
    }
    for (int side : {-1, 1}) {
        const double x = cx + side * eyeDx;
        if (s.eyes == 1) {
            p.setPen(QPen(grey(1), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x - 7, eyeY), QPointF(x + 7, eyeY - 1));
            // A narrow eye is just this stroke; the white and the pupil are skipped.
            continue;
        }
        p.setPen(QPen(grey(2), 1.5));
        p.setBrush(grey(15));
        p.drawEllipse(QPointF(x, eyeY), s.eyes == 2 ? 8 : 7, s.eyes == 2 ? 5 : 4.5);
        p.setPen(Qt::NoPen);
        p.setBrush(grey(1));
        p.drawEllipse(QPointF(x + side * 0.5, eyeY), 3.5, 3.5);
    }
    if (s.female) {
        p.setPen(QPen(grey(1), 1.5));
        for (int side : {-1, 1})
            p.drawLine(QPointF(cx + side * (eyeDx + 7), eyeY - 2),
                       QPointF(cx + side * (eyeDx + 10), eyeY - 5));
    }

    // Nose and mouth.
    p.setPen(QPen(skinDark, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(
        QPolygonF({QPointF(cx - 1, eyeY + 4), QPointF(cx - 5, eyeY + 20), QPointF(cx + 4, eyeY + 21)}));
    // The mouth and the beards hang on this height, 62 percent of the way from cy to the chin:
    // headH = 50 puts it 31 pixels below cy, at y = 117.
    const double mouthY = cy + s.headH * 0.62;
    if (s.female) {
        p.setPen(Qt::NoPen);
        p.setBrush(tone(face::Lips, 7));
        p.drawEllipse(QPointF(cx, mouthY), 6, 3);
        p.setBrush(tone(face::Lips, 10));
        p.drawEllipse(QPointF(cx - 20, mouthY - 10), 7, 4);
        p.drawEllipse(QPointF(cx + 20, mouthY - 10), 7, 4);
    } else {
        p.setPen(QPen(tone(face::Lips, 4), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 9, mouthY), QPointF(cx + 9, mouthY));
    }

    // Beards.
    p.setPen(Qt::NoPen);
    p.setBrush(hair);
    // Beards are painted over the mouth. The long and the full beard cover it, so those two cases
    // draw a mouth again on top.
    switch (s.beard) {
        case FaceStyle::None:
            break;
        case FaceStyle::Moustache: {
            QPainterPath m;
            m.moveTo(cx, mouthY - 7);
            m.cubicTo(cx - 10, mouthY - 12, cx - 20, mouthY - 4, cx - 22, mouthY + 4);
            m.cubicTo(cx - 14, mouthY - 3, cx - 6, mouthY - 3, cx, mouthY - 3);
            m.cubicTo(cx + 6, mouthY - 3, cx + 14, mouthY - 3, cx + 22, mouthY + 4);
            m.cubicTo(cx + 20, mouthY - 4, cx + 10, mouthY - 12, cx, mouthY - 7);
            p.drawPath(m);
            QPainterPath tuft;
            tuft.moveTo(cx - 5, mouthY + 6);
            tuft.lineTo(cx, mouthY + 18);
            tuft.lineTo(cx + 5, mouthY + 6);
            p.drawPath(tuft);
            break;
        }
        case FaceStyle::Goatee: {
            QPainterPath g;
            g.moveTo(cx - 10, mouthY + 5);
            g.quadTo(cx, mouthY + 34, cx + 10, mouthY + 5);
            p.drawPath(g);
            p.setPen(QPen(hair, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cx - 4, mouthY - 5), QPointF(cx - 16, mouthY + 1));
            p.drawLine(QPointF(cx + 4, mouthY - 5), QPointF(cx + 16, mouthY + 1));
            break;
        }
        case FaceStyle::LongBeard: {
            QPainterPath b;
            b.moveTo(cx - s.headW + 6, cy + 12);
            // The tip is fixed at cy + 92, while the lowest chin is at cy + 54, so this beard
            // hangs to the same point on each head.
            b.cubicTo(cx - s.headW + 4, cy + 70, cx - 12, cy + 80, cx, cy + 92);
            b.cubicTo(cx + 12, cy + 80, cx + s.headW - 4, cy + 70, cx + s.headW - 6, cy + 12);
            b.cubicTo(cx + 24, mouthY - 4, cx - 24, mouthY - 4, cx - s.headW + 6, cy + 12);
            p.drawPath(b);
            p.setPen(QPen(hairDark, 1.5));
            for (int i = -3; i <= 3; ++i)
                p.drawLine(QPointF(cx + i * 6, mouthY + 10), QPointF(cx + i * 3, cy + 84));
            p.setPen(QPen(tone(face::Lips, 4), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cx - 7, mouthY + 1), QPointF(cx + 7, mouthY + 1));
            break;
        }
        case FaceStyle::FullBeard: {
            QPainterPath b;
            b.moveTo(cx - s.headW - 2, cy - 4);
            b.cubicTo(cx - s.headW - 8, cy + 60, cx - 20, cy + s.headH + 22, cx, cy + s.headH + 22);
            b.cubicTo(cx + 20, cy + s.headH + 22, cx + s.headW + 8, cy + 60, cx + s.headW + 2, cy - 4);
            b.lineTo(cx + s.headW - 8, cy + 10);
            b.cubicTo(cx + 18, mouthY - 14, cx - 18, mouthY - 14, cx - s.headW + 8, cy + 10);
            b.closeSubpath();
            p.drawPath(b);
            p.setBrush(tone(face::Lips, 4));
            p.drawEllipse(QPointF(cx, mouthY + 2), 8, 3.5);
            break;
        }
    }

    // Hair and headwear.
    p.setPen(Qt::NoPen);
    QPainterPath cap;  // hair over the top of the head down to the temples
    // Shared by all headwear but the helmet, which has its own dome. With headH = 50 the hair
    // rises 49 pixels above cy, 3 more than the skull, and its lower edge arches to about 20 above
    // cy in the middle, which leaves the forehead bare.
    cap.moveTo(cx - s.headW - 2, cy - 4);
    cap.cubicTo(cx - s.headW - 4, cy - s.headH - 14, cx + s.headW + 4, cy - s.headH - 14, cx + s.headW + 2,
                cy - 4);
    cap.cubicTo(cx + s.headW - 8, cy - s.headH * 0.5, cx - s.headW + 8, cy - s.headH * 0.5, cx - s.headW - 2,
                cy - 4);
    // Anchor for what sits on the head. It follows headH, and a smaller y is higher, so top - 30
    // lies above it.
    const double top = cy - s.headH - 6;
    switch (s.headwear) {
        case FaceStyle::Topknot:
            p.setBrush(hair);
            p.drawPath(cap);
            p.drawEllipse(QPointF(cx, top - 8), 15, 13);
            p.setBrush(tone(s.trim, 8));
            p.drawRect(QRectF(cx - 12, top + 1, 24, 5));
            p.setPen(QPen(tone(face::Gold, 9), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cx - 24, top - 10), QPointF(cx + 24, top - 6));
            break;
        case FaceStyle::Cap:
            p.setBrush(hair);
            p.drawPath(cap);
            p.setBrush(grey(1));
            p.drawPolygon(QPolygonF({QPointF(cx - 26, top + 8), QPointF(cx - 22, top - 30),
                                     QPointF(cx + 22, top - 30), QPointF(cx + 26, top + 8)}));
            p.setBrush(tone(face::Gold, 8));
            p.drawRect(QRectF(cx - 26, top + 2, 52, 6));
            p.setBrush(grey(3));
            p.drawEllipse(QPointF(cx - 32, top - 2), 8, 3);
            p.drawEllipse(QPointF(cx + 32, top - 2), 8, 3);
            break;
        case FaceStyle::Helmet: {
            // FaceStyle has no field for the metal of a helmet; the trim colour alone decides
            // between gold and grey.
            const bool golden = s.trim == face::Lips;
            const QRgb metal = golden ? face::Gold : face::Sky;
            QPainterPath dome;
            dome.moveTo(cx - s.headW - 8, cy - 2);
            dome.cubicTo(cx - s.headW - 8, cy - s.headH - 30, cx + s.headW + 8, cy - s.headH - 30,
                         cx + s.headW + 8, cy - 2);
            dome.lineTo(cx + s.headW - 2, cy - 2);
            dome.cubicTo(cx + s.headW - 4, cy - s.headH * 0.4, cx - s.headW + 4, cy - s.headH * 0.4,
                         cx - s.headW + 2, cy - 2);
            dome.closeSubpath();
            p.setBrush(golden ? tone(metal, 7) : grey(9));
            p.drawPath(dome);
            p.setBrush(golden ? tone(metal, 10) : grey(12));
            p.drawEllipse(QPointF(cx - 12, top - 4), 10, 6);
            p.setBrush(tone(s.trim, 7));
            p.drawRect(QRectF(cx - s.headW, cy - s.headH * 0.45 - 4, 2 * s.headW, 7));
            p.drawEllipse(QPointF(cx, top - 26), 7, 14);  // the plume
            if (golden) {
                p.setPen(QPen(tone(face::Lips, 6), 4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(cx - 6, top - 20), QPointF(cx - 44, top - 52));
                p.drawLine(QPointF(cx + 6, top - 20), QPointF(cx + 44, top - 52));
            }
            break;
        }
        case FaceStyle::Headband:
            p.setBrush(hair);
            p.drawPath(cap);
            p.drawEllipse(QPointF(cx, top - 4), 12, 10);
            p.setBrush(tone(s.headCloth == face::HairBlack ? face::Lips : s.headCloth, 6));
            p.drawRect(QRectF(cx - s.headW - 1, cy - s.headH * 0.5 - 4, 2 * s.headW + 2, 8));
            p.drawPolygon(QPolygonF({QPointF(cx + s.headW - 2, cy - s.headH * 0.5 - 2),
                                     QPointF(cx + s.headW + 22, cy - s.headH * 0.5 + 18),
                                     QPointF(cx + s.headW + 14, cy - s.headH * 0.5 + 22)}));
            break;
        case FaceStyle::Scarf: {
            // For the marker value both the cloth and its folds use greys, 14 and 10, which the
            // palette holds exactly. tone() would make shades of a base that has no ramp in the
            // face palette.
            const QColor cloth = s.headCloth == 0xF0F0F0 ? grey(14) : tone(s.headCloth, 6);
            p.setBrush(hair);
            p.drawPath(cap);
            p.setBrush(cloth);
            QPainterPath wrap;
            wrap.moveTo(cx - s.headW - 4, cy - s.headH * 0.35);
            wrap.cubicTo(cx - s.headW - 6, cy - s.headH - 22, cx + s.headW + 6, cy - s.headH - 22,
                         cx + s.headW + 4, cy - s.headH * 0.35);
            wrap.cubicTo(cx + 16, cy - s.headH * 0.55, cx - 16, cy - s.headH * 0.55, cx - s.headW - 4,
                         cy - s.headH * 0.35);
            p.drawPath(wrap);
            p.setPen(QPen(s.headCloth == 0xF0F0F0 ? grey(10) : tone(s.headCloth, 3), 2));
            for (int i = -2; i <= 2; ++i)
                p.drawLine(QPointF(cx + i * 12, top + 4), QPointF(cx + i * 15, cy - s.headH * 0.5));
            p.setPen(Qt::NoPen);
            p.setBrush(cloth);
            p.drawPolygon(
                QPolygonF({QPointF(cx + s.headW - 4, cy - s.headH * 0.4), QPointF(cx + s.headW + 14, cy + 30),
                           QPointF(cx + s.headW + 2, cy + 34)}));
            break;
        }
        case FaceStyle::Long:
            p.setBrush(hair);
            p.drawPath(cap);
            p.drawEllipse(QPointF(cx, top - 6), 22, 14);
            p.drawEllipse(QPointF(cx - 18, top - 14), 12, 10);
            p.setBrush(tone(face::Gold, 9));
            p.drawRect(QRectF(cx - 30, top - 10, 60, 3));
            // A gold trim would be lost beside the gold hairpin, so the flower takes the lip
            // colour then.
            p.setBrush(tone(s.trim == face::Gold ? face::Lips : s.trim, 9));
            p.drawEllipse(QPointF(cx + 22, top - 4), 6, 6);
            break;
        case FaceStyle::Crown:
            p.setBrush(hair);
            p.drawPath(cap);
            p.setBrush(tone(face::Gold, 7));
            p.drawRect(QRectF(cx - 22, top - 18, 44, 24));
            p.setBrush(grey(1));
            p.drawRect(QRectF(cx - 46, top - 24, 92, 7));
            p.setPen(QPen(tone(face::Gold, 5), 1.5));
            for (int i = -4; i <= 4; ++i) {
                // Keeps the middle free for the face: the strings hang 20, 30 and 40 pixels to
                // each side, six in total.
                if (qAbs(i) < 2) continue;
                const double x = cx + i * 10;
                p.drawLine(QPointF(x, top - 17), QPointF(x, top + 16));
                // The beads have no outline, so the pen is dropped for them and set again
                // afterwards for the next string.
                p.setPen(Qt::NoPen);
                p.setBrush(tone(face::Jade, 9));
                for (int k = 0; k < 3; ++k) p.drawEllipse(QPointF(x, top - 10 + k * 10), 2.5, 2.5);
                p.setPen(QPen(tone(face::Gold, 5), 1.5));
            }
            break;
        case FaceStyle::TwinBuns:
            p.setBrush(hair);
            p.drawPath(cap);
            p.drawEllipse(QPointF(cx - 26, top + 2), 13, 12);
            p.drawEllipse(QPointF(cx + 26, top + 2), 13, 12);
            p.setBrush(tone(s.trim, 8));
            p.drawRect(QRectF(cx - 30, top + 10, 8, 4));
            p.drawRect(QRectF(cx + 22, top + 10, 8, 4));
            break;
    }
    // Painting ends before the image is handed back, since drawFace() has drawNumber() open
    // another painter on it.
    p.end();
    return image;
}

// ---------------------------------------------------------------------------------------------------------
// Item pictures: one drawing per kind (horse, weapon, map, ... ornament), varied by the picture number.

void drawHorse(QPainter& p, int v) {
    // v alone picks the coat, which repeats after seven. A pearl coat is taken two shades lighter,
    // and pearl and tan horses get a brown mane instead of a black one.
    const QRgb coats[] = {item::Chestnut, item::Iron,     item::Pearl, item::Red,
                          item::Tan,      item::DarkWood, item::Steel};
    const QRgb coat = coats[v % 7];
    const QColor body = tone(coat, coat == item::Pearl ? 9 : 7), dark = tone(coat, 3);
    const QColor mane = coat == item::Pearl || coat == item::Tan ? tone(item::Wood, 3) : grey(1);
    QPainterPath neck;
    neck.moveTo(30, 118);
    neck.cubicTo(34, 70, 50, 40, 66, 28);
    neck.lineTo(80, 44);
    neck.cubicTo(70, 64, 74, 92, 96, 118);
    neck.closeSubpath();
    p.setBrush(body);
    p.drawPath(neck);
    QPainterPath head;
    head.moveTo(60, 30);
    head.cubicTo(70, 18, 84, 20, 90, 34);
    head.lineTo(106, 72);
    head.cubicTo(110, 84, 96, 90, 90, 80);
    head.lineTo(72, 54);
    head.closeSubpath();
    p.drawPath(head);
    p.drawPolygon(QPolygonF({QPointF(64, 28), QPointF(66, 8), QPointF(76, 24)}));  // ear
    p.setBrush(mane);
    QPainterPath hair;
    hair.moveTo(62, 26);
    hair.cubicTo(44, 40, 30, 70, 26, 112);
    hair.lineTo(38, 112);
    hair.cubicTo(40, 76, 52, 48, 70, 34);
    hair.closeSubpath();
    p.drawPath(hair);
    p.setBrush(grey(1));
    p.drawEllipse(QPointF(82, 40), 4, 4);
    p.setBrush(dark);
    p.drawEllipse(QPointF(100, 78), 4, 3);
    p.setPen(QPen(tone(item::Leather, 4), 3));  // bridle
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(72, 30), QPointF(94, 66));
    p.drawLine(QPointF(84, 60), QPointF(102, 58));
    p.setPen(Qt::NoPen);
    // The blaze depends on v % 3 and the coat on v % 7, so the pairs of coat and blaze repeat only
    // after 21 values.
    if (v % 3 == 1) {  // a blaze on the forehead
        p.setBrush(grey(15));
        p.drawPolygon(QPolygonF({QPointF(84, 30), QPointF(90, 34), QPointF(100, 66), QPointF(96, 68)}));
    }
}

// Weapons are modelled upright around the origin, with the point towards positive y, then moved to
// (60, 60) and turned. At -45 degrees the sword's tip (0, 52) lands near (97, 97), at the lower
// right. The bow, type 4, has its arrow lying level and is not turned.
void drawWeapon(QPainter& p, int v) {
    const int type = v % 5;  // sword, glaive, spear, halberd, bow
    p.save();
    p.translate(60, 60);
    p.rotate(type == 4 ? 0 : -45);
    const QColor steel = grey(12), edge = grey(15), pole = tone(item::Wood, 6);
    const QColor gold = tone(item::Gold, 8);
    switch (type) {
        case 0:
            p.setBrush(steel);
            p.drawPolygon(QPolygonF(
                {QPointF(-6, -20), QPointF(6, -20), QPointF(4, 40), QPointF(0, 52), QPointF(-4, 40)}));
            p.setBrush(edge);
            p.drawRect(QRectF(-1, -18, 2, 56));
            p.setBrush(gold);
            p.drawRoundedRect(QRectF(-18, -26, 36, 7), 3, 3);
            p.setBrush(tone(v % 2 ? item::Red : item::Leather, 5));
            p.drawRect(QRectF(-4, -50, 8, 24));
            p.setBrush(gold);
            p.drawEllipse(QPointF(0, -52), 6, 6);
            break;
        case 1: {
            p.setBrush(pole);
            p.drawRect(QRectF(-3, -56, 6, 86));
            QPainterPath blade;  // the long curved blade of a glaive, with a notch on its back
            blade.moveTo(-3, 22);
            blade.cubicTo(-24, 30, -22, 54, 2, 62);
            blade.lineTo(4, 50);
            blade.lineTo(8, 46);
            blade.cubicTo(8, 36, 6, 28, 3, 22);
            blade.closeSubpath();
            p.setBrush(steel);
            p.drawPath(blade);
            p.setBrush(tone(item::Green, 6));
            p.drawEllipse(QPointF(0, 26), 7, 5);
            break;
        }
        case 2:
            p.setBrush(pole);
            p.drawRect(QRectF(-3, -56, 6, 92));
            p.setBrush(steel);
            p.drawPolygon(QPolygonF({QPointF(-7, 34), QPointF(7, 34), QPointF(0, 58)}));
            p.setBrush(tone(item::Red, 6));
            p.drawEllipse(QPointF(0, 32), 8, 4);
            break;
        case 3: {
            p.setBrush(pole);
            p.drawRect(QRectF(-3, -56, 6, 90));
            p.setBrush(steel);
            p.drawPolygon(QPolygonF({QPointF(-4, 30), QPointF(4, 30), QPointF(0, 58)}));
            QPainterPath moon;
            moon.moveTo(4, 26);
            moon.cubicTo(26, 22, 26, 48, 6, 44);
            moon.cubicTo(16, 40, 16, 30, 4, 32);
            moon.closeSubpath();
            p.drawPath(moon);
            // Flips the x axis so that the same crescent appears on the other side of the shaft.
            // The restore() at the end undoes the flip too.
            p.scale(-1, 1);
            p.drawPath(moon);
            break;
        }
        default: {
            p.setPen(QPen(tone(item::Wood, 5), 6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts these angles in sixteenths of a degree, counter-clockwise from three
            // o'clock, so this is the right half of the ellipse from bottom to top. The rectangle
            // is centred on x = -2, where the string drawn next joins both ends.
            p.drawArc(QRectF(-30, -48, 56, 96), -90 * 16, 180 * 16);
            p.setPen(QPen(grey(13), 1.5));
            p.drawLine(QPointF(-2, -48), QPointF(-2, 48));
            p.setPen(QPen(tone(item::Wood, 8), 2.5));
            p.drawLine(QPointF(-40, 0), QPointF(36, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(steel);
            p.drawPolygon(QPolygonF({QPointF(36, -5), QPointF(48, 0), QPointF(36, 5)}));
            break;
        }
    }
    // Gives the caller back its transform, pen and brush, whichever case ran.
    p.restore();
}

void drawMap(QPainter& p, int v) {
    p.setBrush(tone(item::Parchment, 7));
    p.drawRect(QRectF(22, 24, 76, 72));
    p.setBrush(tone(item::Wood, 5));
    p.drawRoundedRect(QRectF(16, 20, 8, 80), 3, 3);
    p.drawRoundedRect(QRectF(96, 20, 8, 80), 3, 3);
    p.setPen(QPen(tone(item::Blue, 7), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath river;
    // v bends the river: per step its start sinks by 3 pixels and the second control point rises
    // by 2.
    river.moveTo(26, 40 + v * 3);
    river.cubicTo(50, 30, 60, 70 - v * 2, 94, 60);
    p.drawPath(river);
    p.setPen(Qt::NoPen);
    p.setBrush(tone(item::Green, 5));
    for (int i = 0; i < 3; ++i) {
        // The hills move right by 0, 3 or 6 pixels with v, and the middle one stands 8 higher than
        // its neighbours.
        const double x = 34 + i * 16 + v % 3 * 3, y = 84 - (i % 2) * 8;
        p.drawPolygon(QPolygonF({QPointF(x - 8, y), QPointF(x, y - 14), QPointF(x + 8, y)}));
    }
    p.setBrush(tone(item::Red, 6));
    // The factors scatter the dots, and the remainders keep them on the sheet, with x in 32..91
    // and y in 34..83. For v = 2 the last dot gets x = 32 + 71 % 60 = 43 and y = 34 + 91 % 50 =
    // 75.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(32 + (i * 19 + v * 7) % 60, 34 + (i * 23 + v * 11) % 50), 3, 3);
}

void drawBook(QPainter& p, int kind, int v) {
    // 3 의서 green, 5 병서 blue, 8 논문 paper: a bound book with a title strip and stitching.
    const QRgb covers[] = {item::Green, item::Blue, item::Parchment, item::Red, item::Purple, item::Wood};
    // Kinds 3 and 5 have a fixed cover colour; kind 8 takes it from v.
    const QRgb cover = kind == 3 ? item::Green : kind == 5 ? item::Blue : covers[v % 6];
    p.save();
    p.translate(60, 62);
    // Tilts the book by -8, -3, 2 or 7 degrees for v % 4 = 0 to 3.
    p.rotate(-8 + v % 4 * 5);
    p.setBrush(tone(item::Parchment, 9));
    // The pages lie 4 pixels right of and below the cover painted next, so a light edge shows on
    // those two sides.
    p.drawRect(QRectF(-30, -38, 64, 82));
    p.setBrush(tone(cover, kind == 8 ? 8 : 5));
    p.drawRect(QRectF(-34, -42, 64, 82));
    p.setBrush(tone(item::Parchment, 10));
    p.drawRect(QRectF(8, -34, 14, 48));
    p.setPen(QPen(grey(2), 2));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(12, -26 + i * 10), QPointF(18, -26 + i * 10));
    p.setPen(QPen(tone(cover, 2), 2));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(-34, -34 + i * 22), QPointF(-26, -34 + i * 22));
    p.setPen(Qt::NoPen);
    if (kind == 3) {  // a herb leaf
        p.setBrush(tone(item::Green, 9));
        p.drawEllipse(QPointF(-12, 12), 7, 14);
    } else if (kind == 5) {  // crossed swords
        p.setPen(QPen(grey(13), 3));
        p.drawLine(QPointF(-22, 0), QPointF(0, 26));
        p.drawLine(QPointF(0, 0), QPointF(-22, 26));
    }
    p.restore();
}

void drawScroll(QPainter& p, int kind, int v) {
    // 4 기서: a purple scroll with stars; 7 사서: an open scroll with text columns.
    p.setBrush(tone(kind == 4 ? item::Purple : item::Parchment, kind == 4 ? 5 : 8));
    p.drawRect(QRectF(20, 30, 80, 60));
    p.setBrush(tone(item::Wood, 4));
    p.drawRoundedRect(QRectF(14, 26, 10, 68), 4, 4);
    p.drawRoundedRect(QRectF(96, 26, 10, 68), 4, 4);
    if (kind == 4) {
        p.setBrush(tone(item::Gold, 10));
        // The remainders keep the stars on the sheet, with x in 30..91 and y in 38..81, while v
        // moves them about.
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QPointF(30 + (i * 13 + v * 5) % 62, 38 + (i * 17 + v * 3) % 44), 2.5, 2.5);
        p.setBrush(grey(15));
        p.drawEllipse(QPointF(60, 60), 14, 14);
        p.setBrush(grey(1));
        QPainterPath yin;
        yin.moveTo(60, 46);
        // The arcs trace the dark half: down the right side of the disc, back up the left of the
        // lower small circle to the centre, then up the right of the upper one. Each arc starts
        // where the one before it ended; otherwise arcTo() would add a straight line.
        yin.arcTo(QRectF(46, 46, 28, 28), 90, -180);
        yin.arcTo(QRectF(53, 60, 14, 14), -90, -180);
        yin.arcTo(QRectF(53, 46, 14, 14), -90, 180);
        p.drawPath(yin);
    } else {
        p.setPen(QPen(grey(2), 2));
        for (int i = 0; i < 8; ++i) {
            // Columns go from right to left, 9 pixels apart, and their lower ends vary between y =
            // 59 and 82.
            const double x = 90 - i * 9;
            p.drawLine(QPointF(x, 38), QPointF(x, 82 - (i * 7 + v * 3) % 24));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(tone(item::Red, 6));
        p.drawRect(QRectF(28, 72, 8, 8));
    }
}

void drawSlips(QPainter& p, int v) {
    // 경서: bamboo slips tied with two cords.
    for (int i = 0; i < 8; ++i) {
        // Shades 6, 7 and 8 take turns, so neighbouring slips can be told apart; v shifts where
        // the cycle starts.
        p.setBrush(tone(item::Tan, 6 + (i + v) % 3));
        p.drawRect(QRectF(22 + i * 10, 22, 8, 76));
    }
    p.setPen(QPen(tone(item::Red, 4), 2.5));
    p.drawLine(QPointF(18, 40), QPointF(104, 40));
    p.drawLine(QPointF(18, 80), QPointF(104, 80));
    p.setPen(QPen(grey(2), 1.5));
    for (int i = 0; i < 8; ++i) {
        // Five strokes from y = 46 to 70 keep the writing between the cords at 40 and 80.
        for (int k = 0; k < 5; ++k)
            p.drawLine(QPointF(24 + i * 10, 46 + k * 6), QPointF(28 + i * 10, 46 + k * 6));
    }
}

void drawSeal(QPainter& p, int v) {
    p.setBrush(tone(item::Jade, 6));
    p.drawRect(QRectF(30, 56, 60, 40));
    p.setBrush(tone(item::Jade, 9));
    p.drawRect(QRectF(30, 56, 60, 8));
    p.setBrush(tone(item::Gold, 8));
    p.drawEllipse(QPointF(60, 44), 18, 14);  // the coiled dragon on top
    p.drawEllipse(QPointF(72, 34), 8, 7);
    p.setBrush(tone(item::Red, 6));
    // An odd v moves the imprint up by one pixel; this is the one thing that varies between seals.
    p.drawRect(QRectF(44, 102 - v % 2, 32, 8));
}

void drawTreasure(QPainter& p, int v) {
    switch (v % 3) {
        case 0: {  // a pearl or gem with a glint
            const QRgb gems[] = {item::Pearl, item::Jade, item::Red, item::Sapphire, item::Emerald};
            // Only multiples of 3 get here. As 3 and 5 share no factor, they still reach all five
            // gems: v = 0, 3, 6, 9, 12 picks entries 0, 3, 1, 4, 2.
            const QRgb gem = gems[v % 5];
            // The gradient starts up and left of the gem's centre, on the side where the glint is
            // put.
            QRadialGradient g(QPointF(52, 50), 40);
            g.setColorAt(0, tone(gem, 12));
            g.setColorAt(1, tone(gem, 5));
            p.setBrush(g);
            p.drawEllipse(QPointF(60, 60), 32, 32);
            p.setBrush(grey(15));
            p.drawEllipse(QPointF(48, 46), 6, 4);
            break;
        }
        case 1: {  // a gold ingot
            QPainterPath ingot;
            ingot.moveTo(20, 60);
            ingot.cubicTo(34, 92, 86, 92, 100, 60);
            ingot.cubicTo(84, 70, 36, 70, 20, 60);
            p.setBrush(tone(item::Gold, 7));
            p.drawPath(ingot);
            p.setBrush(tone(item::Gold, 10));
            p.drawEllipse(QPointF(60, 60), 18, 12);
            break;
        }
        default:  // a bronze cup on three legs
            p.setBrush(tone(item::Bronze, 6));
            p.drawRect(QRectF(36, 36, 48, 40));
            p.drawEllipse(QPointF(60, 36), 26, 6);
            p.setPen(QPen(tone(item::Bronze, 4), 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(42, 76), QPointF(36, 98));
            p.drawLine(QPointF(60, 76), QPointF(60, 98));
            p.drawLine(QPointF(78, 76), QPointF(84, 98));
            p.setPen(QPen(tone(item::Jade, 7), 2));
            p.drawLine(QPointF(38, 50), QPointF(82, 50));
            p.setPen(Qt::NoPen);
            break;
    }
}

void drawOrnament(QPainter& p, int v) {
    switch (v % 3) {
        case 0:  // a jade disc with a hole
            p.setBrush(tone(v % 2 ? item::Jade : item::Emerald, 8));
            p.drawEllipse(QPointF(60, 64), 34, 34);
            // The hole is painted, not cut out, so it is dark navy on each of the four
            // backgrounds.
            p.setBrush(tone(item::Navy, 3));
            p.drawEllipse(QPointF(60, 64), 10, 10);
            p.setPen(QPen(tone(item::Red, 6), 3));
            p.drawLine(QPointF(60, 10), QPointF(60, 30));
            p.setPen(Qt::NoPen);
            break;
        case 1:  // a golden crown
            p.setBrush(tone(item::Gold, 8));
            p.drawPolygon(QPolygonF({QPointF(24, 90), QPointF(24, 44), QPointF(42, 64), QPointF(60, 34),
                                     QPointF(78, 64), QPointF(96, 44), QPointF(96, 90)}));
            p.setBrush(tone(item::Red, 7));
            p.drawEllipse(QPointF(60, 74), 7, 7);
            p.setBrush(tone(item::Jade, 8));
            p.drawEllipse(QPointF(38, 78), 5, 5);
            p.drawEllipse(QPointF(82, 78), 5, 5);
            break;
        default:  // a belt with plaques
            p.setBrush(tone(item::Leather, 5));
            p.drawRoundedRect(QRectF(10, 52, 100, 18), 6, 6);
            p.setBrush(tone(item::Gold, 9));
            for (int i = 0; i < 5; ++i) p.drawRect(QRectF(16 + i * 20, 54, 12, 14));
            break;
    }
}

QImage drawItemImage(int picture) {
    // The division gives a run of kItemKinds consecutive pictures the same variant. Weapons,
    // treasures and ornaments are passed variant + picture below, which also changes from one
    // picture to the next.
    const int kind = world::itemPictureKind(picture), variant = picture / world::kItemKinds;
    QImage image = blank(kItemSide, kItemSide);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRgb backs[] = {item::Navy, item::Teal, item::Purple, item::DarkWood};
    QLinearGradient back(0, 0, 0, kItemSide);
    back.setColorAt(0, tone(backs[picture % 4], 5));
    back.setColorAt(1, tone(backs[picture % 4], 2));
    p.fillRect(image.rect(), back);
    p.setPen(QPen(tone(item::Bronze, 7), 3));
    p.setBrush(Qt::NoBrush);
    // A pen 3 wide centred on 2.5 covers 1.0 to 4.0, which is whole pixels, so the frame stays
    // sharp in spite of antialiasing.
    p.drawRect(QRectF(2.5, 2.5, kItemSide - 5, kItemSide - 5));
    // The drawing functions rely on this: they begin by setting a brush and filling shapes, and
    // the frame's pen would outline those.
    p.setPen(Qt::NoPen);
    switch (kind) {
        case 0:
            drawHorse(p, variant);
            break;
        case 1:
            drawWeapon(p, variant + picture);
            break;
        case 2:
            drawMap(p, variant);
            break;
        case 3:
        case 5:
        case 8:
            drawBook(p, kind, variant);
            break;
        case 4:
        case 7:
            drawScroll(p, kind, variant);
            break;
        case 6:
            drawSlips(p, variant);
            break;
        case 9:
            drawSeal(p, variant);
            break;
        case 10:
            drawTreasure(p, variant + picture);
            break;
        // A kind not listed above becomes an ornament, so no picture is left with a bare frame.
        default:
            drawOrnament(p, variant + picture);
            break;
    }
    p.end();
    return image;
}

}  // namespace

// Clamps the index: a negative one reads the first entry, one past the end reads the last.
int paletteMapEntry(int index) {
    return kPaletteMap[qBound(0, index, kPaletteMapSize - 1)];
}

// Builds the palette anew on each call. Any number is accepted, negative ones included; those
// without a ramp palette get a colour cube.
QByteArray palette(int number) {
    switch (number) {
        case kFacePalette:
            return rampPalette(face::ramps);
        case 330:
            return rampPalette(item::metal);
        case 331:
            return rampPalette(item::wood);
        case 332:
            return rampPalette(item::treasure);
        default:
            return cubePalette(number);
    }
}

QByteArray leadingPalette() {
    return cubePalette(-1);
}

// Uses the same map as paletteMapEntry() but does not clamp: a picture past the end of the map
// gets the leading palette, and picture must not be negative.
QByteArray itemPicturePalette(int picture) {
    return picture < kPaletteMapSize ? palette(kPaletteMap[picture]) : leadingPalette();
}

// palette must hold at least 1024 bytes, four for each of the 256 entries, which is what palette()
// and leadingPalette() return. The fourth byte is dropped.
Quantizer::Quantizer(const QByteArray& palette) {
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) m_entries[3 * i + c] = quint8(palette[4 * i + c]);
    }
    // -1 marks a cell that has not been looked up yet. It needs a signed type wider than a byte,
    // since 0 to 255 are all valid indices.
    m_cache.fill(-1);
}

// Finds the palette entry for a colour, searching once per cell of 8 * 8 * 8 colours. The key is
// made of the upper five bits of each channel: (200, 100, 50) gives 25, 12 and 6, so 25 * 1024 +
// 12 * 32 + 6 = 25990. Since a lookup may write to the cache, two threads must not use one
// Quantizer at the same time.
quint8 Quantizer::index(QRgb colour) {
    const int key = (qRed(colour) >> 3) << 10 | (qGreen(colour) >> 3) << 5 | qBlue(colour) >> 3;
    qint16& cached = m_cache[key];
    if (cached < 0) {
        // Nearest by squared distance to the centre of the colour's cell; the first of equals wins.
        const int r = (qRed(colour) & 0xF8) | 4, g = (qGreen(colour) & 0xF8) | 4,
                  b = (qBlue(colour) & 0xF8) | 4;
        // Measuring from the centre of the cell, (204, 100, 52) for the colour (200, 100, 50),
        // makes the cached answer independent of which colour of the cell came first.
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i < 256; ++i) {
            const int dr = r - m_entries[3 * i], dg = g - m_entries[3 * i + 1], db = b - m_entries[3 * i + 2];
            // An error in green weighs most and one in blue least: 10 off in red costs 300, 9 off
            // in green 324. The largest possible sum is 9 * 255 * 255 = 585225, far within an int.
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) bestDistance = d, best = i;
        }
        // cached is a reference into m_cache, so this assignment fills the slot for later calls.
        cached = qint16(best);
    }
    return quint8(cached);
}

// Returns one palette index per pixel, row by row from the top and without padding.
QByteArray Quantizer::map(const QImage& image) {
    // The loop reads rows as QRgb values, which needs a 32-bit format, so other formats are
    // converted first.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The width is widened before the multiplication, so the product is not limited to int. The
    // bytes start uninitialized, and the loops write each one once.
    QByteArray out(qsizetype(rgb.width()) * rgb.height(), Qt::Uninitialized);
    char* dst = out.data();
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) *dst++ = char(index(row[x]));
    }
    return out;
}

// Both sizes come from one drawing, so they show the same face.
FacePictures drawFace(int face) {
    FacePictures pictures;
    pictures.big = drawFaceImage(face);
    // The small picture is made before a number is painted on the big one; otherwise it would
    // carry a blurred copy of it. Each size then gets its own number with whole font pixels. The
    // conversion gives the small picture the same format as the big one, whatever format the
    // smooth scaling returns.
    pictures.small =
        pictures.big.scaled(kSmallWidth, kSmallHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    drawNumber(pictures.big, face, 2);
    drawNumber(pictures.small, face, 1);
    return pictures;
}

// Items come in one size, so the number goes straight onto the drawing.
QImage drawItem(int picture) {
    QImage image = drawItemImage(picture);
    drawNumber(image, picture, 2);
    return image;
}

}  // namespace demo::pictures
