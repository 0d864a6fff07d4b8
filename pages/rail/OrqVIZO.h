#ifndef ORQVIZO_H
#define ORQVIZO_H

#include <QString>

#include "pages/common/OrqSchedulePage.h"

namespace Ui {
class OrqVIZO;
}

// Page of the presence detector (model 39): presence detection mode, fixed or by seven
// weekly programs, vibration sensor, temperature and humidity thresholds and
// calibration, the product variant the device reports, and the live temperature,
// humidity and presence counter.
class OrqVIZO : public OrqSchedulePage
{
    Q_OBJECT
public:
    using OrqSchedulePage::OrqSchedulePage;

    // Presence detection modes (parameter 39; 0 to 3 are also the programs' states).
    enum PresenceMode : quint8 {
        ModeDisabled = 0,
        ModeAlarm = 1,
        ModeCounter = 2,
        ModeMixed = 3,
        ModeCalendar = 4,
    };

    // Programs 1..7 are parameters 30..36.

    // Name of a product variant (parameter 40), "Unknown product" for another code.
    static QString productName(quint8 code);

public slots:
    void on_presenceModeChanged(const QString &text);
    void on_pushButton_cfgOutCalendar_clicked();

protected:
    void writeOwnParams() override;
    Setup setupForm() override;
    void registerParams() override;
    void decodeValue(const OrqParam &param) override;
    void readLiveValues() override;

private:
    Ui::OrqVIZO *ui = nullptr;
};

#endif
