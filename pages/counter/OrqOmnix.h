#ifndef ORQOMNIX_H
#define ORQOMNIX_H

#include <QList>
#include <QStringList>

#include "pages/counter/OrqNudra4.h"
#include "widgets/ItemCodes.h"

#include <initializer_list>

namespace Ui {
class OrqOmnix;
}
class QComboBox;
class QLabel;
class QLineEdit;

// Page of the multi-input node family (models 32 and 96): up to four digital inputs
// (edge, counter, wire cut), up to two analog inputs, an internal and an external
// temperature and humidity sensor, a vibration sensor and a switched sensor supply.
// One page serves six products that differ by sub-type; the first firmware generation
// (below 1.0.1) has two inputs and one fixed temperature sensor.
class OrqOmnix : public CounterPage
{
    Q_OBJECT
public:
    using CounterPage::CounterPage;

    ~OrqOmnix() override;

    // Every firmware from 1.0.1 on has four inputs, calibration records and the
    // sensors of the second generation.
    static constexpr int SecondGeneration = 0x101;

    int inputs() const { return inputCount; }
    bool hasExtendedThresholds() const { return extendedThresholds; }
    quint8 sensorPresenceByte() const { return sensorPresence; }
    quint8 sensorSelectionByte() const { return sensorSelection; }
    const QStringList &currentModeTexts() const { return modeTexts; }

    void setValues(QList<OrqParam> &params) override;
    bool tookAsOwn(quint8 id, quint32 listRev) const override;

    // Codecs of the parameters that carry records or choices.
    OrqParam encodeThreshold(quint8 id) const;
    int decodeThreshold(const OrqParam &param);
    OrqParam encodeCalibration(quint8 id) const;
    int decodeCalibration(const OrqParam &param);
    OrqParam encodeInput(int input) const;
    int decodeInput(const OrqParam &param);
    OrqParam encodeSensorsActivation() const;
    int decodeSensorsActivation(const OrqParam &param);

public slots:
    void _inputEventModeChanged(const QString &text);
    void on_SensorSelection_ComboBox_currentIndexChanged(int index);
    void on_pushButton_resetCounter_clicked();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void writeOwnParams() override;
    void writeOwnParam(quint8 id) override;
    void readLiveValues() override;
    // The sub-type's own shaping of the form.
    void afterSetUp() override;

private:
    bool isSecondGeneration() const { return orqRev() >= SecondGeneration; }
    void bindControls();
    // Parameters of one product (0: sub-type 0, else the sub-type), in the order they are
    // written; the inputs stand as an Own without id. Decoders serve the same.
    QList<Standard> order(int variant) const;
    int writtenVariant() const;
    QList<quint8> idsOf(int variant) const;
    QList<quint8> writtenIds() const;
    QList<quint8> readIds() const;
    WdgThresholdCfg *thresholdPanel(quint8 id) const;
    double thresholdScale(quint8 id) const;
    quint8 shownSensorsActivation() const;
    void updateDataLoggingWays();
    void setupSubtype1();
    void setupSubtype2();
    void setupSubtype3();
    void setupSubtype4();
    void setupSubtype5();
    void useExtendedThresholds();
    void readSensorPresence();
    // The sensors the form offers: those present, or all when their presence could not
    // be read.
    quint8 offeredSensors() const;
    QList<QWidget *> rowControls(int input) const;
    // The input's mode combo shows nothing and its analog byte is written as read.
    bool keepsAnalogByte(int input) const;
    void hideRow(int input);
    void setAnalogCalibrationRowsVisible(int analog, bool visible);
    // Fills the combo anew with these items, translated, each carrying its code.
    void refill(QComboBox *combo, std::initializer_list<ItemCodes::Entry> items);

    Ui::OrqOmnix *ui = nullptr;

    int inputCount = 0;
    QList<QLineEdit *> counterEdits;
    QStringList modeTexts;
    // The codes of the same items, -1 for none.
    QList<int> modeCodes;
    quint8 sensorPresence = 0;
    bool presenceFailed = false;
    quint8 sensorSelection = 0;
    bool extendedThresholds = false;

    // Input bytes of inputs 1 to 4 (two below the second generation).
    QList<OrqNudra4::InputByte *> inputBytes;
    // Sensors activation as read: the selection is kept while the selector shows what
    // it was left on, the vibration bit until the user switches the vibration group,
    // the bits no control shows always.
    struct HeldSensors
    {
        bool on = false;
        quint8 value = 0;
        bool vibration = false;
        bool read = false;
    };
    HeldSensors heldSensors;
};

#endif
