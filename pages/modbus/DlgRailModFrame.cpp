/*
 * Shows one Modbus read in a form for editing and hands the edited values back through plain
 * getters. The function chosen and the byte budget together bound the quantity: when either
 * changes, updateQuantityLimit() asks ModbusFrameRules for the largest quantity, applies it to the
 * spin through RangeKeeper and switches OK to match. The budget starts at 0, so setMaxBytes() has
 * to come before setFrame(), which clamps the quantity to the limit then in force.
 */
#include "pages/modbus/DlgRailModFrame.h"
#include "ui_DlgRailModFrame.h"

#include <QPushButton>

#include "pages/modbus/ModbusFrameRules.h"
#include "widgets/ItemCodes.h"
#include "widgets/RangeKeeper.h"

DlgRailModFrame::DlgRailModFrame(QWidget *parent) : QDialog(parent), ui(new Ui::DlgRailModFrame)
{
    ui->setupUi(this);
    ModbusFrameRules::tagFunctions(ui->comboBox_CodeFunction, Context);
    updateQuantityLimit();
}

DlgRailModFrame::~DlgRailModFrame()
{
    delete ui;
}

int DlgRailModFrame::functionCodeIndex(const QString &text)
{
    return ModbusFrameRules::functionIndexOfText(text, Context);
}

QString DlgRailModFrame::functionCodeText(int index)
{
    return ModbusFrameRules::functionText(index, Context);
}

void DlgRailModFrame::setMaxBytes(unsigned bytes)
{
    m_maxBytes = bytes;
    updateQuantityLimit();
}

void DlgRailModFrame::setFrame(int header, int functionIndex, int device, int registerAddress,
                               int quantity, bool headerEditable)
{
    ui->spinBox_Header->setEnabled(headerEditable);
    QComboBox *function = ui->comboBox_CodeFunction;
    ItemCodes::select(function, functionIndex);
    // Selecting the function already shown changes no text and so emits no signal, hence the
    // direct call. Label and limit must fit the function before the quantity is set below.
    on_comboBox_CodeFunction_currentTextChanged(function->currentText());
    // Values beyond a spin's range are clamped by it.
    ui->spinBox_Header->setValue(header);
    ui->spinBox_Device->setValue(device);
    ui->spinBox_Register->setValue(registerAddress);
    ui->spinBox_Lenght->setValue(quantity);
    // The quantity now shown is the starting point: whatever the keeper held from earlier range
    // changes is dropped, so a later change cannot bring back an older quantity.
    RangeKeeper::of(ui->spinBox_Lenght)->forget();
}

int DlgRailModFrame::payloadBytes() const
{
    return ModbusFrameRules::dataBytes(functionIndex(), quantity());
}

int DlgRailModFrame::maxQuantity() const
{
    return ui->spinBox_Lenght->maximum();
}

int DlgRailModFrame::header() const
{
    return ui->spinBox_Header->value();
}

int DlgRailModFrame::functionIndex() const
{
    return ModbusFrameRules::functionShown(ui->comboBox_CodeFunction);
}

QString DlgRailModFrame::functionText() const
{
    return functionCodeText(functionIndex());
}

int DlgRailModFrame::deviceAddress() const
{
    return ui->spinBox_Device->value();
}

int DlgRailModFrame::registerAddress() const
{
    return ui->spinBox_Register->value();
}

int DlgRailModFrame::quantity() const
{
    return ui->spinBox_Lenght->value();
}

void DlgRailModFrame::updateQuantityLimit()
{
    // Capped while still unsigned: a budget beyond the int range, such as 0xFFFFFFFF, would turn
    // negative in the conversion, while here it becomes 65535.
    const int bytes = int(qMin<quint32>(m_maxBytes, 0xFFFF));
    const int most = ModbusFrameRules::quantityLimit(functionIndex(), bytes);
    // The minimum stays 1: with no room the spin shows 0 and OK is off. A function passed
    // on the way leaves the quantity as it was.
    RangeKeeper::of(ui->spinBox_Lenght)->setRange(qMin(1, most), most);
    if (QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(most > 0);
}

void DlgRailModFrame::on_checkBox_hexDevice_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_Device, arg1 != Qt::Unchecked);
}

void DlgRailModFrame::on_checkBox_HexRegister_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_Register, arg1 != Qt::Unchecked);
}

void DlgRailModFrame::on_checkBox_HexHeader_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_Header, arg1 != Qt::Unchecked);
}

void DlgRailModFrame::on_comboBox_CodeFunction_currentTextChanged(const QString &)
{
    ui->label_Quantity->setText(ModbusFrameRules::quantityLabel(functionIndex(), Context));
    updateQuantityLimit();
}
