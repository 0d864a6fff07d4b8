#ifndef OLDZENTAR20PAGE_H
#define OLDZENTAR20PAGE_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include "legacy/OldHeldValue.h"
#include "legacy/OldModelPage.h"

class MainWindowOld;
class QComboBox;

// The page of the temperature and humidity sensor ZENTA_r20: its identity in the
// status bar (radio module, revision, identifier, last setup), a periodical or
// energy-saver mode with period pairs, thresholds, offset and, on LoRaWAN
// devices, the pairing method.
class OldZentaR20Page : public OldModelPage
{
    Q_OBJECT
public:
    explicit OldZentaR20Page(MainWindowOld *window);

    // The identity part of the status text, from a complete identity answer.
    static QString identityText(const quint8 *identity);
    // The combo index of a period pair; -1 when no row has it.
    static int periodIndex(quint8 high, quint8 low);

private:
    enum class Radio { Unknown, None, Sigfox, LoRaWan };

    void setUp() override;
    void readIdentity();
    void decode(const quint8 *image) override;
    void showMeasurement(const quint8 *image) override;
    QString encode(quint8 *image) override;
    void showMode();
    void showPeriod(QComboBox *combo, const quint8 *image, int lowByte);
    void writePeriod(const QComboBox *combo, quint8 *image, int lowByte) const;

    Radio m_radio = Radio::Unknown;
    QString m_identity;
    OldHeld<QDoubleSpinBox> m_heldLow, m_heldHigh, m_heldOffset, m_heldDelta;
};

#endif
