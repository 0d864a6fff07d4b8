#include "tools/WdgDeviceUpdater.h"
#include "ui_WdgDeviceUpdater.h"

#include "device/OrqObject.h"

WdgDeviceUpdater::WdgDeviceUpdater(Comm *link, quint32 orqType, quint32 orqSubType,
                                   quint32 orqRev, quint32 nebType, qint32 nebRev,
                                   quint32 nebBleType, qint32 nebBleRev, QString *bleAddress,
                                   QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgDeviceUpdater), m_bleAddress(bleAddress)
{
    ui->setupUi(this);
    m_device = new OrqObject(link, orqType, orqSubType, orqRev, nebType, quint32(nebRev),
                             nebBleType, quint32(nebBleRev), this);
    m_device->hide();
}

WdgDeviceUpdater::WdgDeviceUpdater(Comm *link, QString *bleAddress, QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgDeviceUpdater), m_bleAddress(bleAddress)
{
    ui->setupUi(this);
    m_device = new OrqObject(link, this, false);
    m_device->hide();
}

WdgDeviceUpdater::~WdgDeviceUpdater()
{
    delete ui;
}

void WdgDeviceUpdater::on_pushButton_close_clicked()
{
    emit close();
}
