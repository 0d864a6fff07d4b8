#ifndef WDGSENSORWAYCFG_H
#define WDGSENSORWAYCFG_H

#include <QList>
#include <QWidget>

class QPushButton;

namespace Ui {
class WdgSensorWayCfg;
}

// Settings of one sensor channel: operating mode, statement and sampling periods
// and a threshold. The sampling period stays within the statement period.
class WdgSensorWayCfg : public QWidget
{
    Q_OBJECT
public:
    explicit WdgSensorWayCfg(QWidget *parent = nullptr);
    ~WdgSensorWayCfg() override;

    // Limits given by the embedding page.
    void setStep(double step);
    void setStatementPeriodRange(quint32 minMinutes, quint32 maxMinutes);
    void setMinSamplingPeriod(quint32 minutes);

private slots:
    void on_pushButton_Periodical_toggled(bool checked);
    void on_pushButton_DataLogging_toggled(bool checked);
    void on_pushButton_EnergySaver_toggled(bool checked);
    void on_doubleSpinBox_HighThreshold_valueChanged(double arg1);
    void on_doubleSpinBox_LowThreshold_valueChanged(double arg1);
    void on_spinBox_StatemenPeriodH_valueChanged(int arg1);
    void on_spinBox_StatemenPeriodM_valueChanged(int arg1);
    void on_spinBox_SamplingPeriodH_valueChanged(int arg1);

private:
    void modeToggled(QPushButton *button, bool checked);
    void updateStatementLimits();
    void updateSamplingLimits();
    void updateHysteresisMax();

    Ui::WdgSensorWayCfg *ui;
    QList<QWidget *> m_energySaverControls;
    double m_step = 0.1;
    quint32 m_minStatement = 10;
    quint32 m_maxStatement = 15300;
    quint32 m_minSampling = 1;
};

#endif
