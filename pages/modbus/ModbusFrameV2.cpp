/*
 * Packs one Modbus frame with its send condition and thresholds into a 16-byte record and unpacks
 * such a record again. toBytes() starts from zeros and fills only what the send mode and the
 * threshold flags call for, so the remaining bytes stay zero. fromBytes() reads through u8At() and
 * u16At(), which give zero past the end, so a short record needs no check of its own. The two are
 * not exact inverses: fields of the modes not selected come back at their defaults.
 */
#include "pages/modbus/ModbusFrameV2.h"

#include "pages/modbus/ModbusFrameRules.h"

namespace {

void putU16(QByteArray *b, int at, int value)
{
    (*b)[at] = char(value & 0xFF);
    (*b)[at + 1] = char((value >> 8) & 0xFF);
}

int u8At(const QByteArray &b, int at)
{
    // The quint8 cast keeps a byte such as 0x80 from turning into a negative int where char is
    // signed.
    return at < b.size() ? quint8(b.at(at)) : 0;
}

int u16At(const QByteArray &b, int at)
{
    return u8At(b, at) | (u8At(b, at + 1) << 8);
}

} // namespace

QByteArray ModbusFrameV2::toBytes() const
{
    QByteArray b(Size, '\0');
    // Index 2 is stored as function code 3; with the continuation bit the byte is 0x83.
    b[0] = char(((functionIndex + 1) & 0x07) | (continuation ? 0x80 : 0));
    b[1] = char(slave & 0xFF);
    putU16(&b, 2, address);
    b[4] = char(header & 0xFF);
    b[QuantityByte] = char(quantity & 0xFF);
    b[6] = char(condition.mode & 0x03);
    switch (condition.mode) {
    case FrameSendCondition::Periodic:
        b[7] = char(condition.hours & 0xFF);
        b[8] = char(condition.minutes & 0xFF);
        break;
    case FrameSendCondition::Conditional: {
        const int fn = condition.function & 0x03;
        // Example: register function index 2, falling edge (1), bit 5 gives 3 | 2 << 2 | 5 << 4 =
        // 0x5B. Index 3 wraps to 0.
        int watched = (fn + 1) % 4;
        watched |= ((condition.edge + 1) & 0x03) << 2;
        if (!ModbusFrameRules::isBitFunction(fn))
            watched |= (condition.bit & 0x0F) << 4;
        b[7] = char(condition.device & 0xFF);
        b[8] = char(watched);
        putU16(&b, 9, condition.address);
        break;
    }
    case FrameSendCondition::Scheduled:
        b[7] = char(condition.frequency == FrameSendCondition::EveryHour ? 1 : 0);
        b[8] = char(condition.time.second() & 0xFF);
        b[9] = char(condition.time.minute() & 0xFF);
        b[10] = char(condition.time.hour() & 0xFF);
        break;
    default:
        break;
    }
    // A threshold that is off leaves its two bytes zero, whatever number low or high holds.
    int flags = 0;
    if (thresholds.hasLow) {
        flags |= 0x01;
        putU16(&b, 12, thresholds.low);
    }
    if (thresholds.hasHigh) {
        flags |= 0x02;
        putU16(&b, 14, thresholds.high);
    }
    b[11] = char(flags);
    return b;
}

ModbusFrameV2 ModbusFrameV2::fromBytes(const QByteArray &record)
{
    ModbusFrameV2 f;
    const int byte0 = u8At(record, 0);
    f.functionIndex = ModbusFrameRules::functionIndexOfByte(quint8(byte0));
    f.continuation = (byte0 & 0x80) != 0;
    f.slave = u8At(record, 1);
    f.address = u16At(record, 2);
    f.header = u8At(record, 4);
    f.quantity = u8At(record, QuantityByte);

    FrameSendCondition &c = f.condition;
    const int mode = u8At(record, 6) & 0x03;
    // Two bits can also hold 3, which Mode does not have; it is read as Periodic, with bytes 7 and
    // 8 as hours and minutes.
    c.mode = mode == 3 ? FrameSendCondition::Periodic : mode;
    switch (c.mode) {
    case FrameSendCondition::Periodic:
        c.hours = u8At(record, 7);
        c.minutes = u8At(record, 8);
        break;
    case FrameSendCondition::Conditional: {
        const int watched = u8At(record, 8);
        c.device = u8At(record, 7);
        // Stored as the function code modulo 4: 0 is Read Input Registers.
        c.function = ((watched & 0x03) + 3) % 4;
        // Stored 1 to 3 give Rising, Falling and BothEdges; 0 is read as Rising, as the
        // subtraction would make it -1.
        const int edge = (watched >> 2) & 0x03;
        c.edge = edge == 0 ? FrameSendCondition::Rising : edge - 1;
        c.bit = ModbusFrameRules::isBitFunction(c.function) ? 0 : (watched >> 4) & 0x0F;
        c.address = u16At(record, 9);
        break;
    }
    case FrameSendCondition::Scheduled:
        c.frequency = u8At(record, 7) == 1 ? FrameSendCondition::EveryHour
                                           : FrameSendCondition::EveryDay;
        // An out-of-range time from a device gives an invalid QTime.
        c.time = QTime(u8At(record, 10), u8At(record, 9), u8At(record, 8));
        break;
    default:
        break;
    }

    const int flags = u8At(record, 11);
    f.thresholds.hasLow = (flags & 0x01) != 0;
    f.thresholds.low = f.thresholds.hasLow ? u16At(record, 12) : 0;
    f.thresholds.hasHigh = (flags & 0x02) != 0;
    f.thresholds.high = f.thresholds.hasHigh ? u16At(record, 14) : 0;
    return f;
}
