#ifndef ORQVEXA_H
#define ORQVEXA_H

#include "pages/common/OrqPage.h"

class QAbstractButton;

namespace Ui {
class OrqVexa;
}

// Page of the strain-gauge sensor (model 23), which no catalogue row offers yet: its
// panels, a temperature and a strain sensor that can each be enabled, a coefficient
// editor of sixteen bit buttons and a read button. It carries no parameters.
class OrqVexa : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // The coefficient of a 16-bit word: bits 0-14 an unsigned value with 13 fraction
    // bits, bit 15 a scale of 8.
    static double coefficient(quint16 word);
    quint16 coefficientWord() const;

public slots:
    void on_sensorTemp_stateChanged(int value);
    void on_sensorVEXA_stateChanged(int value);
    void on_b15_toggled(bool checked);
    void on_b14_toggled(bool checked);
    void on_b13_toggled(bool checked);
    void on_b12_toggled(bool checked);
    void on_b11_toggled(bool checked);
    void on_b10_toggled(bool checked);
    void on_b9_toggled(bool checked);
    void on_b8_toggled(bool checked);
    void on_b7_toggled(bool checked);
    void on_b6_toggled(bool checked);
    void on_b5_toggled(bool checked);
    void on_b4_toggled(bool checked);
    void on_b3_toggled(bool checked);
    void on_b2_toggled(bool checked);
    void on_b1_toggled(bool checked);
    void on_b0_toggled(bool checked);
    void on_pushButton_clicked();

protected:
    Setup setupForm() override;
    bool timestampOn() const override;

private:
    void bitToggled(int bit, bool checked);
    QAbstractButton *bitButton(int bit) const;

    Ui::OrqVexa *ui = nullptr;
};

#endif
