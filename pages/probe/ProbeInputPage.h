#ifndef PROBEINPUTPAGE_H
#define PROBEINPUTPAGE_H

#include <QList>
#include <QString>

#include "pages/common/OrqPage.h"
#include "pages/probe/ProbeRecords.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class WdgThresholdCfg;

// What the resistance-probe sensors share beside their records: the digital input,
// whose event mode decides the logged channels and the live values, and its counter,
// which the user can set.
class ProbeInputPage : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

public slots:
    // Logged channels and counter view follow the event mode; `text` is the mode's item.
    void _inputEventModeChanged(const QString &text);
    // Sets the device's counter to the value typed in the counter field.
    void on_pushButton_resetCounter_clicked();

protected:
    // Parameters of the probe pages besides the standard ones at their fixed ids.
    enum ProbeParam : quint8 {
        GpsActivated = 18,
        DataLoggingExtended = 19,
        Sensor1Threshold = 21,
        Sensor2Threshold = 22,
        NumberOfSensor = 23,
        RtdType = 24,
        SensorsOffset = 25,
        SensorsCoefficient = 26,
        Input1 = 27,
        InputBounceTime = 28,
        ThresholdCheckPeriod = 29,
        PressureThreshold = 30,
        VibrationBounceTime = 31,
        VibrationDeadTime = 32,
        DeadTime = 33,
        PowerOnTime = 34,
    };
    // The period of the threshold checks a new configuration gets.
    static constexpr quint8 DefaultCheckPeriod = 12;

    struct InputForm
    {
        QComboBox *eventMode = nullptr;
        QLabel *level = nullptr;
        QGroupBox *counterView = nullptr;
        QLineEdit *counterEdit = nullptr;
        QLabel *counter = nullptr;
    };
    // Called once the form is set up.
    void setInputForm(const InputForm &form);
    // Sets up the form, whose shared widgets bear the same names on every probe page,
    // and the panels every sensor page has.
    template <class Form>
    Setup setupProbeForm(Form *&ui)
    {
        ui = setUpForm<Form>();
        setInputForm({ui->comboBox_eventMode, ui->label_inLevel, ui->groupBox_counterView,
                      ui->text_CounterValue, ui->CounterValue});
        return formPanels();
    }
    // The radio, general and data-logging set-up the probe sensors share; `lateParams`:
    // the revision has the repeat, LED and GPS parameters.
    static void setProbePanels(Setup &s, bool lateParams, int largeFrameRev);
    // The standard parameters of the probe sensors and where their own ones are written,
    // the sensors' thresholds in records of `thresholdSize` bytes; `more`: the page's
    // further thresholds, written after those. `lateParams` as for setProbePanels.
    QList<Standard> probeStandard(bool lateParams, WdgThresholdCfg *sensor1,
                                  WdgThresholdCfg *sensor2, int thresholdSize,
                                  const QList<Standard> &more = {}) const;
    // Registers the probe sensors' own parameters; `lateParams` as for setProbePanels.
    void defineProbeParams(bool lateParams);
    // Binds the input, the threshold check period and, with `lateParams`, the vibration
    // and dead time, from the widgets of the form's shared names; the page binds its
    // sensors before. Without `lateParams` the vibration and dead time are hidden: the
    // page would not write an edit of them.
    template <class Form>
    void bindProbeInput(Form *ui, bool lateParams)
    {
        bind(ProbeRecords::inputConfig(Input1, ui->comboBox_eventMode, ui->comboBox_pull,
                                       ui->comboBox_trigger));
        bind(ParamBinding::bounceTime(InputBounceTime, ui->spinBox_Bounce));
        bind(ProbeRecords::heldByte(ThresholdCheckPeriod, DefaultCheckPeriod));
        if (lateParams) {
            bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                          ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
            bind(ParamBinding::spin(DeadTime, 4, ui->DeadTime_spinBox));
        } else {
            ui->vibration_groupBox->hide();
            ui->DeadTime_label->hide();
            ui->DeadTime_spinBox->hide();
        }
    }
    // What the bindings did not take: a value of another size than its field's, or
    // one the page leaves alone.
    void decodeValue(const OrqParam &param) override;
    // The form's starting state, once the common set-up is done.
    void resetInputView();
    // Input level and counter, as the event mode asks; false when the page was closed
    // while waiting.
    bool readInputValues();
    // A live temperature in 0.01 °C: one decimal and the unit, "ERROR" for a fault.
    static QString temperatureText(qint16 raw);

private:
    InputForm m_input;
    QString previousEventMode;
};

#endif
