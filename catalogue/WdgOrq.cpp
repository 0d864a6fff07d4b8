/*
 * Hosts a connected device's page under an identity header and passes button clicks on to it. The
 * header starts empty, setOrq() fills it, and default, apply and reload then reach the page only
 * through admitted(), which needs a live page before it asks the gate. Close skips the gate and
 * just signals.
 */
#include "catalogue/WdgOrq.h"
#include "ui_WdgOrq.h"

#include "catalogue/FrameHeader.h"
#include "device/OrqObject.h"

WdgOrq::WdgOrq(QWidget *parent) : QWidget(parent), ui(new Ui::WdgOrq)
{
    ui->setupUi(this);
    FrameHeader::showEmpty(ui->label_DeviceName, ui->label_DeviceDescription,
                           ui->label_DeviceTech, ui->label_image);
}

WdgOrq::~WdgOrq()
{
    delete ui;
}

void WdgOrq::setOrq(OrqObject *page, LinkKind kind)
{
    // m_orq turns null when its page is deleted, so another page can be attached after that.
    if (m_orq || !page)
        return;
    m_orq = page;
    FrameHeader::attach(page, ui->widget_wdgOrq, ui->label_DeviceName,
                        ui->label_DeviceDescription, ui->label_DeviceTech, ui->label_image);
    // Only a Bluetooth LE device can be let go from here; a cable is simply unplugged.
    ui->pushButton_close->setVisible(kind < LinkKindUsbHid || kind > LinkKindUsbSerial);
}

void WdgOrq::on_pushButton_default_clicked()
{
    if (admitted())
        m_orq->restoreDefaults();
}

void WdgOrq::on_pushButton_apply_clicked()
{
    if (admitted())
        m_orq->apply();
}

void WdgOrq::on_pushButton_reload_clicked()
{
    if (admitted())
        m_orq->reload();
}

void WdgOrq::on_pushButton_close_clicked()
{
    if (m_orq)
        emit close();
}
