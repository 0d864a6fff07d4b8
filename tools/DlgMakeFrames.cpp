/*
 * Wraps the frame builder widget in a dialog that one constructor sets up for export and the other
 * for import. Export loads the parameters and a byte budget and offers only Close; import starts
 * without parameters and offers OK and Cancel. frames() reads the builder itself, so it has to be
 * called while the dialog still exists.
 */
#include "tools/DlgMakeFrames.h"
#include "ui_DlgMakeFrames.h"

#include <QDialogButtonBox>

#include <limits>

DlgMakeFrames::DlgMakeFrames(QWidget *parent, QVector<OrqParam> params,
                             QMap<quint8, QString> names, QMap<quint8, bool> bufferedIds,
                             quint32 maxPayload)
    : QDialog(parent), ui(new Ui::DlgMakeFrames)
{
    ui->setupUi(this);
    setWindowTitle(tr("Export frames"));
    ui->buttonBox->setStandardButtons(QDialogButtonBox::Close);
    ui->widget_view->setParams(params);
    ui->widget_view->setNames(names);
    ui->widget_view->setBufferedIds(bufferedIds);
    // "No limit" must not wrap to a negative budget.
    ui->widget_view->setMaxPayload(
        int(qMin<quint32>(maxPayload, quint32(std::numeric_limits<int>::max()))));
    ui->widget_view->setExportMode();
    resize(sizeHint());
}

DlgMakeFrames::DlgMakeFrames(QWidget *parent, QMap<quint8, QString> names,
                             QMap<quint8, bool> bufferedIds)
    : QDialog(parent), ui(new Ui::DlgMakeFrames)
{
    ui->setupUi(this);
    setWindowTitle(tr("Import frames"));
    ui->buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ui->widget_view->setNames(names);
    ui->widget_view->setBufferedIds(bufferedIds);
    ui->widget_view->setImportMode();
    resize(sizeHint());
}

DlgMakeFrames::~DlgMakeFrames()
{
    delete ui;
}

QVector<OrqFrame> DlgMakeFrames::frames() const
{
    return ui->widget_view->frames();
}

// Close has the reject role as Cancel does, so the export dialog also ends here. setupUi()
// connects this slot by its name.
void DlgMakeFrames::on_buttonBox_rejected()
{
    reject();
}

void DlgMakeFrames::on_buttonBox_accepted()
{
    accept();
}
