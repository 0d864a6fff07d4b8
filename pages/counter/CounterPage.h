#ifndef COUNTERPAGE_H
#define COUNTERPAGE_H

#include <QList>
#include <QStringList>

#include "pages/common/OrqPage.h"

class QComboBox;
class QLabel;
class QWidget;

// What the pages of the input and counter family share beyond the sensor pages: the
// combos of their inputs, the Hi-Z warning and the live input levels and counters.
class CounterPage : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

public slots:
    // The warning shows while any input's pull is Hi-Z.
    void _inputPullChanged(const QString &text);

protected:
    // Live input levels (one byte, bit i for input i+1, shown on edge inputs) and counter
    // values of the first `inputs` inputs; a failed levels read shows every level label
    // "N/A". Gone: the page was closed while waiting.
    Live readInputsLive(quint8 levelsCommand, quint8 countersCommand, int inputs,
                        const QList<QLabel *> &levelLabels, const QList<QLabel *> &counterLabels);

    // Removes the items of these texts that the combo holds.
    static void removeItems(QComboBox *combo, const QStringList &texts);

    // The combos and labels of the form's first `inputs` rows, named alike on the
    // counter forms (input1_EvtMode, input1_Pull, input1_TriggMode, input1_State,
    // label_Input1, counter1_State ...).
    template<class Form>
    void takeInputRows(const Form *ui, int inputs)
    {
        modeCombos = QList<QComboBox *>{ui->input1_EvtMode, ui->input2_EvtMode,
                                        ui->input3_EvtMode, ui->input4_EvtMode}
                         .mid(0, inputs);
        pullCombos = QList<QComboBox *>{ui->input1_Pull, ui->input2_Pull, ui->input3_Pull,
                                        ui->input4_Pull}
                         .mid(0, inputs);
        triggerCombos = QList<QComboBox *>{ui->input1_TriggMode, ui->input2_TriggMode,
                                           ui->input3_TriggMode, ui->input4_TriggMode}
                            .mid(0, inputs);
        levelLabels = QList<QLabel *>{ui->input1_State, ui->input2_State, ui->input3_State,
                                      ui->input4_State}
                          .mid(0, inputs);
        inputLabels = QList<QLabel *>{ui->label_Input1, ui->label_Input2, ui->label_Input3,
                                      ui->label_Input4}
                          .mid(0, inputs);
        counterValueLabels = QList<QLabel *>{ui->counter1_State, ui->counter2_State,
                                             ui->counter3_State, ui->counter4_State}
                                 .mid(0, inputs);
        hiZWarning = ui->warning_hi_z;
    }

    // Entry i belongs to input i+1 (or counter i+1).
    QList<QComboBox *> modeCombos;
    QList<QComboBox *> pullCombos;
    QList<QComboBox *> triggerCombos;
    QList<QLabel *> levelLabels;
    QList<QLabel *> inputLabels;
    QList<QLabel *> counterValueLabels;
    QWidget *hiZWarning = nullptr;

private:
    QString trPage(const char *text) const;
};

#endif
