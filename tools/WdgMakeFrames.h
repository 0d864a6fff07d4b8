#ifndef WDGMAKEFRAMES_H
#define WDGMAKEFRAMES_H

#include <QImage>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include "device/OrqFrame.h"
#include "device/OrqParam.h"

namespace Ui {
class WdgMakeFrames;
}

// Frame builder: packs parameters into frames within a payload budget, and hands
// frames to the user as text (clipboard) or as a QR Code image, or takes them back.
class WdgMakeFrames : public QWidget
{
    Q_OBJECT
public:
    explicit WdgMakeFrames(QWidget *parent = nullptr);
    ~WdgMakeFrames() override;

    void setParams(QVector<OrqParam> params);
    void setNames(QMap<quint8, QString> names);
    void setBufferedIds(QMap<quint8, bool> bufferedIds);
    void setMaxPayload(int budget);
    void setExportMode();
    void setImportMode();
    QVector<OrqFrame> frames() const;
    void makeFrames(QVector<OrqParam> params);
    void updateFrameCounter();

    // Text form of frames: upper-case hexadecimal, frames joined by CR LF.
    static QString framesText(const QVector<OrqFrame> &frames);
    // QR Code of `text`, 350 x 350 pixels, error correction L, with its quiet zone;
    // a null image when the text cannot be encoded (empty, or too long for a code).
    static QImage qrImage(const QString &text);

private slots:
    void on_toolButton_clean_clicked();
    void on_toolButton_import_clicked();
    void on_toolButton_export_clicked();
    void onImportFramesFromClipboard();
    void onExportSelectedFramesToClipboard();
    void onExportSelectedFramesToQrCode();
    void onRemoveSelectedFrames();
    void onSelectedParamsToFrames();
    void onDeleteAllFrames();
    void onImportFramesFromClipboard(bool);
    void onExportSelectedFramesToClipboard(bool);
    void onExportAllFramesToClipboard(bool);
    void onExportSelectedFramesToQrCode(bool);
    void onExportAllFramesToQrCode(bool);
    void on_toolButton_reMakeFrames_clicked();
    void on_toolButton_addToViewFrames_clicked();
    void on_toolButton_removeFromViewFrames_clicked();
    void on_toolButton_expand_toggled(bool checked);
    void on_toolButton_collapse_clicked();

private:
    // Packs and returns what no frame of the budget can carry.
    QVector<OrqParam> pack(QVector<OrqParam> params);
    void reportUnplaced(const QVector<OrqParam> &unplaced);
    void expandIfWanted();

    Ui::WdgMakeFrames *ui;
    QMap<quint8, QString> names;
    QMap<quint8, bool> bufferedIds;
    QVector<OrqParam> sourceParams;
};

#endif
