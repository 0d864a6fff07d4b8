#ifndef ORQQUIRO_H
#define ORQQUIRO_H

#include <QString>

#include "pages/common/OrqSchedulePage.h"

namespace Ui {
class OrqQuiro;
}

// Page of the pilot-wire heating controller (model 40): one fixed heating mode or
// seven weekly programs with a default mode, temperature and humidity thresholds and
// calibration, and the live temperature and humidity.
class OrqQuiro : public OrqSchedulePage
{
    Q_OBJECT
public:
    using OrqSchedulePage::OrqSchedulePage;

    // Pilot-wire mode codes (parameters 37 and 38, state at start of a program).
    enum PilotWireMode : quint8 {
        ModeCalendar = 0,
        ModeComfort = 1,
        ModeEco = 2,
        ModeFrostProtection = 3,
        ModeOff = 4,
        ModeComfortMinus1 = 5,
        ModeComfortMinus2 = 6,
    };

    // Programs 1..7 are parameters 30..36.

    // The cellular generation of the radio module.
    static bool offersLte(int orqRev) { return orqRev >= 0x230 && orqRev <= 0x2FF; }

public slots:
    void on_pilotWireModeChanged(const QString &text);
    void on_pushButton_cfgOutCalendar_clicked();

protected:
    void writeOwnParams() override;
    Setup setupForm() override;
    void registerParams() override;
    void decodeValue(const OrqParam &param) override;
    void readLiveValues() override;

private:
    Ui::OrqQuiro *ui = nullptr;
};

#endif
