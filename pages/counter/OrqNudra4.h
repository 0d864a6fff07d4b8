#ifndef ORQNUDRA4_H
#define ORQNUDRA4_H

#include <QList>
#include <QMetaObject>
#include <QString>

#include "pages/counter/CounterPage.h"

#include <QPointer>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class WdgThresholdCfg;

namespace Ui {
class OrqNudra4;
}

// Page of the equipment monitor with four inputs and four pulse counters (model 19):
// inputs counting into a counter, reporting edges or watching a wire, counter
// thresholds, the vibration sensor of the newer devices, and the live input levels and
// counter values, which the user can also preset.
class OrqNudra4 : public CounterPage
{
    Q_OBJECT
public:
    using CounterPage::CounterPage;

    // Configuration byte of one physical input, shared by the counter and multi-I/O
    // pages: mode in bits 0-3, pull in bits 4-5 and the edge that counts or reports in
    // bits 6-7. An analog input (mode 6) carries its kind in bits 4-7 instead.
    //
    // An object binds one input's mode, pull and trigger combos, whose items are the
    // texts below translated in the page's own context; it gives each item the code of
    // its text as the page is built, and the byte follows the codes of the items the
    // combos show, not their texts or positions. A device value the combos cannot show
    // is kept as read and written back until that combo changes, so that reading and
    // then applying never changes the device.
    class InputByte
    {
    public:
        enum Field : quint8 { ModeMask = 0x0F, PullMask = 0x30, EdgeMask = 0xC0, KindMask = 0xF0 };
        enum Mode : quint8 {
            ModeDisable = 0,
            ModeEdge = 1,
            ModeCounter1 = 2,
            ModeCounter2 = 3,
            ModeCounter3 = 4,
            ModeCounter4 = 5,
            ModeAnalog = 6,
            ModeWirecut = 7,
        };
        enum Pull : quint8 { PullHiZ = 0x00, PullUp = 0x10, PullDown = 0x20 };
        enum Edge : quint8 { EdgeNone = 0x00, EdgeRising = 0x40, EdgeFalling = 0x80, EdgeBoth = 0xC0 };
        enum Kind : quint8 { Analog4to20mA = 0x10, Analog0to10V = 0x20, Analog0to100Pct = 0x40 };

        // Whose rules: the four-input monitor; the multi-input node, whose inputs may be
        // analog; the one-input monitor, with one counter named "Counter" and no Hi-Z.
        enum class Rules { Nudra4, Omnix, Nudra1 };

        // Tags the combos' items.
        InputByte(quint8 id, QComboBox *mode, QComboBox *pull, QComboBox *trigger,
                  const char *context, Rules rules);
        ~InputByte();
        InputByte(const InputByte &) = delete;
        InputByte &operator=(const InputByte &) = delete;

        quint8 id() const { return m_id; }
        QComboBox *modeCombo() const { return m_mode; }
        QComboBox *pullCombo() const { return m_pull; }
        QComboBox *triggerCombo() const { return m_trigger; }

        // The byte of what the combos show (or of what was read and not changed since).
        quint8 value() const;
        // Parameter `id` with that byte.
        OrqParam encode() const;
        // Selects the combo items of the byte. 0, or -1 when an analog kind is unknown
        // (the generic "Analog" item is then selected).
        int decode(quint8 byte);
        // An analog byte the mode combo cannot show is written back whole: the pull and
        // trigger combos have no bits in it.
        bool keepsAnalogByte() const
        {
            return m_rules == Rules::Omnix && m_heldMode.on
                   && (m_heldMode.value & ModeMask) == ModeAnalog;
        }

        // Gives the items of the combos (any of them may be null) the codes of their
        // texts, translated in `context`: a mode (with an analog kind), a pull or an edge.
        // Done again after a combo is filled anew.
        static void tagItems(QComboBox *mode, QComboBox *pull, QComboBox *trigger,
                             const char *context, Rules rules);
        // Fields of the items the combos show: an item without code, or none, gives
        // "Disable", "Hi-Z" and no edge.
        static quint8 modeOf(const QComboBox *mode);
        static quint8 pullOf(const QComboBox *pull);
        static quint8 edgeOf(const QComboBox *trigger);
        // The code of the mode item shown, -1 for none.
        static int modeCode(const QComboBox *mode);
        // The counter (1 to 4) the mode item shown counts into; 0 for none.
        static int counterOf(const QComboBox *mode);

        // Untranslated item texts; null for a value without item.
        static const char *modeText(quint8 mode, Rules rules);
        static const char *pullText(quint8 pull);
        static const char *edgeText(quint8 edge);
        static const char *kindText(quint8 kind);

        // The items that only one input at a time may show ("Counter 1" to "Counter 4",
        // "Wirecut"): after `sender` changed, greys the item it shows in the other combos,
        // and makes the others selectable again once no combo shows them.
        static void applyExclusiveItems(const QList<QComboBox *> &modeCombos,
                                        const QComboBox *sender);
        // Live counters: four unsigned 32-bit values; label k shows slot k while the
        // mode combo at position k shows a counter within the labels, else `na`.
        // False, with the labels as they were, when the answer is not 16 bytes.
        static bool showCounters(const QByteArray &answer, const QList<QComboBox *> &modeCombos,
                                 const QList<QLabel *> &labels, const QString &na);
        // Data of the system parameter that presets a counter: [0x11, counter, value LE].
        static QByteArray counterSetRequest(quint8 counter, quint32 value);
        // A counter value typed by the user: an unsigned 32-bit decimal number.
        static bool parseCounterValue(const QString &text, quint32 *value);

    private:
        void holdWhereNotShown(quint8 byte);

        struct Held
        {
            bool on = false;
            quint8 value = 0;
        };

        quint8 m_id;
        QComboBox *m_mode;
        QComboBox *m_pull;
        QComboBox *m_trigger;
        Rules m_rules;
        Held m_heldMode;
        Held m_heldPull;
        Held m_heldEdge;
        // Mode bits no combo shows (bit 3 on the one-input monitor), kept as read.
        quint8 m_unshownMode = 0;
        QList<QMetaObject::Connection> m_connections;
    };

    // Inputs are read before the rest of a configuration, so that the counters they
    // take or give up do not switch off thresholds the same configuration sets.
    void setValues(QList<OrqParam> &params) override;

    // Input index 0 for input 1; an index of 4 or more gives parameter 0 with byte 0.
    OrqParam encodeInput(int index) const;
    // 0 for an input parameter (its combos set), -1 for any other.
    int decodeInput(const OrqParam &param);
    // Thresholds of the four counters (devices before 2.0.0).
    OrqParam encodeCountersThreshold() const;
    int decodeCountersThreshold(const OrqParam &param);
    // The record as the panels and mode combos give it.
    QByteArray builtCountersThreshold() const;
    void updateThresholdWidgets();

    // Devices from 2.0.0 on: vibration sensor, dead time, GPS, LED and the extended
    // data logging, no counter thresholds.
    static bool isNewDevice(int orqRev) { return orqRev >= 0x200; }
    static bool hasThresholdCheckPeriod(int orqRev) { return orqRev >= 0x104 && orqRev < 0x200; }
    static bool hasFrequencyThreshold(int orqRev) { return orqRev >= 0x106 && orqRev < 0x200; }
    static bool hasRepeat(int orqRev) { return orqRev >= 0x106; }

public slots:
    void _inputEventModeChanged(const QString &text);
    void _thrModeChanged(const QString &text);
    void on_pushButton_resetCounter_clicked();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void writeOwnParam(quint8 id) override;
    void readLiveValues() override;

    // Entry i belongs to counter i+1.
    QList<QLabel *> counterInputLabels;
    // The threshold page is dropped on new devices: its widgets are then gone.
    QList<QPointer<WdgThresholdCfg>> thresholdPanels;
    QList<QPointer<QLabel>> thresholdLabels;
    QList<QPointer<QComboBox>> thresholdModeCombos;
    // Counter (1 to 4) that input i+1 drives, 0 for none.
    quint8 counterOfInput[4] = {0, 0, 0, 0};
    // The threshold slot of counter i+1 when the user gave it to an input, while no
    // input held it: given up again untouched (an item passed on the way to another),
    // it is left as it was rather than switched off. Empty: not taken so.
    QByteArray m_slotWhenTaken[4];

private:
    bool isNew() const { return isNewDevice(orqRev()); }
    void releaseCounter(int counter);
    void setThresholdShown(int counter, bool shown);
    void updateLoggingWays();

    Ui::OrqNudra4 *ui = nullptr;
    std::vector<std::unique_ptr<InputByte>> m_inputs;
    // The thresholds record as read and as the panels gave it right after showing it:
    // a counter's slot goes back as read while its controls give the same.
    QByteArray m_thresholdRead;
    QByteArray m_thresholdShown;
};

#endif
