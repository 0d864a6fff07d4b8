#include "tools/DlgMakeFrames.h"
#include "ui_DlgMakeFrames.h"

#include <QDialogButtonBox>

DlgMakeFrames::DlgMakeFrames(QWidget *parent, QList<OrqParam> params,
                             const QMap<quint8, QString> &names,
                             const QMap<quint8, bool> &bufferedFlags, quint32 maxPayload)
    : QDialog(parent), ui(new Ui::DlgMakeFrames)
{
    Q_UNUSED(params)
    Q_UNUSED(names)
    Q_UNUSED(bufferedFlags)
    Q_UNUSED(maxPayload)
    ui->setupUi(this);
    setWindowTitle(tr("Export frames"));
    ui->buttonBox->setStandardButtons(QDialogButtonBox::Close);
}

DlgMakeFrames::DlgMakeFrames(QWidget *parent, const QMap<quint8, QString> &names,
                             const QMap<quint8, bool> &bufferedFlags)
    : QDialog(parent), ui(new Ui::DlgMakeFrames)
{
    Q_UNUSED(names)
    Q_UNUSED(bufferedFlags)
    ui->setupUi(this);
    setWindowTitle(tr("Import frames"));
    ui->buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

DlgMakeFrames::~DlgMakeFrames()
{
    delete ui;
}
