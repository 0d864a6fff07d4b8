#ifndef WDGRAILMODTREEVIEWMODBUSFRAME_H
#define WDGRAILMODTREEVIEWMODBUSFRAME_H

#include <QByteArray>
#include <QList>
#include <QString>

#include "device/OrqParam.h"
#include "pages/modbus/ModbusFrameTreeView.h"

class DlgRailModFrame;

// Frame table of the first-generation Modbus gateway: radio frames as top rows (their
// header in column 0, their byte use in column 4) and their Modbus reads as child rows
// (function, slave, address, quantity).
//
// Each read is a 6-byte record: byte 0 the function code 1..4, bit 7 set when the read
// continues the radio frame of the record before it; byte 1 the slave; bytes 2-3 the
// address (little-endian); byte 4 the radio frame's header; byte 5 the quantity, 0 for
// an empty record. Reading skips empty records, which close the radio frame open, and
// drops continuations that follow no radio frame.
//
// Adds and edits keep four limits: the number of Modbus frames and of radio frames,
// the bytes of one radio frame (its payload less 2) and the gateway's buffer (the
// payloads plus 3 bytes a radio frame), which the user may choose to exceed.
class WdgRailModTreeViewModbusFrame : public ModbusFrameTreeView
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 6;
    static constexpr int BufferSize = 512;

    explicit WdgRailModTreeViewModbusFrame(QWidget *parent = nullptr);

    void setMaxRadioFrames(int frames) { m_maxRadioFrames = frames; }
    int maxRadioFrames() const { return m_maxRadioFrames; }

    void fromParams(const QList<OrqParam> &params) override;
    // Bytes the gateway's buffer holds for the table.
    int bufferBytes() const;

    // The record of a read; numbers are cut to their byte width.
    static QByteArray record(int functionIndex, bool continuation, int device,
                             int registerAddress, int header, int quantity);

public slots:
    void onMenuNewRadioModbus(bool checked = false) override;
    void onMenuEditModbus(bool checked = false) override;
    void onMenuNewModbus(bool checked = false) override;

protected:
    int functionIndexOf(const QString &text) const override;
    QByteArray builtRecord(const QStandardItem *radio, int child) const override;

private:
    // Runs the dialog until the buffer fits its read or the user accepts the excess;
    // `othersBytes` is the buffer use without the read. False: cancelled, or the tree
    // is gone.
    bool runDialog(DlgRailModFrame *dialog, int othersBytes);
    static QStringList cellsOf(const DlgRailModFrame &dialog);
    using ModbusFrameTreeView::cellsOf;

    int m_maxRadioFrames = 0;
};

#endif
