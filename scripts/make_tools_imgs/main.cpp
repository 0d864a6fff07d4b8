// Draws the icons of the frame builder under ":/MainWindow/img/": plain shapes in the
// tool's colours. To add an icon, write a draw function and add a line to `icons`,
// then list the new file in resources/tools_img.qrc.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor orange(230, 120, 30);
const QColor grey(70, 70, 70);
const QColor red(200, 50, 50);
const QColor green(40, 150, 70);

using DrawFn = void (*)(QPainter &, const QRectF &);

// The round join matters for the chevrons, whose corner would otherwise be cut off or run to a
// sharp point.
QPen thick(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A chevron pointing left (dir -1), right (1), down (2) or up (-2).
void chevron(QPainter &p, const QRectF &r, int dir)
{
    const qreal s = r.width();
    p.setPen(thick(grey, s * 0.12));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    // a is half the depth of the chevron along its direction and b half its opening across it. At
    // 32 pixels they are 5.76 and 9.6, so the mark is about 11.5 deep and 19 wide before the
    // stroke is added. A dir other than -1, 1 or 2 draws the upward one.
    const qreal a = s * 0.18, b = s * 0.3;
    QPolygonF line;
    if (dir == -1)
        line << QPointF(c.x() + a, c.y() - b) << QPointF(c.x() - a, c.y()) << QPointF(c.x() + a, c.y() + b);
    else if (dir == 1)
        line << QPointF(c.x() - a, c.y() - b) << QPointF(c.x() + a, c.y()) << QPointF(c.x() - a, c.y() + b);
    else if (dir == 2)
        line << QPointF(c.x() - b, c.y() - a) << QPointF(c.x(), c.y() + a) << QPointF(c.x() + b, c.y() - a);
    else
        line << QPointF(c.x() - b, c.y() + a) << QPointF(c.x(), c.y() - a) << QPointF(c.x() + b, c.y() + a);
    p.drawPolyline(line);
}

// Mirror of the orange chevron-right of the main window.
void drawChevronLeft(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(thick(orange, s * 0.14));
    p.setBrush(Qt::NoBrush);
    QPolygonF v;
    // The x values are one minus those of the right chevron: 0.35 becomes 0.65 and 0.7 becomes
    // 0.3. Change both icons together or they stop matching.
    v << QPointF(s * 0.65, s * 0.15) << QPointF(s * 0.3, s * 0.5) << QPointF(s * 0.65, s * 0.85);
    p.drawPolyline(v);
}

// Two stacked chevrons: open (down) and fold (up) every row.
void drawExpand(QPainter &p, const QRectF &r)
{
    // Each chevron is moved by 0.22 of the height from the centre, about 7 pixels at 32, so their
    // centres are some 14 apart. That is more than the depth of one chevron, which keeps them from
    // crossing.
    const qreal h = r.height() * 0.22;
    chevron(p, r.translated(0, -h), 2);
    chevron(p, r.translated(0, h), 2);
}

// The offsets are the same as in drawExpand and only the direction differs, so the two icons keep
// the same size and weight.
void drawCollapse(QPainter &p, const QRectF &r)
{
    const qreal h = r.height() * 0.22;
    chevron(p, r.translated(0, -h), -2);
    chevron(p, r.translated(0, h), -2);
}

// A broom-like sweep: three slanted strokes over a base line.
void drawClear(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(thick(grey, s * 0.08));
    p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.8, s * 0.8));
    p.setPen(thick(red, s * 0.08));
    for (int i = 0; i < 3; ++i) {
        // The strokes start at 0.3, 0.48 and 0.66 of the width and lean right by 0.12, so the last
        // one ends at 0.78, just within the base line that ends at 0.8. Their feet stop at 0.68 to
        // stay clear of that line.
        const qreal x = s * (0.3 + 0.18 * i);
        p.drawLine(QPointF(x, s * 0.68), QPointF(x + s * 0.12, s * 0.2));
    }
}

// A bin.
void drawDelete(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(thick(red, s * 0.07));
    // Without a brush drawPath leaves the bin unfilled, so the two ribs drawn later stay visible.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(s * 0.2, s * 0.25), QPointF(s * 0.8, s * 0.25));
    p.drawLine(QPointF(s * 0.4, s * 0.15), QPointF(s * 0.6, s * 0.15));
    // The path is open at the top because the lid is a separate line above it. The sides taper
    // from 0.46 of the width at the top to 0.34 at the bottom.
    QPainterPath body;
    body.moveTo(s * 0.27, s * 0.3);
    body.lineTo(s * 0.33, s * 0.85);
    body.lineTo(s * 0.67, s * 0.85);
    body.lineTo(s * 0.73, s * 0.3);
    p.drawPath(body);
    p.drawLine(QPointF(s * 0.45, s * 0.4), QPointF(s * 0.45, s * 0.75));
    p.drawLine(QPointF(s * 0.55, s * 0.4), QPointF(s * 0.55, s * 0.75));
}

// A plus sign.
void drawAdd(QPainter &p, const QRectF &r)
{
    // Both strokes run from 0.2 to 0.8 and cross at the centre, so the sign is symmetrical on a
    // square canvas.
    const qreal s = r.width();
    p.setPen(thick(green, s * 0.14));
    p.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.5, s * 0.8));
    p.drawLine(QPointF(s * 0.2, s * 0.5), QPointF(s * 0.8, s * 0.5));
}

// The draw function receives a rectangle of exactly this width and height. Those here take their
// sizes from the width, or mix it with the height, so keep the entries square.
struct Icon
{
    const char *file; // relative to the output directory
    int width;
    int height;
    DrawFn draw;
};

const Icon icons[] = {
    {"chevron-left.png", 48, 48, drawChevronLeft},
    {"expand.png", 32, 32, drawExpand},
    {"collapse.png", 32, 32, drawCollapse},
    {"clear.png", 32, 32, drawClear},
    {"delete.png", 32, 32, drawDelete},
    {"add.png", 32, 32, drawAdd},
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tools_imgs <output directory>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (const Icon &icon : icons) {
        const QString path = dir.filePath(QString::fromLatin1(icon.file));
        // The folder is made before each save, so a missing output directory is created by the
        // first icon and later calls find it there.
        if (!QDir().mkpath(QFileInfo(path).path())) {
            std::fprintf(stderr, "cannot create the folder of %s\n", qPrintable(path));
            return 1;
        }
        QImage img(icon.width, icon.height, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared before anything is drawn on it.
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The rectangle starts at (0, 0); the functions that use only the width count their
        // positions from there.
        icon.draw(p, QRectF(0, 0, icon.width, icon.height));
        p.end();
        // A failure to make the folder or to save ends the run with 1 and leaves the earlier icons
        // in place, while a wrong argument count returns 2 before anything is written.
        if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
