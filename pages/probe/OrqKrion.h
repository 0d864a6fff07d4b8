#ifndef ORQKRION_H
#define ORQKRION_H

#include <QList>

#include "pages/common/OrqPage.h"

class QLabel;

namespace Ui {
class OrqKrion;
}

// Page of the cold-room sensor (model 21): a digital temperature and humidity sensor
// and a virtual sensor of thermal inertia, their four thresholds, the calibration,
// vibration detection, data logging (extended with LTE-M) and the live readings, from
// which the page itself averages the virtual sensor on devices before 2.0.0.
class OrqKrion : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Firmware revisions that change the page.
    static bool hasVibration(int orqRev) { return orqRev >= 0x107; }
    // From 2.0.0 on the calibration travels as plain values, the LED appears and the
    // device averages the virtual sensor itself.
    static bool isSecondGeneration(int orqRev) { return orqRev >= 0x200; }
    bool hasRepeat() const { return nebType() == 14 && orqRev() >= 0x210; }

    // The last readings of one quantity, averaged for the virtual sensor: while fewer
    // than N are held a reading is shown as it is; then the mean of the N held ones is
    // shown and the reading replaces the oldest. A smaller N drops the oldest first.
    class VirtualWindow
    {
    public:
        double push(double reading, int n);
        int count() const { return m_readings.size(); }
        void clear() { m_readings.clear(); }

    private:
        QList<double> m_readings;
    };

public slots:
    void on_sensor1Enabled_stateChanged();
    void on_sensor2Enabled_stateChanged();
    void on_spinBoxInertie_valueChanged(int arg1);

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void writeOwnParams() override;
    void readLiveValues() override;

private:
    bool readQuantity(quint8 command, QLabel *digital, QLabel *virtualLabel,
                      VirtualWindow &window, bool isTemperature);

    Ui::OrqKrion *ui = nullptr;
    VirtualWindow m_temperatureWindow;
    VirtualWindow m_humidityWindow;
};

#endif
