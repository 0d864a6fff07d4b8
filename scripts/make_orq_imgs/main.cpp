// Draws the neutral model pictures that the catalogue and the scan list show: a plain
// outline of the housing with the model code and the radio family written on it.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The shape picks the branch in draw, which fixes the outline as well as where the code and the
// radio label go.
enum class Shape { Box, Rail, Probe, Unknown };

// The strings are read as Latin-1. The file name is used as it stands under the output directory,
// and the code is the text painted on the housing, which need not match the file name.
struct Picture
{
    const char *file;
    const char *code;
    const char *radio; // empty for none
    Shape shape;
};

const Picture pictures[] = {
    {"ORQ_ZENTAAIR.png", "ZENTA AIR", "", Shape::Box},
    {"ORQ_LW8_NUDRA4_QR_face.png", "NUDRA4", "LW8", Shape::Box},
    {"ORQ_SF8_NUDRA4_QR_face.png", "NUDRA4", "SF8", Shape::Box},
    {"ORQ_LW8_PYRA2P_face.png", "PYRAxP", "LW8", Shape::Probe},
    {"ORQ_SF8_PYRA2P_face.png", "PYRAxP", "SF8", Shape::Probe},
    {"ORQ_SF8_RAILMOD_profil.png", "RAILMOD", "SF8", Shape::Rail},
    {"ORQ_LW8_RAILMOD_profil.png", "RAILMOD", "LW8", Shape::Rail},
    {"ORQ_OMNIX.png", "OMNIX", "", Shape::Box},
    {"ORQ_SF8_KRION_face.png", "KRION", "SF8", Shape::Probe},
    {"ORQ_LW8_KRION_face.png", "KRION", "LW8", Shape::Probe},
    {"NIVO_waves.png", "NIVO", "", Shape::Box},
    {"ORQ_NIVO.png", "NIVO", "", Shape::Box},
    {"ORQ_HUMO.png", "HUMO", "", Shape::Box},
    {"ORQ_MANO.png", "MANO", "", Shape::Probe},
    {"ORQ_GREX.png", "GREX", "", Shape::Box},
    {"ORQ_HOPR.png", "HOPR", "", Shape::Box},
    {"ORQ_SF8_RAILD21_profil.png", "RAILD21", "SF8", Shape::Rail},
    {"ORQ_LW8_RAILD21_profil.png", "RAILD21", "LW8", Shape::Rail},
    {"ORQ_SF8_RAILD44_profil.png", "RAILD44", "SF8", Shape::Rail},
    {"ORQ_LW8_RAILD44_profil.png", "RAILD44", "LW8", Shape::Rail},
    {"ORQ_SF8_RAILD80_profil.png", "RAILD80", "SF8", Shape::Rail},
    {"ORQ_LW8_RAILD80_profil.png", "RAILD80", "LW8", Shape::Rail},
    {"ORQ_SF8_RAILD88_profil.png", "RAILD88", "SF8", Shape::Rail},
    {"ORQ_LW8_RAILD88_profil.png", "RAILD88", "LW8", Shape::Rail},
    {"ORQ_SF8_RAILD160_profil.png", "RAILD160", "SF8", Shape::Rail},
    {"ORQ_LW8_RAILD160_profil.png", "RAILD160", "LW8", Shape::Rail},
    {"PYRA2D_SIGFOX_2_440x440.png", "PYRAxD", "SF8", Shape::Probe},
    {"PYRA2D_LORA_2_440x440.png", "PYRAxD", "LW8", Shape::Probe},
    {"ORQ_ZENTA_Sigfox.png", "ZENTA", "SF8", Shape::Box},
    {"ORQ_ZENTA_LoRaWAN.png", "ZENTA", "LW8", Shape::Box},
    {"ORQ_LW8_RAILDIO8_GPS_profil.png", "RAILDIO8 GPS", "LW8", Shape::Rail},
    {"ORQ_LW8_RAILDIO16_GPS_profil.png", "RAILDIO16 GPS", "LW8", Shape::Rail},
    {"ORQ_VIZO.png", "VIZO", "", Shape::Box},
    {"ORQ_QUIRO.png", "QUIRO", "", Shape::Box},
    {"orq_unknow.png", "?", "", Shape::Unknown},
};

// The coordinates in draw are absolute and made for 240 pixels. Changing this value alone crops
// the pictures or leaves a margin; it does not scale them.
const int side = 240;
const QColor outline(70, 70, 70);
const QColor body(236, 236, 236);
const QColor accent(230, 120, 30);

// The caller's pen gives the colour. Shrinking stops at 10 pixels even if the text is still too
// wide, and only the width is compared.
void drawText(QPainter &p, const QRectF &r, const QString &text, int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Shrink long codes until they fit the housing.
    while (pixelSize > 10 && QFontMetricsF(f).horizontalAdvance(text) > r.width()) {
        // The counter and the font are lowered together, since the loop tests one and measures
        // with the other.
        --pixelSize;
        f.setPixelSize(pixelSize);
    }
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
}

// Pictures without a radio family get no label at all. Otherwise the corner radius is half the
// height, which makes a pill: the 70 x 28 labels get a radius of 14 and text of 16 pixels, cut
// down from 16.8.
void drawRadio(QPainter &p, const QRectF &r, const QString &radio)
{
    if (radio.isEmpty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(Qt::white);
    drawText(p, r, radio, int(r.height() * 0.6), true);
}

QImage draw(const Picture &pic)
{
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString code = QString::fromLatin1(pic.code);
    const QString radio = QString::fromLatin1(pic.radio);
    // This pen and brush draw the housing of the first three shapes. The unknown shape replaces
    // both.
    p.setPen(QPen(outline, 4));
    p.setBrush(body);

    switch (pic.shape) {
    case Shape::Box: {
        const QRectF housing(30, 30, 180, 180);
        p.drawRoundedRect(housing, 28, 28);
        p.setBrush(Qt::white);
        p.setPen(QPen(outline, 2));
        p.drawEllipse(QPointF(120, 75), 22, 22);
        // The code must be written in the outline colour before drawRadio, which leaves the pen
        // white.
        p.setPen(outline);
        drawText(p, QRectF(40, 110, 160, 40), code, 28, true);
        drawRadio(p, QRectF(85, 160, 70, 28), radio);
        break;
    }
    case Shape::Probe: {
        const QRectF housing(45, 20, 150, 150);
        p.drawRoundedRect(housing, 22, 22);
        p.setBrush(outline);
        // The collar and the cable are centred under the housing on x 120: the collar is 16 wide
        // from 112 and joins the housing at 170, and the cable goes on from 190 to 225.
        p.drawRect(QRectF(112, 170, 16, 20));
        p.setPen(QPen(outline, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(120, 190), QPointF(120, 225));
        p.setPen(outline);
        drawText(p, QRectF(52, 50, 136, 40), code, 26, true);
        drawRadio(p, QRectF(85, 110, 70, 28), radio);
        break;
    }
    case Shape::Rail: {
        const QRectF housing(55, 25, 130, 190);
        p.drawRect(housing);
        p.setBrush(QColor(200, 200, 200));
        p.setPen(QPen(outline, 2));
        // Four terminals sit along each end. They start at x 67, 95, 123 and 151, and the last one
        // ends at 173, so 12 pixels remain on both sides of the housing, which spans 55 to 185.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(67 + i * 28, 33, 22, 18));
            p.drawRect(QRectF(67 + i * 28, 189, 22, 18));
        }
        p.setPen(QPen(outline, 3));
        // The line is broken at the housing edges, so the rail seems to pass behind it.
        p.drawLine(QPointF(20, 120), QPointF(55, 120));
        p.drawLine(QPointF(185, 120), QPointF(220, 120));
        p.setPen(outline);
        drawText(p, QRectF(62, 70, 116, 40), code, 24, true);
        drawRadio(p, QRectF(85, 125, 70, 28), radio);
        break;
    }
    case Shape::Unknown: {
        // The dashed outline without a fill sets this picture apart from the real housings. It
        // takes no radio label, and the code is drawn at up to 110 pixels across the middle.
        p.setPen(QPen(outline, 4, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(30, 30, 180, 180), 28, 28);
        p.setPen(outline);
        drawText(p, QRectF(40, 40, 160, 160), code, 110, true);
        break;
    }
    }
    // Painting ends before the image is handed back, so the caller receives a finished picture.
    p.end();
    return img;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_orq_imgs <output directory>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // One check before the loop is enough because no file name in the table has a subfolder. A new
    // entry with one would need its folder made as well.
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Picture &pic : pictures) {
        const QString path = dir.filePath(QString::fromLatin1(pic.file));
        // The run stops at the first picture that cannot be saved; the ones before it remain.
        if (!draw(pic).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
