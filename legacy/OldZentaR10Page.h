#ifndef OLDZENTAR10PAGE_H
#define OLDZENTAR10PAGE_H

#include <QObject>
#include <QString>

#include "legacy/OldHeldValue.h"
#include "legacy/OldModelPage.h"

class MainWindowOld;
class OldSendTimes;

// The page of the old temperature and humidity sensor ZENTA_r10: thresholds as
// sensor codes, an offset in sensor steps, send times or a statement period, and
// the live temperature and humidity (a temperature-only device reads a negative
// humidity).
class OldZentaR10Page : public OldModelPage
{
    Q_OBJECT
public:
    explicit OldZentaR10Page(MainWindowOld *window);

private:
    void setUp() override;
    void decode(const quint8 *image) override;
    void showMeasurement(const quint8 *image) override;
    QString encode(quint8 *image) override;

    OldSendTimes *m_sendTimes = nullptr;
    OldHeld<QDoubleSpinBox> m_heldLow, m_heldHigh, m_heldOffset;
};

#endif
