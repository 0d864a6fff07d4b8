/*
 * Builds the start page from its form, scales three pictures into it and relays picks from the
 * model picker and the scan list. A pick travels from the child's signal through a private slot to
 * the page's own signal, and because these connections are direct, that signal goes out before the
 * child's emission returns.
 */
#include "app/WdgMain.h"
#include "ui_WdgMain.h"

#include <QPixmap>

#include "app/WdgPickOrq.h"
#include "app/WdgScanBle.h"

namespace {

QPixmap fitted(const QString &path, int side)
{
    // The side bounds the longer edge: a 300 x 100 picture with side 150 becomes 150 x 50.
    return QPixmap(path).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

WdgMain::WdgMain(QWidget *parent) : QWidget(parent), ui(new Ui::WdgMain)
{
    ui->setupUi(this);

    // Written without the slash and suffix; the image reader finds the PNG.
    ui->label_image->setPixmap(fitted(QStringLiteral(":MainWindow/img/Commun/velto-orbiq_logo-orange"), 150));
    ui->label_USB->setPixmap(fitted(QStringLiteral(":/MainWindow/img/USB.png"), 50));
    ui->label_BLE->setPixmap(fitted(QStringLiteral(":/MainWindow/img/BLE_big.png"), 50));

    // Direct: the main window handles a pick inside the child's emission.
    connect(ui->widgetPickOrq, &WdgPickOrq::OnOrqPicked, this, &WdgMain::_onOrqPicked,
            Qt::DirectConnection);
    connect(ui->widgetScanBle, &WdgScanBle::OnOrqBlePicked, this, &WdgMain::_onOrqBlePicked,
            Qt::DirectConnection);
    connect(ui->widgetScanBle, &WdgScanBle::OnNebBlePicked, this, &WdgMain::_onNebBlePicked,
            Qt::DirectConnection);
}

WdgMain::~WdgMain()
{
    delete ui;
}

void WdgMain::_onOrqPicked(int orqType, int orqSubType, int orqRev, int nebType)
{
    emit OnOrqPicked(orqType, orqSubType, orqRev, nebType);
}

void WdgMain::_onOrqBlePicked(QString address)
{
    emit OnOrqBlePicked(address);
}

void WdgMain::_onNebBlePicked(QString address)
{
    emit OnNebBlePicked(address);
}
