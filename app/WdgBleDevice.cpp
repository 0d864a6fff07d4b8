/*
 * Fills one row of the scan list: plain label texts for name, address and signal, and a picture
 * found by searching the advertised name for known markers. The name is first resolved to a
 * resource path, and a pixmap is fetched only if that path differs from the one the row already
 * has. Scaled pixmaps are shared through the application-wide QPixmapCache, so rows with the same
 * picture reuse one scaled copy.
 */
#include "app/WdgBleDevice.h"

#include <QPixmap>
#include <QPixmapCache>

#include "ui_WdgBleDevice.h"

namespace {
// One matching rule: either marker, found anywhere in the name and in any letter case, selects the
// picture.
struct PictureRow
{
    const char *marker;
    const char *otherMarker; // null when the row has one marker
    const char *path;
};

// Tried in order; the first row whose marker occurs in the name wins.
const PictureRow pictureRows[] = {
    {"lw8-pyraxp", "xev-pyraxp", ":/orq/imgs/ORQ_LW8_PYRA2P_face.png"},
    {"sf8-pyraxp", nullptr, ":/orq/imgs/ORQ_SF8_PYRA2P_face.png"},
    {"lw8-nudra4", "xev-nudra4", ":/orq/imgs/ORQ_LW8_NUDRA4_QR_face.png"},
    {"sf8-nudra4", nullptr, ":/orq/imgs/ORQ_SF8_NUDRA4_QR_face.png"},
    {"lw8-krion", "xev-krion", ":/orq/imgs/ORQ_LW8_KRION_face.png"},
    {"sf8-krion", nullptr, ":/orq/imgs/ORQ_SF8_KRION_face.png"},
    {"nivo", nullptr, ":/orq/imgs/ORQ_NIVO.png"},
    {"zenta", nullptr, ":/orq/imgs/ORQ_ZENTAAIR.png"},
    {"krion", nullptr, ":/orq/imgs/ORQ_LW8_KRION_face.png"},
    {"humo1", nullptr, ":/orq/imgs/ORQ_HUMO.png"},
    {"zqv", nullptr, ":/orq/imgs/ORQ_GREX.png"},
    {"omnix", "omx", ":/orq/imgs/ORQ_OMNIX.png"},
    {"mano", nullptr, ":/orq/imgs/ORQ_MANO.png"},
    {"hopr", nullptr, ":/orq/imgs/ORQ_HOPR.png"},
    {"vizo-qbar", nullptr, ":/orq/imgs/ORQ_VIZO.png"},
    {"quiro", nullptr, ":/orq/imgs/ORQ_QUIRO.png"},
    {"agrel", nullptr, ":/orq/imgs/ORQ_OMNIX.png"},
};
const char defaultPicture[] = ":/MainWindow/img/BLE_big.png";

constexpr int PictureSize = 64;
}

WdgBleDevice::WdgBleDevice(QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgBleDevice)
{
    ui->setupUi(this);
}

WdgBleDevice::~WdgBleDevice()
{
    delete ui;
}

void WdgBleDevice::setName(const QString &name)
{
    ui->label_advName->setText(name);
}

void WdgBleDevice::setAddress(const QString &address)
{
    ui->label_bleAddr->setText(address);
}

void WdgBleDevice::setRssi(qint16 rssi)
{
    ui->label_bleRssi->setText(QString::number(rssi));
}

QString WdgBleDevice::imagePathFor(const QString &advertisedName)
{
    // Specific rows have to stay above general ones. "SF8-KRION-01" contains both "sf8-krion" and
    // "krion": the earlier row gives it the SF8 picture, and with the "krion" row first it would
    // get the LW8 one.
    for (const PictureRow &row : pictureRows) {
        if (advertisedName.contains(QLatin1String(row.marker), Qt::CaseInsensitive)
            || (row.otherMarker
                && advertisedName.contains(QLatin1String(row.otherMarker), Qt::CaseInsensitive)))
            return QString::fromLatin1(row.path);
    }
    return QString::fromLatin1(defaultPicture);
}

void WdgBleDevice::setImage(const QString &advertisedName)
{
    const QString path = imagePathFor(advertisedName);
    // The scan list shows every row through one of these: the same picture again
    // costs nothing, and each picture is scaled once.
    if (path == m_imagePath)
        return;
    // Remembered before loading, so a picture that fails to load is not tried again until the path
    // changes.
    m_imagePath = path;
    // The suffix keeps this scaled copy apart from other sizes of the same file in the shared
    // cache.
    const QString key = path + QStringLiteral("@row");
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(path);
        if (!picture.isNull()) {
            picture = picture.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
            QPixmapCache::insert(key, picture);
        }
    }
    if (picture.isNull())
        ui->label_image->clear();
    else
        ui->label_image->setPixmap(picture);
}
