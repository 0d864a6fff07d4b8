#ifndef DLGMAKEFRAMES_H
#define DLGMAKEFRAMES_H

#include <QDialog>
#include <QMap>
#include <QString>
#include <QVector>

#include "device/OrqFrame.h"
#include "device/OrqParam.h"

namespace Ui {
class DlgMakeFrames;
}

// Modal dialog around the frame builder: export of a page's parameters as frames,
// or import of frames for the page.
class DlgMakeFrames : public QDialog
{
    Q_OBJECT
public:
    // Export: the page's parameters, packed within `maxPayload` bytes a frame.
    DlgMakeFrames(QWidget *parent, QVector<OrqParam> params, QMap<quint8, QString> names,
                  QMap<quint8, bool> bufferedIds, quint32 maxPayload);
    // Import: frames come from the clipboard through the builder.
    DlgMakeFrames(QWidget *parent, QMap<quint8, QString> names, QMap<quint8, bool> bufferedIds);
    ~DlgMakeFrames() override;

    // The frames the builder holds now, in view order.
    QVector<OrqFrame> frames() const;

private slots:
    void on_buttonBox_rejected();
    void on_buttonBox_accepted();

private:
    Ui::DlgMakeFrames *ui;
};

#endif
