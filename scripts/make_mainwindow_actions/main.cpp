// Draws the icons of the main window's actions and of the Language menu: plain
// shapes on a transparent 32 x 32 canvas.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

const int Size = 32;
const QColor Ink(60, 60, 70);
const QColor Accent(230, 110, 20);
const QColor Blue(40, 100, 200);
const QColor Green(40, 150, 70);

// Round caps and joins let separate strokes meet at a point without a notch, as the three lines of
// the exit door do.
QPen pen(const QColor &c, qreal w = 2.5)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The head is two open strokes, not a filled triangle. For the exit arrow, which ends at (28, 16),
// the strokes run back to about x 22.3, 4 pixels above and below the shaft.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    p.setPen(pen(c, 3));
    p.drawLine(from, to);
    // The line starts at the tip and runs back along the shaft. setLength and setAngle keep the
    // start point fixed, so both copies stay attached to the tip while they turn 35 degrees to
    // either side.
    const QLineF l(to, from);
    QLineF a = l;
    a.setLength(7);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(7);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

// The path is open at the top, but drawPath would still fill it with the current brush. Call this
// before a brush is set: a new painter has none, which keeps the tray a bare outline.
void tray(QPainter &p)
{
    p.setPen(pen(Ink));
    QPainterPath path;
    path.moveTo(5, 19);
    path.lineTo(5, 27);
    path.lineTo(27, 27);
    path.lineTo(27, 19);
    p.drawPath(path);
}

// The body has its top right corner cut off. The two white rectangles reuse the Ink pen and go on
// after the body, because they lie inside it. The brush is still white on return.
void floppy(QPainter &p, const QColor &body)
{
    p.setPen(pen(Ink, 2));
    p.setBrush(body);
    QPainterPath path;
    path.moveTo(4, 4);
    path.lineTo(23, 4);
    path.lineTo(28, 9);
    path.lineTo(28, 28);
    path.lineTo(4, 28);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 12, 8));
    p.drawRect(QRectF(8, 17, 16, 11));
}

// The 28 x 20 plate leaves 2 pixels at the sides and 6 above and below on the 32-pixel canvas. The
// text uses the same rectangle, so it is centred on the plate, and the pen turns white only after
// the outline is drawn.
void badge(QPainter &p, const QString &text, const QColor &fill)
{
    p.setPen(pen(Ink, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 6, 28, 20), 4, 4);
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 6, 28, 20), Qt::AlignCenter, text);
}

// main gives each draw function a new painter on a cleared image, so pens, brushes and fonts set
// by one icon never reach the next. The file may contain a subfolder, as in "lang/en.png".
struct Icon
{
    const char *file;
    std::function<void(QPainter &)> draw;
};

const Icon icons[] = {
    {"exit.png",
     [](QPainter &p) {
         p.setPen(pen(Ink));
         p.drawLine(QPointF(18, 5), QPointF(6, 5));
         p.drawLine(QPointF(6, 5), QPointF(6, 27));
         p.drawLine(QPointF(6, 27), QPointF(18, 27));
         arrow(p, QPointF(12, 16), QPointF(28, 16), Accent);
     }},
    {"about.png",
     [](QPainter &p) {
         p.setPen(pen(Blue));
         p.setBrush(Qt::white);
         p.drawEllipse(QRectF(3, 3, 26, 26));
         // The dot and the stem are solid shapes, so the outline pen used for the circle is
         // switched off.
         p.setBrush(Blue);
         p.setPen(Qt::NoPen);
         p.drawEllipse(QRectF(14, 8, 4, 4));
         p.drawRoundedRect(QRectF(14, 14, 4, 11), 1, 1);
     }},
    {"terminal.png",
     [](QPainter &p) {
         p.setPen(pen(Ink, 2));
         p.setBrush(QColor(20, 20, 20));
         p.drawRoundedRect(QRectF(3, 5, 26, 22), 3, 3);
         p.setPen(pen(Green, 2.5));
         p.drawLine(QPointF(8, 11), QPointF(13, 16));
         p.drawLine(QPointF(13, 16), QPointF(8, 21));
         p.drawLine(QPointF(15, 22), QPointF(23, 22));
     }},
    {"save_as.png",
     [](QPainter &p) {
         floppy(p, Blue);
         p.setPen(pen(Accent, 3));
         p.drawLine(QPointF(19, 27), QPointF(29, 17));
     }},
    {"open.png",
     [](QPainter &p) {
         p.setPen(pen(Ink, 2));
         p.setBrush(QColor(240, 200, 90));
         QPainterPath back;
         back.moveTo(3, 26);
         back.lineTo(3, 7);
         back.lineTo(12, 7);
         back.lineTo(15, 10);
         back.lineTo(26, 10);
         back.lineTo(26, 14);
         // This path is left open at its lower right; the fill closes it with a straight line, and
         // the front flap drawn next covers that part.
         p.drawPath(back);
         QPainterPath front;
         front.moveTo(3, 26);
         front.lineTo(8, 14);
         front.lineTo(30, 14);
         front.lineTo(25, 26);
         front.closeSubpath();
         p.setBrush(QColor(250, 220, 120));
         p.drawPath(front);
     }},
    {"edit.png",
     [](QPainter &p) {
         p.setPen(pen(Ink, 2));
         p.setBrush(Accent);
         QPainterPath pencil;
         pencil.moveTo(22, 4);
         pencil.lineTo(28, 10);
         pencil.lineTo(11, 27);
         pencil.lineTo(4, 28);
         pencil.lineTo(5, 21);
         pencil.closeSubpath();
         p.drawPath(pencil);
         // This line joins the two corners where the body ends, marking off the pencil's point,
         // whose tip is at (4, 28).
         p.drawLine(QPointF(5, 21), QPointF(11, 27));
     }},
    {"import.png",
     [](QPainter &p) {
         tray(p);
         // The import tip stops at y 21, inside the tray walls that start at 19. The export arrow
         // below starts inside the tray and rises to y 4.
         arrow(p, QPointF(16, 3), QPointF(16, 21), Blue);
     }},
    {"export.png",
     [](QPainter &p) {
         tray(p);
         arrow(p, QPointF(16, 22), QPointF(16, 4), Green);
     }},
    {"lang/en.png", [](QPainter &p) { badge(p, QStringLiteral("EN"), QColor(30, 60, 140)); }},
    {"lang/fr.png", [](QPainter &p) { badge(p, QStringLiteral("FR"), QColor(40, 90, 200)); }},
};

} // namespace

int main(int argc, char *argv[])
{
    // Qt needs the application object before fonts can be used, and the language badges draw text.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const Icon &icon : icons) {
        QImage image(Size, Size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        icon.draw(p);
        p.end();
        const QString path = out.filePath(QString::fromLatin1(icon.file));
        // This makes the output directory too, along with subfolders such as lang. The result is
        // not tested here; a missing folder shows up as a failed save just below.
        QDir().mkpath(QFileInfo(path).path());
        // The first failure ends the run, and the icons already written stay on disk.
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
