/*
 * Declares the list view that holds parameters waiting for a frame, together with the calls that
 * fill it, shrink it and read back the user's selection.
 */
#ifndef WDGTREEVIEWPARAMS_H
#define WDGTREEVIEWPARAMS_H

#include <QMap>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVector>

#include "device/OrqParam.h"

class QAction;
class QMenu;

// Parameters of the frame builder not yet placed in a frame, one row each.
class WdgTreeViewParams : public QTreeView
{
    Q_OBJECT
public:
    explicit WdgTreeViewParams(QWidget *parent = nullptr);

    void addParams(QVector<OrqParam> params, QMap<quint8, QString> names);
    void setParams(QVector<OrqParam> params, QMap<quint8, QString> names);
    // Removes one equal entry per parameter given, then rebuilds the rows, which drops the
    // selection.
    void removeParams(QVector<OrqParam> params, QMap<quint8, QString> names);
    QVector<OrqParam> params() const { return paramList; }
    QVector<OrqParam> selectedParams() const;

signals:
    void onSelectedParamsToFrames();

private slots:
    void onCustomContextMenuRequested(const QPoint pos);
    void onMenuSelectedParamsToFrames(bool checked);
    void onMenuAllParamsToFrames(bool checked);

private:
    QStandardItemModel *model = nullptr;
    // Kept in the same order as the model's rows; selectedParams() indexes it by row number.
    QVector<OrqParam> paramList;
    QMenu *menu = nullptr;
    QAction *actionAddSelected = nullptr;
    QAction *actionAddAll = nullptr;
};

#endif
