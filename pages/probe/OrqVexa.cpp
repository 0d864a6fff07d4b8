/*
 * Runs a strain-gauge page with two optional logged sensors, a coefficient editor and a manual
 * read. The coefficient has no stored copy: the sixteen bit buttons are its state, and each toggle
 * rebuilds the word from them and shows its value. The read button performs its own two-command
 * exchange with the device instead of going through parameters, and must allow for the page being
 * destroyed while it waits.
 */
#include "pages/probe/OrqVexa.h"

#include "ui_OrqVexa.h"

#include "link/LogCategories.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

#include <climits>
#include <cmath>

namespace {
// The request goes out first, despite its higher number, and its answer carries the value.
enum Command : quint8 {
    ReadAnswer = 22,
    ReadRequest = 23,
};
const quint32 ReadTimeoutMs = 2000;
const int Bits = 16;
const int ScaleBit = 15;
// Bit 13 therefore weighs 1, bit 14 weighs 2 and bit 0 weighs 1/8192.
const int FractionBits = 13;
const int TemperatureBytes = 2;
const int StrainBytes = 4;
} // namespace

OrqPage::Setup OrqVexa::setupForm()
{
    ui = setUpForm<Ui::OrqVexa>();

    Setup s = formPanels();
    s.thresholds = {{ui->wThreshold, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"), QString()}};
    s.technologySlots = false;
    s.restartOnTechnologyChange = false;
    // LoRaWAN limits for LoRaWAN modules only; small frames.
    s.loRaWanBySwitch = false;
    // No revision reaches INT_MAX, which keeps the large frames off.
    s.largeFrameRev = INT_MAX;
    s.minRevFullRate = 0x100;
    // The same sizes, in bytes per sample, that the two sensor slots pass to followSensor(); the
    // two places must agree.
    s.loggedWays = {TemperatureBytes, StrainBytes};
    return s;
}

bool OrqVexa::timestampOn() const
{
    return ui->comboBox_Timestamp->currentIndex() == 1;
}

// ---- Sensors -----------------------------------------------------------------------------

void OrqVexa::on_sensorTemp_stateChanged(int)
{
    followSensor(ui->sensorTemp->isChecked(), {ui->widget_temperature}, TemperatureBytes);
}

void OrqVexa::on_sensorVEXA_stateChanged(int)
{
    followSensor(ui->sensorVEXA->isChecked(), {ui->widget_strain}, StrainBytes);
}

// ---- Coefficient editor ------------------------------------------------------------------

double OrqVexa::coefficient(quint16 word)
{
    // 0x6000 has bits 14 and 13 set and gives 2 + 1 = 3; 0xE000 adds the scale bit and gives 24.
    // The largest word, 0xFFFF, stays just below 32.
    double sum = 0;
    for (int bit = ScaleBit - 1; bit >= 0; --bit) {
        if (word & (1u << bit))
            sum += std::ldexp(1.0, bit - FractionBits);
    }
    return word & (1u << ScaleBit) ? sum * 8 : sum;
}

QAbstractButton *OrqVexa::bitButton(int bit) const
{
    // Found by object name, b0 to b15, so the names in the form are part of the code. The result
    // is null if there is no such button, and the callers check for it.
    return findChild<QAbstractButton *>(QStringLiteral("b%1").arg(bit));
}

quint16 OrqVexa::coefficientWord() const
{
    quint16 word = 0;
    for (int bit = 0; bit < Bits; ++bit) {
        // A button that is not found counts as a cleared bit.
        if (QAbstractButton *b = bitButton(bit); b && b->isChecked())
            word |= quint16(1u << bit);
    }
    return word;
}

// Refreshes the weight label, the digit on the button and the coefficient after one bit has
// changed. Qt emits toggled() once the button already has its new state, so coefficientWord()
// includes the change.
void OrqVexa::bitToggled(int bit, bool checked)
{
    QString weight;
    // The top bit multiplies instead of adding, so it shows a factor even when cleared. The others
    // show their power of two: bit 12 is 12 - 13, that is 2 to the -1.
    if (bit == ScaleBit)
        weight = checked ? QStringLiteral("x8") : QStringLiteral("x1");
    else if (!checked)
        weight = QStringLiteral("0");
    else if (bit == ScaleBit - 1)
        weight = tr("2");
    else
        weight = tr("<p>2<sup>%1</sup></p>").arg(bit - FractionBits);
    if (auto *label = findChild<QLabel *>(QStringLiteral("label_b%1").arg(bit)))
        label->setText(weight);
    if (QAbstractButton *b = bitButton(bit))
        b->setText(QString::number(checked ? 1 : 0));
    // As printf's %g: six significant digits, trailing zeros dropped.
    ui->label_coefficient->setText(QString::number(coefficient(coefficientWord()), 'g', 6));
}

// The signal carries only the state, not the button, so each bit has a slot that supplies its
// number.
void OrqVexa::on_b15_toggled(bool checked) { bitToggled(15, checked); }
void OrqVexa::on_b14_toggled(bool checked) { bitToggled(14, checked); }
void OrqVexa::on_b13_toggled(bool checked) { bitToggled(13, checked); }
void OrqVexa::on_b12_toggled(bool checked) { bitToggled(12, checked); }
void OrqVexa::on_b11_toggled(bool checked) { bitToggled(11, checked); }
void OrqVexa::on_b10_toggled(bool checked) { bitToggled(10, checked); }
void OrqVexa::on_b9_toggled(bool checked) { bitToggled(9, checked); }
void OrqVexa::on_b8_toggled(bool checked) { bitToggled(8, checked); }
void OrqVexa::on_b7_toggled(bool checked) { bitToggled(7, checked); }
void OrqVexa::on_b6_toggled(bool checked) { bitToggled(6, checked); }
void OrqVexa::on_b5_toggled(bool checked) { bitToggled(5, checked); }
void OrqVexa::on_b4_toggled(bool checked) { bitToggled(4, checked); }
void OrqVexa::on_b3_toggled(bool checked) { bitToggled(3, checked); }
void OrqVexa::on_b2_toggled(bool checked) { bitToggled(2, checked); }
void OrqVexa::on_b1_toggled(bool checked) { bitToggled(1, checked); }
void OrqVexa::on_b0_toggled(bool checked) { bitToggled(0, checked); }

// ---- Read command ------------------------------------------------------------------------

void OrqVexa::on_pushButton_clicked()
{
    // One exchange at a time: not while the radio panel or the page uses the link.
    if (preventCommunications || isOffline() || !admitsAction()) {
        ui->label_readFailure->setText(notAvailable());
        return;
    }
    const BusyGuard busy(this);
    // Turns null if the page is deleted while receive() waits; it is tested after each wait,
    // before any member is used again.
    QPointer<OrqVexa> self(this);
    // The value is the answer to the request; the answer to the second command is
    // taken too, so that it is never read as the answer to a later one.
    OrqResponse answer;
    // Zero stands for no answer, so a request that could not be sent ends in the failure branch
    // below.
    answer.status = 0;
    if (deviceExchange()->sendCommand(ReadRequest, QByteArray()) >= 0) {
        answer = deviceExchange()->receive(ReadTimeoutMs, true);
        if (!self)
            return;
        // Any non-zero status calls for the second command, even one that is refused as a value
        // further down.
        if (answer.status != 0 && deviceExchange()->sendCommand(ReadAnswer, QByteArray()) >= 0) {
            deviceExchange()->receive(ReadTimeoutMs, true);
            if (!self)
                return;
        }
    }
    // Only status 1 with exactly two bytes counts as a value, shown unsigned from 0 to 65535.
    // Otherwise the last good value stays on show beside the failure text.
    if (answer.status == 1 && answer.data.size() == 2) {
        ui->label_readValue->setText(QString::number(ParamBinding::fieldValue(answer.data, false)));
        ui->label_readFailure->clear();
    } else {
        ui->label_readFailure->setText(notAvailable());
    }
}
