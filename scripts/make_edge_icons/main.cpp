// Draws the icons of the input trigger modes: a signal step with an arrow on the edge
// that counts (rising, falling or both), 64 pixels square, and 32 for the digital-input pages.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor grey(70, 70, 70);
const QColor orange(230, 120, 30);

// The arrow is vertical and its tip lands exactly on yTo. In Qt y grows downward, so dir is -1 for
// an arrow pointing up. The shaft stops 8 units short of the tip while the base of the head lies
// 10 units back, so the two overlap and no gap shows. From 46 to 18 the shaft ends at 26 and the
// head spans 28 to 18.
void arrow(QPainter &p, qreal x, qreal yFrom, qreal yTo)
{
    p.setPen(QPen(orange, 4, Qt::SolidLine, Qt::FlatCap));
    const qreal dir = yTo < yFrom ? -1 : 1;
    p.drawLine(QPointF(x, yFrom), QPointF(x, yTo - dir * 8));
    QPolygonF head;
    head << QPointF(x, yTo) << QPointF(x - 7, yTo - dir * 10) << QPointF(x + 7, yTo - dir * 10);
    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    p.drawPolygon(head);
}

// A pulse: low, up at x1, high, down at x2, low.
QImage draw(bool rising, bool falling, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out in 64 units whatever the output size. At 32 pixels the factor is
    // 0.5, which halves the pen widths as well.
    p.scale(size / 64.0, size / 64.0);
    const qreal low = 52, high = 12;
    // With both edges the pulse runs from 18 to 46; a single edge sits at 32, the middle of the
    // canvas.
    const qreal x1 = rising && falling ? 18 : 32, x2 = rising && falling ? 46 : 64;
    QPainterPath path;
    if (rising || !falling) {
        path.moveTo(2, low);
        path.lineTo(x1, low);
        path.lineTo(x1, high);
        path.lineTo(rising && falling ? x2 : 62, high);
        if (rising && falling) {
            path.lineTo(x2, low);
            path.lineTo(62, low);
        }
    } else {
        path.moveTo(2, high);
        path.lineTo(32, high);
        path.lineTo(32, low);
        path.lineTo(62, low);
    }
    p.setPen(QPen(grey, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (rising && falling) {
        // Each arrow stands in the empty space above the low level, beside its edge: at x 11 and
        // 53 for a pulse, 24 for a rise, 40 for a fall.
        arrow(p, x1 - 7, low - 6, high + 6);
        arrow(p, x2 + 7, high + 6, low - 6);
    } else if (rising) {
        arrow(p, x1 - 8, low - 6, high + 6);
    } else {
        arrow(p, 40, high + 6, low - 6);
    }
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources/counter_img>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Saving an image does not create folders, so both must exist before the loop. If one cannot
    // be made, the saves into it fail and are reported there.
    out.mkpath(QStringLiteral("ORQ_TENZO"));
    out.mkpath(QStringLiteral("ORQ_PULSA"));
    const struct
    {
        const char *name;
        bool rising;
        bool falling;
        int size;
    } icons[] = {
        {"ORQ_TENZO/both_edges_64px.png", true, true, 64},
        {"ORQ_TENZO/rising_edge_64px.png", true, false, 64},
        {"ORQ_TENZO/falling_edge_64px.png", false, true, 64},
        {"ORQ_PULSA/both_edges_32px.png", true, true, 32},
        {"ORQ_PULSA/rising_edge_32px.png", true, false, 32},
        {"ORQ_PULSA/falling_edge_32px.png", false, true, 32},
    };
    int failures = 0;
    // A failed save does not stop the loop, so one run names each icon that could not be written
    // and then returns 1.
    for (const auto &icon : icons) {
        const QString path = out.filePath(QString::fromLatin1(icon.name));
        if (!draw(icon.rising, icon.falling, icon.size).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
    }
    return failures == 0 ? 0 : 1;
}
