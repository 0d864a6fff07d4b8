/*
 * Converts between a read's quantity and its data bytes, translates function indexes to texts and
 * back, and lays parameter chunks into records. The three text tables share one order, the
 * function index 0 to 3, so they have to change together, as do the loops and range checks that
 * use 4. No state is kept: texts are translated at each call in the caller's context. A text,
 * combo box or record byte that gives no known function yields index 2.
 */
#include "pages/modbus/ModbusFrameRules.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QSpinBox>

#include "device/OrqParam.h"
#include "widgets/ItemCodes.h"

namespace {

// Source texts; each dialog has them translated in its own context.
const char *const functionNames[] = {
    QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Read Coils"),
    QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Read Discrete Inputs"),
    QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Read Holding Registers"),
    QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Read Input Registers"),
};
// The dialogs' function items, by function index.
const ItemCodes::Entry functionTexts[] = {
    {0, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Read Coils (0x01)")},
    {1, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Read Discrete Inputs (0x02)")},
    {2, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Read Holding Registers (0x03)")},
    {3, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Read Input Registers (0x04)")},
};
// Looked up by function index, so the order must match the two tables above.
const char *const quantityLabels[] = {
    QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Quantity of Coils"),
    QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Quantity of Discrete Inputs"),
    QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Quantity of Holding Registers"),
    QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Quantity of Input Registers"),
};

} // namespace

namespace ModbusFrameRules {

QString functionText(int functionIndex, const char *context)
{
    return functionIndex >= 0 && functionIndex < 4
               ? QCoreApplication::translate(context, functionTexts[functionIndex].text)
               : QString();
}

QString quantityLabel(int functionIndex, const char *context)
{
    return functionIndex >= 0 && functionIndex < 4
               ? QCoreApplication::translate(context, quantityLabels[functionIndex])
               : QString();
}

// The exact pass runs first because a translated item text need not contain the translated short
// name. The second pass accepts looser wording, such as "READ COILS", and returns the lowest index
// that matches.
int functionIndexOfText(const QString &text, const char *context)
{
    for (int i = 0; i < 4; ++i) {
        if (text == functionText(i, context))
            return i;
    }
    for (int i = 0; i < 4; ++i) {
        if (text.contains(QCoreApplication::translate(context, functionNames[i]),
                          Qt::CaseInsensitive))
            return i;
    }
    return 2;
}

void tagFunctions(QComboBox *combo, const char *context)
{
    ItemCodes::tag(combo, functionTexts, context);
}

int functionShown(const QComboBox *combo)
{
    const int function = ItemCodes::current(combo);
    return function >= 0 ? function : 2;
}

int numberOf(const QString &text)
{
    bool ok = false;
    // Decimal only: "0x1F" fails to convert and gives 0.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

void showHex(QSpinBox *spin, bool hex)
{
    spin->setPrefix(hex ? QStringLiteral("0x") : QString());
    spin->setDisplayIntegerBase(hex ? 16 : 10);
}

bool isBitFunction(int functionIndex)
{
    return functionIndex == 0 || functionIndex == 1;
}

// Bits round up to whole bytes: 9 coils take (9 + 7) / 8 = 2 bytes, 9 registers 18.
int dataBytes(int functionIndex, int quantity)
{
    if (quantity <= 0)
        return 0;
    return isBitFunction(functionIndex) ? (quantity + 7) / 8 : 2 * quantity;
}

// Rounds down: 7 bytes hold 56 bits or 3 registers, with one byte left over. The cap first matters
// at 32 bytes, where 8 x 32 would give 256.
int quantityLimit(int functionIndex, int bytes)
{
    if (bytes <= 0)
        return 0;
    return isBitFunction(functionIndex) ? qMin(8 * bytes, 255) : bytes / 2;
}

int functionIndexOfByte(quint8 byte0)
{
    // The upper five bits are dropped, so 0x0B and 0x03 both give code 3, index 2.
    const int code = byte0 & 0x07;
    return code >= 1 && code <= 4 ? code - 1 : 2;
}

bool placeChunk(QByteArray *record, int size, const OrqParam &param, QString *problem)
{
    // Padding with zeros first keeps the indexed writes below inside the array.
    if (record->size() < size)
        record->append(QByteArray(size - record->size(), '\0'));
    const int start = param.index();
    const QByteArray &bytes = param.data();
    int placed = 0;
    // With size 20, start 18 and 4 bytes, two are written and `placed` ends at 2.
    for (int i = 0; i < bytes.size() && start + i < size; ++i, ++placed)
        (*record)[start + i] = bytes.at(i);
    if (placed == bytes.size())
        return true;
    if (problem)
        *problem = QCoreApplication::translate(
                       "ModbusFrameRules",
                       "Parameter %1: %2 of its %3 bytes at offset %4 lie beyond its %5-byte "
                       "record and were ignored.")
                       .arg(param.param())
                       .arg(bytes.size() - placed)
                       .arg(bytes.size())
                       .arg(start)
                       .arg(size);
    return false;
}

} // namespace ModbusFrameRules
