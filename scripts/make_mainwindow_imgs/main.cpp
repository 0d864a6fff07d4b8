// Draws the program icons under ":/MainWindow/img/": plain shapes in the tool's
// colours. To add an icon, write a draw function and add a line to `icons`, then
// list the new file in resources/mainwindow_img.qrc.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {

const QColor orange(230, 120, 30);
const QColor grey(70, 70, 70);
const QColor lightGrey(150, 150, 150);
const QColor blue(31, 117, 204);
const QColor red(200, 50, 50);
const QColor green(40, 150, 70);

using DrawFn = void (*)(QPainter &, const QRectF &);

// The text takes its colour from the pen the caller has set, so set the pen first. Only the width
// is fitted, down to 6 pixels at the least; the height of the rectangle is not checked, and the
// font stays set on the painter.
void drawText(QPainter &p, const QRectF &r, const QString &text, qreal pixelSize, bool bold,
              int flags = Qt::AlignCenter)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel sizes are whole numbers, so the fraction is dropped: the help icon asks for 0.7 * 36 =
    // 25.2 and gets 25.
    f.setPixelSize(int(pixelSize));
    f.setBold(bold);
    // Shrink long texts until they fit.
    while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(text) > r.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.drawText(r, flags, text);
}

// An arc of a circle ending in an arrow head (angles in degrees, counter-clockwise).
void arrowArc(QPainter &p, const QPointF &c, qreal radius, qreal startDeg, qreal spanDeg,
              qreal width, const QColor &color)
{
    // The flat cap ends the arc exactly at its end angle, where the base of the arrow head is
    // placed.
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    // drawArc counts in sixteenths of a degree, so a span of 290 degrees is passed as 4640.
    p.drawArc(box, int(startDeg * 16), int(spanDeg * 16));
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    // The sine is subtracted because angles run counter-clockwise while y grows downward.
    const QPointF tip(c.x() + radius * qCos(end), c.y() - radius * qSin(end));
    // Tangent in the direction of travel.
    const qreal dir = spanDeg >= 0 ? 1 : -1;
    // At an end angle of 0 degrees a counter-clockwise arc arrives moving up the screen, which
    // gives (0, -1). A negative span flips the direction.
    const QPointF tangent(-qSin(end) * dir, -qCos(end) * dir);
    const QPointF normal(qCos(end), -qSin(end));
    const qreal h = width * 1.6;
    QPolygonF head;
    // The point lies h beyond the end of the arc, and the base reaches h to either side of it. For
    // the reload icon the stroke is 3.84 wide, so h is about 6.1 and the base about 12.3. Allow
    // for this extra length when choosing a span, or the head runs into the start of the arc.
    head << tip + tangent * h << tip + normal * h << tip - normal * h;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(head);
}

// Three arcs opening to the right, as radio waves leaving a point.
void waves(QPainter &p, const QPointF &origin, qreal step, qreal width, const QColor &color)
{
    // The pen and the empty brush set here remain after the call, so callers that go on drawing
    // set their own.
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        // The radii are one, two and three steps, and each arc starts at -45 degrees and spans 90,
        // which centres it on the horizontal through the origin.
        const qreal r = step * i;
        p.drawArc(QRectF(origin.x() - r, origin.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

// Sizes come from the width alone, so pass a square. With side s the outermost wave reaches 0.3 +
// 3 * 0.17 = 0.81 of s, plus half a stroke, which keeps it inside the tile.
void veltoMark(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    p.drawRoundedRect(r, r.width() * 0.2, r.width() * 0.2);
    const qreal s = r.width();
    const QPointF dot(r.left() + s * 0.3, r.center().y());
    p.setBrush(Qt::white);
    p.drawEllipse(dot, s * 0.08, s * 0.08);
    waves(p, dot, s * 0.17, s * 0.07, Qt::white);
}

void drawVeltoIcon(QPainter &p, const QRectF &r)
{
    veltoMark(p, r.adjusted(4, 4, -4, -4));
}

// The mark is a square as high as the canvas less 4 pixels on each side, and the texts start to
// its right. At 150 x 50 the mark is 42 wide, the name fills x 56 to 146 and the second line x 58
// to 148. Both texts would lose their room if the canvas became nearly square.
void drawLogo(QPainter &p, const QRectF &r)
{
    const qreal h = r.height();
    veltoMark(p, QRectF(r.left() + 4, r.top() + 4, h - 8, h - 8));
    p.setPen(orange);
    drawText(p, QRectF(r.left() + h + 6, r.top() + h * 0.08, r.width() - h - 10, h * 0.5),
             QStringLiteral("VELTO"), h * 0.42, true, Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(grey);
    drawText(p, QRectF(r.left() + h + 8, r.top() + h * 0.55, r.width() - h - 10, h * 0.35),
             QStringLiteral("ORBIQ"), h * 0.28, false, Qt::AlignLeft | Qt::AlignVCenter);
}

void drawClose(QPainter &p, const QRectF &r)
{
    const QRectF c = r.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(c);
    // The inset keeps the cross inside the disc: at 32 pixels the disc is 28 wide, m is 8.4 and
    // the strokes run between 10.4 and 21.6.
    const qreal m = c.width() * 0.3;
    p.setPen(QPen(Qt::white, c.width() * 0.13, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c.topLeft() + QPointF(m, m), c.bottomRight() - QPointF(m, m));
    p.drawLine(c.topRight() + QPointF(-m, m), c.bottomLeft() + QPointF(m, -m));
}

void drawReload(QPainter &p, const QRectF &r)
{
    // The arc starts at 110 degrees and ends at 400, which is 40, so a gap of 70 degrees is left
    // for the arrow head.
    arrowArc(p, r.center(), r.width() * 0.32, 110, 290, r.width() * 0.12, blue);
}

// Positions are fractions of the width counted from zero, not from r.left(), so the rectangle must
// be square and start at the origin, as main passes it. The same holds for the other functions
// here that build their points from s alone.
void drawSave(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    // Tray.
    p.setPen(QPen(grey, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF tray;
    tray << QPointF(s * 0.12, s * 0.6) << QPointF(s * 0.12, s * 0.88) << QPointF(s * 0.88, s * 0.88)
         << QPointF(s * 0.88, s * 0.6);
    p.drawPolyline(tray);
    // Arrow into it.
    p.setPen(QPen(green, s * 0.13, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(s * 0.5, s * 0.08), QPointF(s * 0.5, s * 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    QPolygonF head;
    // The head starts at 0.45, a little above the end of the shaft at 0.5, so they overlap. Its
    // tip at 0.74 ends inside the tray, which spans 0.6 to 0.88.
    head << QPointF(s * 0.26, s * 0.45) << QPointF(s * 0.74, s * 0.45) << QPointF(s * 0.5, s * 0.74);
    p.drawPolygon(head);
}

void drawUsb(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    // Cable.
    p.setPen(QPen(grey, s * 0.08, Qt::SolidLine, Qt::RoundCap));
    // The cable starts at 0.62, inside the plug body that ends at 0.65. It is drawn first so that
    // the body covers its rounded upper end.
    p.drawLine(QPointF(s * 0.5, s * 0.62), QPointF(s * 0.5, s * 0.95));
    // Plug body and metal shell with its two holes.
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(s * 0.3, s * 0.35, s * 0.4, s * 0.3), s * 0.05, s * 0.05);
    p.setBrush(lightGrey);
    p.drawRect(QRectF(s * 0.35, s * 0.05, s * 0.3, s * 0.3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.41, s * 0.12, s * 0.06, s * 0.06));
    p.drawRect(QRectF(s * 0.53, s * 0.12, s * 0.06, s * 0.06));
    p.setPen(Qt::white);
    // At 50 pixels this asks for 7.5 and starts at 7, so drawText can shrink the word by one pixel
    // at most.
    drawText(p, QRectF(s * 0.3, s * 0.38, s * 0.4, s * 0.24), QStringLiteral("USB"), s * 0.15, true);
}

void drawBleBig(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(r.adjusted(4, 4, -4, -4));
    // The dot and the waves are raised to 0.42 of the height to leave the lower part of the disc
    // to the text.
    const QPointF dot(s * 0.3, s * 0.42);
    p.setBrush(Qt::white);
    p.drawEllipse(dot, s * 0.06, s * 0.06);
    waves(p, dot, s * 0.13, s * 0.055, Qt::white);
    p.setPen(Qt::white);
    drawText(p, QRectF(s * 0.2, s * 0.62, s * 0.6, s * 0.2), QStringLiteral("BLE"), s * 0.17, true);
}

void drawHelpSmall(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    p.setPen(Qt::white);
    drawText(p, r, QStringLiteral("?"), r.height() * 0.7, true);
}

void drawChevronRight(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(QPen(orange, s * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF v;
    v << QPointF(s * 0.35, s * 0.15) << QPointF(s * 0.7, s * 0.5) << QPointF(s * 0.35, s * 0.85);
    p.drawPolyline(v);
}

void drawRssi(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    for (int i = 0; i < 4; ++i) {
        // The bars stand on a common base at 0.95 and grow from 0.25 to 0.91 of the side; at 32
        // pixels that is 8 to about 29 pixels.
        const qreal h = s * (0.25 + 0.22 * i);
        p.drawRect(QRectF(s * (0.08 + 0.23 * i), s * 0.95 - h, s * 0.16, h));
    }
}

void drawSoftwareUpdate(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    // The arcs cover 30 to 180 and 210 to 360 degrees. Each arrow head points into the 30-degree
    // gap before the start of the other arc.
    arrowArc(p, r.center(), s * 0.36, 30, 150, s * 0.09, green);
    arrowArc(p, r.center(), s * 0.36, 210, 150, s * 0.09, green);
    p.setPen(QPen(grey, s * 0.09, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(s * 0.5, s * 0.3), QPointF(s * 0.5, s * 0.55));
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    QPolygonF head;
    head << QPointF(s * 0.37, s * 0.52) << QPointF(s * 0.63, s * 0.52) << QPointF(s * 0.5, s * 0.7);
    p.drawPolygon(head);
}

// The small logo of the old-generation pages: the mark over the name.
void drawFlatLogo(QPainter &p, const QRectF &r)
{
    const qreal h = r.height();
    // On a 100 x 59 canvas the mark is 32.45 high and the name gets the 24.55 pixels below it,
    // ending one pixel above the bottom.
    const qreal mark = h * 0.55;
    veltoMark(p, QRectF(r.center().x() - mark / 2, r.top() + 1, mark, mark));
    p.setPen(orange);
    drawText(p, QRectF(r.left(), r.top() + mark + 1, r.width(), h - mark - 2), QStringLiteral("VELTO"),
             h * 0.36, true);
}

// The header logo of the second digital-input page: the mark beside the name on a white tile.
void drawTileLogo(QPainter &p, const QRectF &r)
{
    const qreal h = r.height();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    // At 100 x 59 the mark is 29.5 wide, so the name starts at x 38.5 and has 58.5 pixels before
    // drawText begins to shrink it.
    const qreal mark = h * 0.5;
    veltoMark(p, QRectF(r.left() + 6, r.center().y() - mark / 2, mark, mark));
    p.setPen(orange);
    drawText(p, QRectF(r.left() + mark + 9, r.top(), r.width() - mark - 12, h), QStringLiteral("VELTO"),
             h * 0.3, true, Qt::AlignLeft | Qt::AlignVCenter);
}

// The write buttons' icon of the old-generation pages: a USB plug lying down.
void drawUsbSmall(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    p.setPen(Qt::NoPen);
    // The whole plug is white without an outline, so it can be seen only on a darker background.
    p.setBrush(Qt::white);
    // Cable, body and shell meet at 0.3 and 0.7 of the width: at 20 pixels they cover 0 to 6, 6 to
    // 14 and 14 to 20.
    p.drawRect(QRectF(0, h * 0.45, w * 0.3, h * 0.1));
    p.drawRoundedRect(QRectF(w * 0.3, h * 0.15, w * 0.4, h * 0.7), 1, 1);
    p.drawRect(QRectF(w * 0.7, h * 0.25, w * 0.3, h * 0.5));
}

// The width and height are both the size of the image and the rectangle handed to the draw
// function. Check that function's proportions before changing them, since several work from the
// width alone.
struct Icon
{
    const char *file; // relative to the output directory
    int width;
    int height;
    DrawFn draw;
};

const Icon icons[] = {
    {"velto_icon.png", 128, 128, drawVeltoIcon},
    // The start page shows the logo 150 wide and the USB picture 50 wide: made at that
    // size, nothing is scaled when the first window opens.
    {"Commun/velto-orbiq_logo-orange.png", 150, 50, drawLogo},
    {"close.png", 32, 32, drawClose},
    {"reload.png", 32, 32, drawReload},
    {"save.png", 32, 32, drawSave},
    {"USB.png", 50, 50, drawUsb},
    {"BLE_big.png", 128, 128, drawBleBig},
    {"help_small.png", 36, 36, drawHelpSmall},
    {"chevron-right.png", 48, 48, drawChevronRight},
    {"rssi.png", 32, 32, drawRssi},
    {"software-update.png", 32, 32, drawSoftwareUpdate},
    {"Commun/velto_flat_small.png", 100, 59, drawFlatLogo},
    {"Commun/usb_h10px.png", 20, 10, drawUsbSmall},
    {"Commun/velto_logo_2011_cmjn.png", 100, 59, drawTileLogo},
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_mainwindow_imgs <output directory>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (const Icon &icon : icons) {
        const QString path = dir.filePath(QString::fromLatin1(icon.file));
        // Some entries lie in the Commun subfolder, so the folder is made for each file. mkpath
        // also succeeds when the folder is already there.
        if (!QDir().mkpath(QFileInfo(path).path())) {
            std::fprintf(stderr, "cannot create the folder of %s\n", qPrintable(path));
            return 1;
        }
        QImage img(icon.width, icon.height, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The rectangle starts at (0, 0), which the functions that ignore its left and top rely
        // on.
        icon.draw(p, QRectF(0, 0, icon.width, icon.height));
        // Painting is finished before the image is saved. The first file that cannot be written
        // ends the run with 1; a wrong argument count returns 2.
        p.end();
        if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
