/*
 * Puts a terminal widget in a dialog and lends it out through widget() while the dialog lives.
 */
#include "tools/DlgUartTerm.h"
#include "ui_DlgUartTerm.h"

DlgUartTerm::DlgUartTerm(QWidget *parent, OrqObject *page) : QDialog(parent), ui(new Ui::DlgUartTerm)
{
    Q_UNUSED(page)
    ui->setupUi(this);
}

DlgUartTerm::~DlgUartTerm()
{
    delete ui;
}

WdgUartTerm *DlgUartTerm::widget() const
{
    return ui->widget;
}
