#ifndef WDGRAILMODTREEVIEWMODBUSFRAMEV2_H
#define WDGRAILMODTREEVIEWMODBUSFRAMEV2_H

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "device/OrqParam.h"
#include "pages/modbus/ModbusFrameTreeView.h"
#include "pages/modbus/ModbusFrameV2.h"

class DlgRailModFrameV2;

// Frame table of the second-generation Modbus gateway: radio frames as top rows (their
// description text in column 0, their byte use in column 4) and their Modbus reads as
// child rows (function, slave, address, quantity, low and high threshold).
//
// Adds and edits keep three limits: the number of Modbus frames, the bytes of one
// radio frame (its payload less 2) and the radio load per minute of the periodic
// radio frames (payload / minimum period). The table stops at the first empty record.
class WdgRailModTreeViewModbusFrameV2 : public ModbusFrameTreeView
{
    Q_OBJECT
public:
    explicit WdgRailModTreeViewModbusFrameV2(QWidget *parent = nullptr);

    void setMinPeriod(int minutes) { m_minPeriod = minutes; }
    int minPeriod() const { return m_minPeriod; }
    float load() const { return m_load; }
    // Radio payload / minimum period, in bytes per minute.
    float loadBudget() const;

    void fromParams(const QList<OrqParam> &params) override;

    // Description text of a radio frame without its header line, and back.
    static QString radioFrameRow(const FrameSendCondition &condition);
    static FrameSendCondition parseRadioFrameText(const QString &text);

public slots:
    void onMenuNewRadioModbus(bool checked = false) override;
    void onMenuEditModbus(bool checked = false) override;
    void onMenuNewModbus(bool checked = false) override;

protected:
    int functionIndexOf(const QString &text) const override;
    // A radio frame's description stands for its send condition.
    QVariant meaningOf(int column, const QString &text) const override;
    QByteArray builtRecord(const QStandardItem *radio, int child) const override;
    QByteArray keptAsRead(const QByteArray &held, const QByteArray &shown,
                          const QByteArray &built) const override;
    void rowsUpdated() override;

private:
    int radioPayloadBytes(int row, int exceptChild) const;
    void updateLoad(int exceptRow, int exceptChild);
    static int headerOf(const QString &description);
    FrameSendCondition conditionOf(const QStandardItem *radio) const;
    // The record of Modbus frame `child` of `radio` as the table writes it.
    ModbusFrameV2 frameAt(const QStandardItem *radio, int child) const;
    static QStringList cellsOf(const DlgRailModFrameV2 &dialog);
    using ModbusFrameTreeView::cellsOf;
    bool acceptable(int quantity);

    int m_minPeriod = 1;
    float m_load = 0;
};

#endif
