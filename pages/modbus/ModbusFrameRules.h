#ifndef MODBUSFRAMERULES_H
#define MODBUSFRAMERULES_H

#include <QByteArray>
#include <QString>

class OrqParam;
class QComboBox;
class QSpinBox;

// Rules both gateway generations apply to their Modbus frames: what a read takes in a
// radio frame, how many registers or bits fit, the function byte of a record, and how
// the chunks of a frame parameter land in its fixed-size record.
namespace ModbusFrameRules {

// Function index 0 Read Coils, 1 Read Discrete Inputs, 2 Read Holding Registers,
// 3 Read Input Registers; the Modbus function code is index + 1.
bool isBitFunction(int functionIndex);
// Data bytes of an answer: ceil(quantity / 8) for bits, 2 x quantity for registers.
int dataBytes(int functionIndex, int quantity);
// The largest quantity whose data fits `bytes`: min(8 x bytes, 255) bits or bytes / 2
// registers; 0 when nothing fits.
int quantityLimit(int functionIndex, int bytes);
// Index of the function code in bits 0-2 of a record's first byte; codes other than
// 1 to 4 read as Read Holding Registers.
int functionIndexOfByte(quint8 byte0);

// The dialogs' function items ("Read Coils (0x01)" ...) and quantity labels, translated
// in the dialog's `context`; an empty text for an index other than 0 to 3.
QString functionText(int functionIndex, const char *context);
QString quantityLabel(int functionIndex, const char *context);
// The function a text names: an item text is its own function whatever the
// translation of the names; else the first name ("Read Coils", ...) it holds, without
// regard to case, in the dialog's language; a text naming none is Read Holding Registers.
int functionIndexOfText(const QString &text, const char *context);
// Gives a dialog's function items their function indexes.
void tagFunctions(QComboBox *combo, const char *context);
// The function of the item a dialog's combo shows: Read Holding Registers for none.
int functionShown(const QComboBox *combo);
// The number a cell of the frame tables shows, 0 for anything else.
int numberOf(const QString &text);
// A spin box of the dialogs shown in hexadecimal ("0x" prefix) or in decimal.
void showHex(QSpinBox *spin, bool hex);

// Lays a parameter's data into a record of `size` bytes at the parameter's index.
// Bytes that would fall outside the record are not written: the record never grows.
// Returns false, with `problem` saying what was left out, when any byte did not fit.
bool placeChunk(QByteArray *record, int size, const OrqParam &param, QString *problem);

} // namespace ModbusFrameRules

#endif
