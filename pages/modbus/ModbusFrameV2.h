#ifndef MODBUSFRAMEV2_H
#define MODBUSFRAMEV2_H

#include <QByteArray>
#include <QMetaType>
#include <QTime>

// When a radio frame of the second-generation gateway is sent.
struct FrameSendCondition
{
    enum Mode { Periodic = 0, Conditional = 1, Scheduled = 2 };
    enum Edge { Rising = 0, Falling = 1, BothEdges = 2 };
    enum Frequency { EveryDay = 0, EveryHour = 1 };

    int mode = Periodic;
    // Periodic: the period.
    int hours = 1;
    int minutes = 0;
    // Conditional: an edge of a bit read from a slave. `address` is the coil or input
    // for bit functions, the register for register functions (with `bit` inside it).
    int function = 0;
    int device = 0;
    int address = 0;
    int bit = 0;
    int edge = Rising;
    // Scheduled: every day at hh:mm:ss, or every hour at mm:ss.
    int frequency = EveryDay;
    QTime time = QTime(0, 1, 0);

    bool operator==(const FrameSendCondition &o) const
    {
        return mode == o.mode && hours == o.hours && minutes == o.minutes
            && function == o.function && device == o.device && address == o.address
            && bit == o.bit && edge == o.edge && frequency == o.frequency && time == o.time;
    }
    bool operator!=(const FrameSendCondition &o) const { return !(*this == o); }
};
Q_DECLARE_METATYPE(FrameSendCondition)

struct FrameThresholds
{
    bool hasHigh = false;
    int high = 0;
    bool hasLow = false;
    int low = 0;
};

// The 16-byte record of one Modbus frame of the second-generation gateway (frame
// parameters 15 to 63):
//   0      bits 0-2 function code 1..4, bit 7 continues the radio frame before
//   1      slave      2-3  address (LE)      4  radio header      5  quantity (0 ends
//   the table)      6  send mode      7-10  mode data      11  threshold flags (bit 0
//   low, bit 1 high)      12-13  low threshold (LE)      14-15  high threshold (LE)
// Mode data: periodic hours, minutes; conditional device, [function mod 4 | edge + 1
// << 2 | bit << 4], address (LE); scheduled frequency, second, minute, hour.
struct ModbusFrameV2
{
    static constexpr int Size = 16;
    // An unused frame parameter is written with this many zero bytes.
    static constexpr int FillerSize = 14;
    static constexpr int QuantityByte = 5;

    int functionIndex = 2;
    bool continuation = false;
    int slave = 1;
    int address = 0;
    int header = 0;
    int quantity = 0;
    FrameSendCondition condition;
    FrameThresholds thresholds;

    // Numbers are cut to the width of their field.
    QByteArray toBytes() const;
    // Missing bytes read as zero.
    static ModbusFrameV2 fromBytes(const QByteArray &record);
};

#endif
