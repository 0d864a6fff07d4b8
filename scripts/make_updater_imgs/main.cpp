// Draws the play and stop icons of the tools under ":/MainWindow/img/": plain shapes
// in the tool's colours. To add an icon, write a draw function and add a line to
// `icons`, then list the new file in resources/updater_img.qrc.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

const QColor red(200, 50, 50);
const QColor green(40, 150, 70);

using DrawFn = void (*)(QPainter &, const QRectF &);

void drawPlay(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    QPolygonF t;
    t << QPointF(s * 0.25, s * 0.15) << QPointF(s * 0.85, s * 0.5) << QPointF(s * 0.25, s * 0.85);
    p.drawPolygon(t);
}

void drawStop(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawRoundedRect(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6), s * 0.08, s * 0.08);
}

struct Icon
{
    const char *file;
    int size;
    DrawFn draw;
};

const Icon icons[] = {
    {"play.png", 32, drawPlay},
    {"stop.png", 32, drawStop},
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_updater_imgs <output directory>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;
    for (const Icon &icon : icons) {
        const QString path = dir.filePath(QString::fromLatin1(icon.file));
        QImage img(icon.size, icon.size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        icon.draw(p, QRectF(0, 0, icon.size, icon.size));
        p.end();
        if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
