#ifndef DLGRAILMODFRAMEV2_H
#define DLGRAILMODFRAMEV2_H

#include <QDialog>
#include <QString>
#include <QTimer>

#include "pages/modbus/ModbusFrameV2.h"

namespace Ui {
class DlgRailModFrameV2;
}

// Edits one Modbus read of the second-generation gateway and, for the first read of a
// radio frame, the radio frame's header and send condition. The quantity is kept
// within the room left in the radio frame and the radio load still available; OK is
// enabled only when at least one register or bit fits.
//
// The send condition leaves the dialog as the radio frame's description text
// (radioFrameText), which the frame tree stores and parses back:
//   header "\n" send-option ":\n" detail
// with the detail "<h>H <m>Min" (periodic), "<function>\n<edge> edge on bit <n>
// [ of Register <r>] Device <d>" (conditional) or "<frequency> at hh:mm:ss"
// (scheduled). The joining pieces are never translated; the item texts are, and
// hold no colon (nor, for edges and frequencies, a digit) in any language.
class DlgRailModFrameV2 : public QDialog
{
    Q_OBJECT
public:
    explicit DlgRailModFrameV2(QWidget *parent = nullptr);
    ~DlgRailModFrameV2() override;

    void setMaxBytes(int bytes);
    void setAvailableLoad(float bytesPerMinute, bool headerCounted);
    void setMinPeriodMinutes(int minutes, const FrameSendCondition *condition = nullptr);
    void setFrame(int header, int functionIndex, int device, int address, int quantity,
                  const FrameSendCondition &condition, const FrameThresholds &thresholds,
                  bool firstOfRadioFrame);

    int header() const;
    int deviceAddress() const;
    int registerAddress() const;
    int quantity() const;
    int functionIndex() const;
    // The function's text, in the catalogue installed now.
    QString functionText() const;
    // "" when the threshold is off, else its value in decimal.
    QString highThresholdText() const;
    QString lowThresholdText() const;
    // The description from its first line break on, without the header, in the
    // catalogue installed now.
    QString radioFrameText() const;
    int maxQuantity() const { return int(m_maxQuantity); }

    // Function names and item texts, in this dialog's context; a text naming no
    // function reads as Read Holding Registers.
    static int functionCodeIndex(const QString &text);
    static QString functionCodeText(int index);
    static int sendOptionIndex(const QString &text);
    static QString sendOptionText(int mode);
    static QString edgeText(int edge);
    static QString frequencyText(int frequency);

private slots:
    void on_checkBox_hexDevice_stateChanged(int arg1);
    void on_checkBox_HexRegister_stateChanged(int arg1);
    void on_checkBox_HexHeader_stateChanged(int arg1);
    void on_comboBox_CodeFunction_currentTextChanged(const QString &arg1);
    void on_checkBox_conditionBit_stateChanged(int arg1);
    void on_checkBox_conditionDevice_stateChanged(int arg1);
    void on_checkBox_conditionRegister_stateChanged(int arg1);
    void on_comboBox_sendOption_currentIndexChanged(int index);
    void on_comboBox_timeFreq_currentIndexChanged(int index);
    void on_spinBox_H_valueChanged(int arg1);
    void on_spinBox_Min_valueChanged(int arg1);
    void on_spinBox_Lenght_valueChanged(int arg1);
    void on_spinBox_Register_valueChanged(int arg1);
    void on_comboBox_CodeFunction_currentIndexChanged(int index);
    void on_checkBox_thrHighHex_stateChanged(int arg1);
    void on_checkBox_thrLowHex_stateChanged(int arg1);
    void onTimerEllapsed();
    void on_spinBox_thrHigh_editingFinished();
    void on_spinBox_thrLow_editingFinished();
    void on_comboBox_conditionFcnt_currentIndexChanged(int index);

private:
    void updateQuantityLimit();
    void updateThresholdBox();
    bool conditionOnRegister() const;
    // The send option shown, periodic for none.
    int sendOption() const;

    Ui::DlgRailModFrameV2 *ui;
    QTimer m_resizeTimer;
    quint32 m_maxBytes = 0;
    float m_availableLoad = 0;
    bool m_headerCounted = false;
    quint32 m_maxQuantity = 0;
    quint32 m_minHours = 0;
    quint32 m_minMinutes = 1;
};

#endif
