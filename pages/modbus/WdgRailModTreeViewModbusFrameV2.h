#ifndef WDGRAILMODTREEVIEWMODBUSFRAMEV2_H
#define WDGRAILMODTREEVIEWMODBUSFRAMEV2_H

#include <QByteArray>
#include <QList>
#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>
#include <QVector>

#include "device/OrqParam.h"
#include "pages/modbus/ModbusFrameV2.h"

class QAction;
class QMenu;

// Frame table of the second-generation Modbus gateway: radio frames as top rows (their
// description text in column 0, their byte use in column 4) and their Modbus reads as
// child rows (function, slave, address, quantity, low and high threshold). The cell
// texts are the whole state; records, payloads and the load are computed from them.
//
// Adds and edits keep three limits: the number of Modbus frames, the bytes of one
// radio frame (its payload less 2) and the radio load per minute of the periodic
// radio frames (payload / minimum period). A table read from a device is shown as it
// is, and written back byte for byte until the user changes it; a record the user did
// not change keeps the bytes read even when the rows cannot show them all.
class WdgRailModTreeViewModbusFrameV2 : public QTreeView
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 49;
    static constexpr quint8 FirstFrameId = 15;

    explicit WdgRailModTreeViewModbusFrameV2(QWidget *parent = nullptr);
    ~WdgRailModTreeViewModbusFrameV2() override;

    void setMaxFrames(int frames) { m_maxFrames = frames; }
    void setMaxRadioPayload(int bytes) { m_maxRadioPayload = bytes; }
    void setMinPeriod(int minutes) { m_minPeriod = minutes; }
    int maxFrames() const { return m_maxFrames; }
    int maxRadioPayload() const { return m_maxRadioPayload; }
    int minPeriod() const { return m_minPeriod; }
    float load() const { return m_load; }
    // Radio payload / minimum period, in bytes per minute.
    float loadBudget() const;

    int frameCount() const;
    int radioFrameCount() const;

    QList<OrqParam> toParams(quint8 idOffset, quint8 maxFrames) const;
    void fromParams(const QList<OrqParam> &params);
    // What the last fromParams() could not take as it came (empty when all was fine).
    QStringList lastProblems() const { return m_problems; }

    void clearFrames();
    void addRadioFrame();
    void updateByteUsed();

    // Description text of a radio frame without its header line, and back.
    static QString radioFrameRow(const FrameSendCondition &condition);
    static FrameSendCondition parseRadioFrameText(const QString &text);
    // The record of a row as the table writes it (bit 7 from `continuation`).
    static ModbusFrameV2 frameOf(const QString &description, const QStringList &cells,
                                 bool continuation);

signals:
    void testModbusFrame(QByteArray frame);
    void nbFramChanged(int nbFrame);

public slots:
    void onCustomContextMenuRequested(const QPoint &pos);
    void onMenuNewRadioModbus(bool checked = false);
    void onMenuEditModbus(bool checked = false);
    void onMenuNewModbus(bool checked = false);
    void onMenuDelete(bool checked = false);
    void onMenuTest(bool checked = false);
    void onNewRadioModbus() { onMenuNewRadioModbus(false); }
    void onEditModbus() { onMenuEditModbus(false); }
    void onNewModbus() { onMenuNewModbus(false); }
    void onDelete() { onMenuDelete(false); }
    void onTest() { onMenuTest(false); }

private:
    enum Column { ColDescription = 0, ColFunction, ColDevice, ColAddress, ColQuantity, ColLow, ColHigh, ColumnCount };

    int radioPayloadBytes(int row, int exceptChild) const;
    void updateLoad(int exceptRow, int exceptChild);
    int bytesLeft(const QModelIndex &index) const;
    int childBytes(const QStandardItem *radio, int child) const;
    QStringList cellsOf(const QStandardItem *radio, int child) const;
    QByteArray recordOf(const QStandardItem *radio, int child) const;
    QStandardItem *radioItemOf(const QModelIndex &index) const;
    static int headerOf(const QString &description);
    static QList<QStandardItem *> frameRow(const QStringList &cells);
    QList<QStandardItem *> radioRow(const QString &description) const;
    void setFrameCells(QStandardItem *radio, int child, const QStringList &cells);
    void rowsChanged();
    void information(const QString &title, const QString &text);
    bool acceptable(int quantity);
    void select(const QModelIndex &index);

    QStandardItemModel m_model;
    QMenu *m_menu = nullptr;
    QAction *m_actNewRadio = nullptr;
    QAction *m_actEdit = nullptr;
    QAction *m_actNewModbus = nullptr;
    QAction *m_actDelete = nullptr;
    QAction *m_actTest = nullptr;
    int m_maxFrames = 0;
    int m_maxRadioPayload = 0;
    int m_minPeriod = 1;
    float m_load = 0;

    // The frame parameters as last read, slot by slot (empty: not read), and whether
    // the rows are still as they were built from them.
    QVector<QByteArray> m_readSlots;
    bool m_asRead = false;
    QStringList m_problems;
};

#endif
