#ifndef ORQRAILDIO16_H
#define ORQRAILDIO16_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "pages/common/CalendarProgramRecord.h"
#include "pages/common/OrqPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class dlgOutCalendarCfg;

namespace Ui {
class OrqRailDio16;
}

// Page of the DIN-rail digital I/O family (models 9, 11 to 15 and 17): 2 to 16 inputs
// that report edges, count or mirror, up to 8 outputs with their test, pulses and weekly
// calendars, the counters and input levels read live, and the radio panel of the
// LoRaWAN devices from 1.5.0 on.
class OrqRailDio16 : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // One model of the family.
    struct Variant
    {
        int orqType;
        int inputs;
        int outputs;
        bool writesOffset;     // the temperature offset is written
        bool hidesTemperature; // no temperature, no shock alarm choice
    };
    // Null for a model outside the family.
    static const Variant *variant(int orqType);

    // Event modes of the byte of an input (bits 0-4).
    enum EventMode : quint8 {
        ModeDisable = 0,
        ModeEdgeIfIn1 = 1,
        ModeEdge = 2,
        ModeCounter1 = 3, // counter n: n + 2
        ModeEdgeIfIn8 = 19,
        ModeEdgeIfIn9 = 20,
        ModeEdgeIfIn16 = 21,
        ModeMirror = 22,
    };

    void setValues(QList<OrqParam> &params) override;
    void getValues() override;

    // The configuration byte of input n (1..16) as its combos show it; 0 outside.
    quint8 encodeInputConfig(int n) const;
    // Shows a byte on the combos of input n; -1, with nothing set, for an input the
    // model never decodes.
    int decodeInputConfig(quint8 value, int n);
    // Keep-alive code of the page's own combo; 0 when it shows nothing.
    quint8 keepAliveCode() const;
    // -1 for a code without text; a code without item shows no item.
    int setKeepAliveCode(quint8 code);
    void setMinStatementPeriod(int minutes);

    int inputCount() const { return m_inputCount; }
    int outputCount() const { return m_outputCount; }
    int minStatementPeriod() const { return m_minStatementPeriod; }
    int maxStatementPeriod() const { return m_maxStatementPeriod; }
    const CalendarPrograms &programs() const { return m_programs; }

    // Items of the event-mode combo of input n, untranslated.
    static QStringList eventModeItems(int n, int inputCount, int orqRev);
    // Minimum statement period of a Sigfox module with these counters (1..8) in use.
    static int sigfoxMinPeriod(const QList<int> &usedCounters);

    // Firmware revisions that change the page.
    static bool hasPulls(int rev) { return rev >= 0x120; }
    static bool hasCalendars(int rev) { return rev >= 0x140; }
    static bool hasRadioPanel(int rev) { return rev >= 0x150; }
    static bool carriesChunks(int rev) { return rev >= 0x154; }
    static bool hasTransmissionNumber(int rev) { return rev >= 0x160; }

public slots:
    void _onEventInChanged(const QString &text);
    void _onTestOutputsUpdate();
    void on_pushButton_resetCounter_clicked();
    void on_spinBox_StatemenPeriodH_valueChanged(int hours);
    void on_spinBox_StatemenPeriodM_valueChanged(int minutes);
    void on_pushButton_outsAllOn_clicked();
    void on_pushButton_outAllOff_clicked();
    void onPulseButtonClicked();
    void on_cfgApplyToDeviceEnd();
    void on_pushButton_cfgOutCalendar_clicked();
    void outCalendarDialog_closed(int result);
    void readOutputStates();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void readLiveValues() override;
    OrqParam asTaken(const OrqParam &read) const override;

    // Entry i belongs to input, counter or output i+1.
    QList<QComboBox *> eventCombos;
    QList<QComboBox *> pullCombos;
    QList<QComboBox *> triggerCombos;
    QList<QLabel *> levelLabels;
    QList<QLabel *> inputLabels;
    QList<QLabel *> counterValueLabels;
    QList<QLabel *> counterSourceLabels;
    QList<QCheckBox *> outputBoxes;

private:
    // An input byte as read. Each of its combos writes its own bits once it shows
    // another item than right after the read; until then, and for what no item
    // showed, the bits go back as the device has them.
    struct HeldInput
    {
        enum Field { Mode, Pull, Trigger, FieldCount };
        // An item no combo has: the field counts as changed.
        static constexpr int Changed = -2;
        bool on = false;
        quint8 byte = 0;
        int items[FieldCount] = {};
    };
    HeldInput heldInput(int n, quint8 byte) const;

    OrqParam inputParam(int n) const;
    void decodeCalendar(const OrqParam &param);
    void decodeRadio(const OrqParam &param);
    void askExclusive(QComboBox *sender, const QString &text);
    void updateCounterSources(QList<int> *used);
    void updateMinPeriod(const QList<int> &used);
    void warningRule(const char *text);
    quint8 checkedMask(int count) const;
    // Sends the outputs the user asked for, or refuses them in a wait.
    void sendOutputs(quint8 mask);
    void showHeldOutputs();
    // Sends a live command; false when no valid answer came. `gone`: the page was closed.
    bool live(quint8 command, QByteArray *data, bool *gone);
    int inputOf(const QObject *combo) const;

    Ui::OrqRailDio16 *ui = nullptr;
    int m_inputCount = 0;
    int m_outputCount = 0;
    // The outputs as the device last said or took them.
    quint8 m_heldOutputs = 0;
    int m_minStatementPeriod = 10;
    int m_maxStatementPeriod = 15300;
    CalendarPrograms m_programs{0};
    QPointer<dlgOutCalendarCfg> m_dialog;
    HeldInput m_held[16];
    // Set when an exclusivity question moved the input's event mode.
    bool m_movedByQuestion[16] = {};
    // Inputs the list being shown has yet to reach: what they show is about to go.
    bool m_pendingInput[16] = {};
    // Inputs the list being shown carries: one it lacks keeps what it showed, and a mode
    // of the list is no conflict with it.
    bool m_listedInput[16] = {};
};

#endif
