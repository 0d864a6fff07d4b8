#ifndef DLGMAKEFRAMES_H
#define DLGMAKEFRAMES_H

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

#include "device/OrqFrame.h"
#include "device/OrqParam.h"

namespace Ui {
class DlgMakeFrames;
}

// Modal dialog that packs a page's parameters into radio frames for export, or
// takes frames back for import.
class DlgMakeFrames : public QDialog
{
    Q_OBJECT
public:
    // Export: packs `params` into frames of at most `maxPayload` bytes.
    DlgMakeFrames(QWidget *parent, QList<OrqParam> params, const QMap<quint8, QString> &names,
                  const QMap<quint8, bool> &bufferedFlags, quint32 maxPayload);
    // Import: frames come from the clipboard.
    DlgMakeFrames(QWidget *parent, const QMap<quint8, QString> &names,
                  const QMap<quint8, bool> &bufferedFlags);
    ~DlgMakeFrames() override;

    // The frames the dialog holds after an import, in order.
    QList<OrqFrame> params() const { return m_frames; }

private:
    Ui::DlgMakeFrames *ui;
    QList<OrqFrame> m_frames;
};

#endif
