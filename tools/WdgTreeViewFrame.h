#ifndef WDGTREEVIEWFRAME_H
#define WDGTREEVIEWFRAME_H

#include <QMap>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVector>

#include "device/OrqFrame.h"

class QAction;
class QMenu;

// Frames built or imported by the frame builder: one row per frame, its decoded
// parameters as child rows. The view keeps the frames themselves beside the rows,
// so the builder gets frames back rather than texts.
class WdgTreeViewFrame : public QTreeView
{
    Q_OBJECT
public:
    explicit WdgTreeViewFrame(QWidget *parent = nullptr);

    void addFrame(const OrqFrame &frame, QMap<quint8, QString> names,
                  QMap<quint8, bool> bufferedIds);
    QVector<OrqFrame> frames() const { return frameList; }
    QVector<OrqFrame> selectedFrames() const;
    void removeFrames(QVector<OrqFrame> frames, QMap<quint8, QString> names,
                      QMap<quint8, bool> bufferedIds);
    void clearFrames();

    void setImportActionVisible(bool visible);
    void setExportActionsVisible(bool visible);

    void expandFrames();
    void collapseFrames();

    void selectAll() override;

    // Texts shared with the parameter view.
    static QString paramText(const OrqParam &param, const QMap<quint8, QString> &names);
    static QString valueText(const OrqParam &param);
    static QString hexText(const QByteArray &bytes);

signals:
    void onImportFramesFromClipboard();
    void onExportSelectedFramesToClipboard();
    void onRemoveSelectedFrames();
    void onRemoveAllFrames();

private slots:
    void onCustomContextMenuRequested(const QPoint pos);
    void onMenuImportFromClipboard(bool);
    void onMenuExportToClipboard(bool);
    void onMenuExportAllToClipboard(bool);
    void onMenuRemoveFrames(bool);
    void onMenuRemoveAllFrames(bool);

private:
    // Columns to their contents, the frame column narrower where the view is too narrow.
    void sizeColumns();

    QStandardItemModel *model = nullptr;
    bool sizingQueued = false;
    QVector<OrqFrame> frameList;
    QMenu *menu = nullptr;
    QAction *actionImport = nullptr;
    QAction *actionExportSelected = nullptr;
    QAction *actionExportAll = nullptr;
    QAction *actionRemoveSelected = nullptr;
    QAction *actionRemoveAll = nullptr;
};

#endif
