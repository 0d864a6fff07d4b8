#ifndef ORQAGREL_H
#define ORQAGREL_H

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include "pages/common/CalendarProgramRecord.h"
#include "pages/common/OrqPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class WdgThresholdCfg;
class dlgOutCalendarCfg;

namespace Ui {
class OrqAgrel;
}

// Page of the irrigation controller (model 41): an input counting the water that flows
// through it, a flow-rate threshold on that counter, valve outputs with a volume limit,
// weekly programs that open and close the valves, a vibration sensor, and the live input
// level, volume and valve states. The form has rows for four inputs, counters and outputs;
// the device uses the first of each, and the page shows and writes only those.
class OrqAgrel : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Parameter 22 + n - 1 of input n, little-endian:
    //   bits 0-2 function, 4-5 pull, 6-7 trigger, 8-10 associated output (0 none).
    enum InputField : quint16 {
        FunctionMask = 0x0007,
        PullMask = 0x0030,
        TriggerMask = 0x00C0,
        OutputMask = 0x0700,
    };
    enum Function : quint8 {
        FunctionDisable = 0,
        FunctionEdge = 1,
        FunctionEdgeAlarm = 2,
        FunctionCounter1 = 3, // counter n: n + 2
    };
    // Parameter 21: a slot of 5 bytes per counter, high and low flow rates divided by 10
    // (16 bits each) and the enable byte.
    static constexpr int ThresholdRecordSize = 20;
    static constexpr int ThresholdSlotSize = 5;
    // The largest flow rate the record holds.
    static constexpr int ThresholdMax = 655350;

    void setValues(QList<OrqParam> &params) override;

    // Input n + 1 (n 0 to 3) as its combos show it; parameter 0 with one zero byte above.
    OrqParam encodeInput(int n) const;
    // Shows an input word on its combos; -1 for another parameter or a malformed one.
    int decodeInput(const OrqParam &param);
    // The threshold record as counter 1's panel shows it, the other slots as read.
    OrqParam encodeCountersThreshold() const;
    // Lays the parameter over the record from its index on and shows counter 1's slot.
    int decodeCountersThreshold(const OrqParam &param);
    int decodeCalendarProgram(const OrqParam &param);

    const CalendarPrograms &programs() const { return m_programs; }
    quint8 outputMask() const { return m_outputMask; }
    int counterInUse() const { return m_counterInUse; }
    bool isLtemExtended() const { return isExtendedLogging(); }

public slots:
    void _inputEventModeChanged(const QString &text);
    void on_pushButton_resetCounter_clicked();
    void on_pushButton_cfgOutCalendar_clicked();
    void on_toggleOutput1();
    void on_toggleOutput2();
    void on_toggleOutput3();
    void on_toggleOutput4();
    void on_toggleOutput(quint8 outputIndex);
    void outCalendarDialog_closed(int result);
    void on_spinBox_thrPeriod_valueChanged(int value);
    void on_spinBox_thrDeadTime_valueChanged(int value);

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void writeOwnParams() override;
    void readLiveValues() override;

    // Entry i belongs to input, counter or output i + 1.
    QList<QComboBox *> modeCombos;
    QList<QComboBox *> pullCombos;
    QList<QComboBox *> triggerCombos;
    QList<QComboBox *> outputCombos;
    QList<QLineEdit *> pulseFactorEdits;
    QList<QLabel *> levelLabels;
    QList<QLabel *> inputLabels;
    QList<QLabel *> counterValueLabels;
    QList<QLabel *> counterSourceLabels;
    QList<WdgThresholdCfg *> thresholdPanels;
    QList<QLabel *> thresholdLabels;
    QList<QCheckBox *> closeOutputBoxes;
    QList<QLineEdit *> maxVolumeEdits;
    QList<QLabel *> outputStateLabels;

private:
    quint16 inputWord(int n) const;
    // The word written for input n: the word last shown, each field replaced by what its
    // combo shows once that combo shows another item than right after it.
    quint16 writtenInputWord(int n) const;
    void showInputWord(int n, quint16 word);
    QByteArray thresholdBytes() const;
    void showThreshold(const QByteArray &record);
    static QByteArray laidOverThreshold(const QByteArray &record, const OrqParam &param);
    void releaseCounter();
    // Each input's pulse factor and associated output are editable exactly while that
    // input counts, as the word it writes says.
    void followCounting();
    // The outputs as the device last said or took them.
    void showOutputs(quint8 mask);
    void updateInhibitionLabel();
    void decodeVibration(const OrqParam &param);
    OrqParam vibrationBounceParam() const;
    OrqParam sensorActivationParam() const;
    void bindNumberField(quint8 id, QLineEdit *edit);

    Ui::OrqAgrel *ui = nullptr;
    CalendarPrograms m_programs{0};
    QPointer<dlgOutCalendarCfg> m_dialog;
    quint8 m_outputMask = 0;
    quint8 m_counterInUse = 0;
    // Slots 2 to 4 of the threshold record, as read: no control shows them.
    QByteArray m_thresholdOthers;
    // Bits of the close-output mask beyond the four boxes, as read.
    quint8 m_closeOthers = 0;
    // Each input's word as last shown, and the items of its mode, pull, trigger and
    // output combos right after.
    struct HeldWord
    {
        bool on = false;
        quint16 word = 0;
        int items[4] = {};
    };
    HeldWord m_heldInputs[4];

    // The vibration group shows two parameters (bounce time 0 = off, and the sensor
    // activation bit). Both go back as read until the group or the bounce time changes.
    QByteArray m_vibrationBounceRead;
    int m_sensorActivationRead = -1;
    bool m_vibrationRead = false;
    bool m_vibrationShownChecked = false;
    int m_vibrationShownBounce = 0;
};

#endif
