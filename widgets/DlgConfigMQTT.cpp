#include "widgets/DlgConfigMQTT.h"
#include "ui_DlgConfigMQTT.h"

#include <QPointer>
#include <QPushButton>

#include "widgets/WdgConfigMQTT.h"

DlgConfigMQTT::DlgConfigMQTT(QWidget *parent) : QDialog(parent), ui(new Ui::DlgConfigMQTT)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &DlgConfigMQTT::okButtonClicked);
}

DlgConfigMQTT::~DlgConfigMQTT()
{
    delete ui;
}

WdgConfigMQTT *DlgConfigMQTT::widget() const
{
    return ui->widget;
}

void DlgConfigMQTT::showEvent(QShowEvent *event)
{
    // Without the modem's files there is nothing to confirm: OK would overwrite
    // the modem's configuration with empty fields.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ui->widget->isPulled());
    QDialog::showEvent(event);
}

void DlgConfigMQTT::okButtonClicked(QAbstractButton *button)
{
    // The push waits in nested event loops, where anything may happen to the dialog.
    const QPointer<DlgConfigMQTT> self(this);
    if (button == ui->buttonBox->button(QDialogButtonBox::Ok)) {
        ui->buttonBox->setEnabled(false);
        emit ui->widget->signal_PushInSimcom();
    }
    if (self)
        accept();
}
