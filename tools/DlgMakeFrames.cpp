#include "tools/DlgMakeFrames.h"
#include "ui_DlgMakeFrames.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>

DlgMakeFrames::DlgMakeFrames(QWidget *parent, QList<OrqParam> params,
                             const QMap<quint8, QString> &names,
                             const QMap<quint8, bool> &bufferedFlags, quint32 maxPayload)
    : QDialog(parent), ui(new Ui::DlgMakeFrames)
{
    Q_UNUSED(params)
    Q_UNUSED(names)
    Q_UNUSED(bufferedFlags)
    ui->setupUi(this);
    setWindowTitle(tr("Export frames"));
    ui->buttonBox->setStandardButtons(QDialogButtonBox::Close);
    ui->spinBox_maxLoad->setValue(int(qMin<quint32>(maxPayload, 1024)));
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
    ui->spinBox_maxLoad->hide();

    // One hexadecimal frame a line; what does not decode to a parameter is left out.
    const QStringList lines = QGuiApplication::clipboard()->text().split(
        QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        OrqFrame frame(OrqFrame::NoBudget);
        if (frame.setFrame(QByteArray::fromHex(line.toLocal8Bit())) >= 1)
            m_frames.append(frame);
    }
}

DlgMakeFrames::~DlgMakeFrames()
{
    delete ui;
}
