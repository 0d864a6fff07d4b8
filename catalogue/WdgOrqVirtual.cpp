/*
 * Shows an offline page under an identity header and turns its buttons into signals. The header
 * starts empty until setOrq() attaches a page; the page pointer serves only that one-time
 * attachment and orq(), so no click handler consults it.
 */
#include "catalogue/WdgOrqVirtual.h"
#include "ui_WdgOrqVirtual.h"

#include "catalogue/FrameHeader.h"
#include "device/OrqObject.h"

WdgOrqVirtual::WdgOrqVirtual(QWidget *parent) : QWidget(parent), ui(new Ui::WdgOrqVirtual)
{
    ui->setupUi(this);
    FrameHeader::showEmpty(ui->label_DeviceName, ui->label_DeviceDescription,
                           ui->label_DeviceTech, ui->label_image);
}

WdgOrqVirtual::~WdgOrqVirtual()
{
    delete ui;
}

void WdgOrqVirtual::setOrq(OrqObject *page)
{
    // A deleted page resets m_orq to null, which lets a new one in.
    if (m_orq || !page)
        return;
    m_orq = page;
    FrameHeader::attach(page, ui->widget_wdgOrq, ui->label_DeviceName,
                        ui->label_DeviceDescription, ui->label_DeviceTech, ui->label_image);
}

// The main window runs these commands, with or without a page attached.
void WdgOrqVirtual::on_pushButton_reload_clicked()
{
    emit reload();
}

void WdgOrqVirtual::on_pushButton_save_clicked()
{
    emit save();
}

void WdgOrqVirtual::on_pushButton_close_clicked()
{
    emit close();
}
