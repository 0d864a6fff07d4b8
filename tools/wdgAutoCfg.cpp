#include "tools/wdgAutoCfg.h"
#include "ui_wdgAutoCfg.h"

wdgAutoCfg::wdgAutoCfg(QWidget *parent) : QWidget(parent), ui(new Ui::wdgAutoCfg)
{
    ui->setupUi(this);
}

wdgAutoCfg::~wdgAutoCfg()
{
    delete ui;
}

void wdgAutoCfg::on_pushButton_close_clicked()
{
    emit close();
}
