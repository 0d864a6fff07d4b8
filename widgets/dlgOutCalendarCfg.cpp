#include "widgets/dlgOutCalendarCfg.h"

#include "ui_dlgOutCalendarCfg.h"
#include "widgets/wdgOutCalendar.h"

#include <QAbstractButton>
#include <QDialogButtonBox>

dlgOutCalendarCfg::dlgOutCalendarCfg(QWidget *parent)
    : QDialog(parent), ui(new Ui::dlgOutCalendarCfg)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &dlgOutCalendarCfg::okButtonClicked);
}

dlgOutCalendarCfg::~dlgOutCalendarCfg()
{
    delete ui;
}

wdgOutCalendar *dlgOutCalendarCfg::widget() const
{
    return ui->widget;
}

void dlgOutCalendarCfg::done(int result)
{
    // The page reads the programs back on finished() whatever the result, so the
    // editor must hold the page's programs again before the dialog finishes.
    if (result == QDialog::Accepted)
        ui->widget->commitEdits();
    else
        ui->widget->revertEdits();
    QDialog::done(result);
}

void dlgOutCalendarCfg::okButtonClicked(QAbstractButton *button)
{
    // Its role, not its text: the text is the catalogue's, which may change meanwhile.
    if (!button || ui->buttonBox->buttonRole(button) != QDialogButtonBox::AcceptRole)
        return;
    emit ui->widget->signal_saveCfgFromUi();
    accept();
}
