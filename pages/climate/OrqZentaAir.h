#ifndef ORQZENTAAIR_H
#define ORQZENTAAIR_H

#include <QTime>

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqZentaAir;
}

// Page of the temperature, humidity and air-quality sensor (model 22): a temperature
// and humidity probe, a VOC index sensor and a CO2 sensor that can each be switched
// off, their thresholds, the air-quality LED and its CO2 zones, a night mode, the CO2
// altitude compensation, self-calibration and calibration, and the live readings.
class OrqZentaAir : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    void setValues(QList<OrqParam> &params) override;

    // Firmware revisions that change the page.
    static bool hasLedZonesAndNightMode(int orqRev) { return orqRev >= 0x100; }
    static bool hasCalibration(int orqRev) { return orqRev >= 0x106; }
    static bool hasVibration(int orqRev) { return orqRev >= 0x108; }
    static bool hasSelfCalibration(int orqRev) { return orqRev >= 0x109; }
    static bool hasLedAndRepeat(int orqRev) { return orqRev >= 0x200; }

    // Night mode record: start and stop times in UTC as BCD, then the switch. The page
    // shows the times in local time (UtcTimeOfDay).
    static QByteArray nightModeBytes(const QTime &utcStart, const QTime &utcStop, bool on);
    // False, with nothing changed, unless the record has 5 bytes; digits that form no
    // time give an invalid one.
    static bool fromNightModeBytes(const QByteArray &record, QTime *utcStart, QTime *utcStop,
                                   bool *on);

public slots:
    void on_sensorThEnabled_stateChanged();
    void on_sensorAQEnabled_stateChanged();
    void on_statementPeriodChanged() override;
    void on_numberOfSampleChanged();
    void on_sensorCO2Enabled_stateChanged();
    void on_checkBox_nightMode_stateChanged(int state);
    void on_Clibr_button_clicked();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void readLiveValues() override;

private:
    void applySamplingRange();
    int decodeNightMode(const OrqParam &param);
    OrqParam nightModeParam() const;

    Ui::OrqZentaAir *ui = nullptr;
    bool loadingValues = false;
    // The night-mode start and stop as last shown from a record, and the offset from UTC
    // they were shown with.
    QTime m_nightShown[2];
    int m_nightShownOffset = 0;
    bool m_nightShownOn = false;
    // The record they were shown from.
    QByteArray m_nightRead;
};

#endif
