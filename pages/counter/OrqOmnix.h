#ifndef ORQOMNIX_H
#define ORQOMNIX_H

#include <QList>
#include <QStringList>

#include "pages/common/OrqPage.h"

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
class OrqOmnix : public OrqPage
{
    Q_OBJECT
public:
    OrqOmnix(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
             QWidget *parent = nullptr);
    OrqOmnix(Comm *comm, QWidget *parent = nullptr);
    ~OrqOmnix() override;

    // Every firmware from 1.0.1 on has four inputs, calibration records and the
    // sensors of the second generation.
    static constexpr int SecondGeneration = 0x101;

    int inputs() const { return inputCount; }
    bool hasExtendedThresholds() const { return extendedThresholds; }
    quint8 sensorPresenceByte() const { return sensorPresence; }
    quint8 sensorSelectionByte() const { return sensorSelection; }
    const QStringList &currentModeTexts() const { return modeTexts; }

public slots:
    void _inputEventModeChanged(const QString &text);
    void _inputPullChanged(const QString &text);
    void on_SensorSelection_ComboBox_currentIndexChanged(int index);
    void on_pushButton_resetCounter_clicked();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;

private:
    bool isSecondGeneration() const { return orqRev() >= SecondGeneration; }
    void setupPage(int subType);
    void setupSubtype1();
    void setupSubtype2();
    void setupSubtype3();
    void setupSubtype4();
    void setupSubtype5();
    void readSensorPresence();
    QList<QWidget *> rowControls(int input) const;
    void hideRow(int input);
    void setAnalogCalibrationRowsVisible(int analog, bool visible);
    void removeItems(QComboBox *combo, const QStringList &texts);
    void refill(QComboBox *combo, const QStringList &texts);

    Ui::OrqOmnix *ui;

    int inputCount = 0;
    QList<QComboBox *> modeCombos;
    QList<QComboBox *> pullCombos;
    QList<QComboBox *> triggerCombos;
    QList<QLabel *> stateLabels;
    QList<QLabel *> inputLabels;
    QList<QLabel *> counterLabels;
    QList<QLineEdit *> counterEdits;
    QStringList modeTexts;
    quint8 sensorPresence = 0;
    quint8 sensorSelection = 0;
    bool extendedThresholds = false;
};

#endif
