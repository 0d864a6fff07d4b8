#ifndef ORQPAGE_H
#define ORQPAGE_H

#include <QList>
#include <QScopedValueRollback>
#include <QString>

#include <array>
#include <map>
#include <memory>

#include "device/OrqObject.h"
#include "pages/common/ParamBinding.h"
#include "widgets/WdgRadioCfg.h"

class QDialog;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class WdgDataLoggingCfg;
class WdgGeneralCfg;
class WdgThresholdCfg;
class WdgTimeStamp;

// Skeleton shared by the device pages that embed the setting panels: the order of
// their set-up, the handling of the radio technology and of the data-logging limits
// it implies, the keep-alive codec and the live-value reads.
//
// A page has no constructor: create() makes it and runs the set-up. The page builds
// its form in setupForm() (setUpForm()) and there declares, in Setup::standard, the
// standard parameters of the sensor pages it has (keep alive, radio configuration,
// timestamp, data logging, its threshold panels, calibration, radio technology,
// vibration, LED, GPS, repeat frame ...) in the order it writes them, most often as
// standardHead({...the rest}); a kind with one id on every page (Standard::fixedId)
// needs no id, the climate sensors share their ids (ClimateId), and Standard::Bound
// places one of the page's own bound parameters among them. The common code
// registers them with their names and error texts, shows them on their panels and
// writes them back (writeStandardParams()); one the page binds to a control of its
// own is shown and written through that binding. registerParams() registers only the
// page's own parameters and binds those one control shows (bind(), and the
// calibration and vibration bindings of the standard ones), decodeValue() decodes the
// others, getValues() writes them around the standard ones (bound ones through
// bound()) and readLiveValues() reads the live values.
class OrqPage : public OrqObject
{
    Q_OBJECT
public:
    struct ThresholdSetup
    {
        WdgThresholdCfg *panel = nullptr;
        int decimals = 1;
        double min = 0;
        double max = 0;
        double step = 0.1;
        QString unit;
        QString title; // empty: the panel keeps its own
        // Whether the panel follows the page's shared fast transmission period.
        bool sharesFastPeriod = true;
    };

    // A standard parameter of the sensor pages: its kind gives its name, error text
    // and panel; a threshold names its panel and its own name.
    struct Standard
    {
        enum Kind {
            KeepAlive,
            RadioConfiguration,
            Timestamp,
            DataLogging,
            // Registered only: the data-logging record carries it.
            DataLoggingExtend,
            Threshold,
            TemperatureOffset,
            TemperatureCoefficient,
            ThresholdCheckPeriod,
            RadioTechnology,
            VibrationBounceTime,
            VibrationDeadTime,
            Led,
            Gps,
            // Kept as read under any technology; written under LoRaWAN only, unless its
            // gate says otherwise.
            RepeatFrame,
            // A parameter of the page's own, which the page registers and binds: written
            // here by writeOwnParam(id), through its binding unless the page says otherwise.
            Bound,
            // Where writeOwnParams() writes the page's own parameters; no id.
            Own,
        };
        // When a repeat record is written: under LoRaWAN only, or whatever the technology.
        enum TechnologyGate { WrittenUnderLoRaWan, AnyTechnology };
        // The id every sensor page gives a kind; 0 where the pages differ.
        static constexpr quint8 fixedId(Kind kind)
        {
            switch (kind) {
            case KeepAlive: return 3;
            case RadioConfiguration: return 4;
            case RadioTechnology: return 5;
            case Timestamp: return 11;
            case RepeatFrame: return 13;
            case Led: return 14;
            case DataLogging: return 20;
            default: return 0;
            }
        }
        Standard(Kind kind, quint8 id) : kind(kind), id(id) {}
        // A kind at its fixed id.
        Standard(Kind kind) : Standard(kind, fixedId(kind)) {}

        Kind kind;
        quint8 id;
        // A threshold's 8-byte record on its panel, its limits x scale.
        WdgThresholdCfg *panel = nullptr;
        double scale = 100;
        bool isSigned = true;
        // A threshold written back as read until its panel is edited, in a record of
        // this many bytes (7: without the fast period); 0: written as the panel shows it.
        int keptSize = 0;
        TechnologyGate gate = WrittenUnderLoRaWan;
        // Empty: the kind's name and error text, in the page's own translation context.
        QString name;
        QString error;
        // Whether getValues() writes it and setValues() shows it (a parameter only
        // registered does neither).
        bool written = true;

        Standard withError(const QString &text) const
        {
            Standard s(*this);
            s.error = text;
            return s;
        }
    };
    static Standard standardThreshold(quint8 id, WdgThresholdCfg *panel, const QString &name,
                                      double scale = 100, bool isSigned = true,
                                      const QString &error = QString())
    {
        Standard s{Standard::Threshold, id};
        s.panel = panel;
        s.name = name;
        s.scale = scale;
        s.isSigned = isSigned;
        s.error = error;
        return s;
    }
    // A threshold (x100, signed) written back as read until its panel is edited.
    static Standard keptThreshold(quint8 id, WdgThresholdCfg *panel, int size,
                                  const QString &name, const QString &error)
    {
        Standard s = standardThreshold(id, panel, name, 100, true, error);
        s.keptSize = size;
        return s;
    }
    static Standard repeatFrame(Standard::TechnologyGate gate)
    {
        Standard s{Standard::RepeatFrame};
        s.gate = gate;
        return s;
    }
    // Named for files and refusals, neither shown nor written.
    static Standard registeredOnly(Standard::Kind kind, quint8 id)
    {
        Standard s{kind, id};
        s.written = false;
        return s;
    }
    // The page's own bound parameter `id` (registered by the page), written at this place.
    static Standard ownParam(quint8 id) { return Standard{Standard::Bound, id}; }
    // What every sensor page writes first (keep alive, radio configuration, timestamp
    // and data logging, at their fixed ids), followed by the page's `rest`.
    static QList<Standard> standardHead(const QList<Standard> &rest = {})
    {
        return QList<Standard>{Standard::KeepAlive, Standard::RadioConfiguration,
                               Standard::Timestamp, Standard::DataLogging}
               + rest;
    }

    // The ids the climate sensors give their temperature and humidity settings.
    struct ClimateId
    {
        enum : quint8 {
            DataLoggingExtend = 21,
            TemperatureThreshold = 22,
            HumidityThreshold = 23,
            TemperatureOffset = 24,
            TemperatureCoefficient = 25,
            ThresholdCheckPeriod = 27,
            VibrationBounceTime = 28,
            VibrationDeadTime = 29,
        };
    };

    // The temperature and humidity threshold panels of the climate sensors.
    static QList<ThresholdSetup> tempHumThresholds(WdgThresholdCfg *temperature,
                                                   WdgThresholdCfg *humidity);

    // What a page tells the common set-up about its form and its device.
    struct Setup
    {
        // The standard parameters, in the order the page writes them.
        QList<Standard> standard;

        WdgGeneralCfg *general = nullptr;
        WdgRadioCfg *radio = nullptr;
        WdgDataLoggingCfg *logging = nullptr;
        WdgTimeStamp *clock = nullptr;
        QList<ThresholdSetup> thresholds;

        // Radio panel.
        quint32 classChoice = 16;
        bool localModes = false;
        bool compatRepeater = false;
        bool lteOffered = false;
        // Whether the radio panel may offer the LoRaWAN/Sigfox switch the device allows.
        bool loRaSigfoxSwitch = true;
        // Whether that revision gate alone decides, whatever the device answers about
        // the switch when it is identified.
        bool loRaSigfoxSwitchByRevision = false;
        // Whether the page also listens to the radio panel's LTEMSelected(bool).
        bool connectLtemSignal = false;
        // Whether the radio panel is told that the page has no link; false lets a
        // loaded record narrow the modes on an offline page too.
        bool radioSeesOffline = true;
        // Whether the page follows the chosen technology (radioChange) and restarts
        // the device after an apply that changed it.
        bool technologySlots = true;
        // Whether a page that follows the technology also restarts the device itself;
        // false leaves the restart to the device.
        bool restartOnTechnologyChange = true;

        // General panel: first revisions with the repeat group and with the LED row;
        // without the device's identity the panel shows all its rows.
        bool identifyGeneral = true;
        int minRevRepeat = 0;
        int minRevLed = 0;

        // Data logging: bytes per sample of each logged channel, first revision with
        // the large LoRaWAN frames, whether LTE-M switches to the extended record and
        // under which id that record travels (0: none).
        QList<quint32> loggedWays;
        int largeFrameRev = 0;
        // First revision sending LoRaWAN frames at the full hourly rate.
        int minRevFullRate = 256;
        // Whether a module that switches technology (radio module 13, 14) gets the
        // Sigfox and the LoRaWAN limits for those technologies; the irrigation page
        // leaves its Sigfox limits alone, the water-leak page both, the level page its
        // LoRaWAN limits.
        bool sigfoxBySwitch = true;
        bool loRaWanBySwitch = true;
        bool lteBranch = false;
        quint8 extendedLoggingId = 0;
        // Whether LoRaWAN leaves the extended record as it is instead of switching it off.
        bool loRaWanKeepsExtended = false;
        // Whether the data-logging panel shows its every-day row whatever the record.
        bool everyDayAlwaysShown = false;

        // Live values: poll interval, 0 for a page without live values.
        int pollIntervalMs = 0;
    };
    enum class Live { Ok, Failed, Gone };

    // What the data-logging panel is told for a radio: payload bytes a frame, frames an
    // hour (the override used instead of the maximum when not 0), and whether the
    // extended record and the every-day choice are switched off.
    struct LoggingLimits
    {
        enum Radio { Unchanged, Sigfox, LoRaWan, Cellular };
        Radio radio = Unchanged;
        quint32 frameSize = 0;
        quint32 maxFramesByHour = 0;
        quint32 framesByHour = 0;
        bool extendedOff = false;
    };
    // The limits for a radio module, the technology chosen (radio modules 13, 14), the
    // timestamp setting and the firmware revision, as the page's set-up has them.
    static LoggingLimits loggingLimits(const Setup &setup, int nebType, int technology,
                                       bool timestamp, int orqRev);

    // Makes a page of kind Page, live (a link) or offline (type, subtype, revision, radio
    // module), and sets it up; a page has no constructor of its own.
    template <class Page, class... Args>
    static std::unique_ptr<Page> create(Args &&...args)
    {
        std::unique_ptr<Page> page(new Page(std::forward<Args>(args)...));
        static_cast<OrqPage *>(page.get())->init();
        return page;
    }
    ~OrqPage() override;

    // Parameters to widgets: the radio technology first, then every parameter in list
    // order through its binding or decodeValue(), then the data-logging panel; last,
    // bound controls whose range a later parameter cut show their bytes again.
    void setValues(QList<OrqParam> &params) override;
    // The standard parameters and the page's own, in the declared order.
    void getValues() override;
    // Live values unless the radio panel holds the link.
    void updateValues() override;

    // Keep-alive period code (parameter 3), through the general panel.
    OrqParam keepAliveCode() const;
    int setKeepAliveCode(const OrqParam &param);

    bool isExtendedLogging() const { return extendedLogging; }
    bool isCommunicationPrevented() const { return preventCommunications; }
    int currentRadioTechnology() const { return currentTechnology; }
    // A first revision that every device has, the one not read (-1) included.
    static constexpr int EveryRevision = -0x7FFFFFFF - 1;
    // The technology the device holds, -1 before a read from the device told it.
    int deviceRadioTechnology() const { return m_deviceTechnologyKnown ? deviceTechnology : -1; }
    // Devices whose radio module switches technology carry it in parameter 5.
    bool hasRadioTechnology() const { return nebType() == 13 || nebType() == 14; }

    static QString notAvailable();


public slots:
    // The timestamp combo's text activation, where the form has that combo.
    void onTimestampActivated(const QString &text);
    void on_xevTypeChanged();
    void onAdjustDateSignal();
    virtual void on_statementPeriodChanged();
    void on_fastSamplingPeriodChange(uint value);
    void on_radioChange(WdgRadioXevType_t techno);
    void on_cfgApplyToDeviceEnd();
    void _LTEMSelected(bool on);
    void on_preventOrqCommunications(bool prevent);

protected:
    // What the ranges and the bindings keep.
    std::function<void()> shownMemory() override;
    // Through create() only: the set-up needs the page whole.
    OrqPage(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
            QWidget *parent = nullptr);
    OrqPage(Comm *comm, QWidget *parent = nullptr);

    // Builds the page's form on it, for setupForm(); the page keeps it as long as it lives.
    template <class Form>
    Form *setUpForm()
    {
        auto form = std::make_shared<Form>();
        form->setupUi(this);
        connectTimestampCombo();
        m_form = form;
        return form.get();
    }

    // Shows a schedule dialog modal, the page busy meanwhile; its end reaches the
    // page's outCalendarDialog_closed(int) slot.
    void execCalendarDialog(QDialog *dialog);
    // Runs the set-up in its fixed order; called by create().
    void init();
    // What a page does once set up and, live, once its first values were read.
    virtual void afterSetUp() {}

    virtual Setup setupForm() = 0;
    // A set-up holding the shared panels of the page's form, found by their fixed
    // object names (a panel the form lacks stays null); for setupForm(), after setupUi.
    Setup formPanels() const;
    // formPanels() with what the radio and logging panels of the climate sensors share
    // (class A, local modes, the compatible repeater, LTE-M followed, two 2-byte
    // channels logged, the LTE branch); the page sets its thresholds and the rest.
    Setup climateSetup() const;
    // The temperature and humidity thresholds, the temperature calibration and the
    // check period (named only) of the climate sensors, in their write order; the
    // threshold names in the page's own translation context.
    QList<Standard> tempHumStandard(WdgThresholdCfg *temperature,
                                    WdgThresholdCfg *humidity) const;
    // The page's own parameters; a page with standard ones alone has none.
    virtual void registerParams() {}
    virtual void hideControls() {}
    // One parameter of a configuration, technology and data-logging records aside.
    virtual void decodeValue(const OrqParam &param) { Q_UNUSED(param) }
    virtual void readLiveValues() {}
    // Whether frames carry a timestamp; the general panel's choice unless the page
    // has its own.
    virtual bool timestampOn() const;

    // The data-logging record of the other form, alone in the list just shown, is written
    // in the form in force.
    bool takesElsewhere(quint8 id) const override;

    // A plain value of exactly `size` bytes; anything else is malformed and ignored.
    static bool isPlain(const OrqParam &param, int size);
    // Records whose chunks are laid over what the radio and general panels hold.
    void decodeRadioConfig(const OrqParam &param);
    void decodeRepeatFrame(const OrqParam &param);

    // Binds a parameter to its controls: setValues() shows it through the binding;
    // decodeValue() gets only what the binding cannot take (another size, a lone
    // chunk). A later binding of the same id replaces the earlier.
    void bind(const ParamBinding &binding);
    // The bound parameter as it is written; parameter `id` with no data when unbound.
    OrqParam bound(quint8 id) const;
    const ParamBinding *binding(quint8 id) const;
    // Runs a rule of the page that moves the controls bound to `id`: not the user's edit.
    void followRule(quint8 id, const std::function<void()> &rule);
    // Puts the value bound to `id` back on controls that show another (a field a rule
    // greyed shows what it writes: the value read).
    void reshowBound(quint8 id);
    // Bindings several pages share: the vibration sensor's bounce time (0 switches the
    // group off) and dead time, 16 bits each; the temperature offset (signed, x100) and
    // coefficient (x1000), 16 bits each.
    void bindVibration(quint8 bounceId, quint8 deadId, QGroupBox *group, QSpinBox *bounce,
                       QSpinBox *dead);
    void bindTemperatureCalibration(quint8 offsetId, quint8 coefId, QDoubleSpinBox *offset,
                                    QDoubleSpinBox *coef);
    // The GPS switch of the radio panel: 1 on, 0 off.
    ParamBinding gpsBinding(quint8 id) const;

    // The page's children named `pattern` with 1 to `count` in it, in order.
    template<typename T>
    QList<T *> numberedChildren(const QString &pattern, int count) const
    {
        QList<T *> list;
        for (int i = 1; i <= count; ++i) {
            T *w = findChild<T *>(pattern.arg(i));
            Q_ASSERT(w);
            list << w;
        }
        return list;
    }
    // A sensor's widgets follow its check box; a logged sensor adds or removes its channel.
    void followSensor(bool on, const QList<QWidget *> &widgets, int loggedBytes);

    // The declared standard parameters, in their order.
    void writeStandardParams();
    // The page's own parameters, where Standard::Own stands (or after the standard ones).
    virtual void writeOwnParams() {}
    // One own parameter, where Standard::Bound stands with its id; by default as bound.
    virtual void writeOwnParam(quint8 id) { addParam(bound(id)); }
    // Parameters the pages write the same way.
    OrqParam dataLoggingParam() const;
    // The repeat record as the general panel shows it, or as read while it could not.
    OrqParam repeatFrameParam(quint8 id) const;
    OrqParam radioTechnologyParam() const;
    // The technology byte the page writes (parameter 5): the one it goes by.
    int writtenTechnology() const;
    // The technology byte the last apply sent, -1 when it sent none.
    int sentTechnology() const;

    // Sends a live command and takes its answer when it is final and exactly `length`
    // bytes long. Gone: the page was closed while waiting.
    Live readLive(quint8 command, int length, QByteArray *data);
    // The live temperature (command 20) and humidity (21) of a climate sensor shown in
    // their labels; false when the page was closed meanwhile.
    bool readTemperatureHumidity(QLabel *temperature, QLabel *humidity);

    const Setup &setup() const { return m_setup; }
    // Whether the values setValues() is taking were just read from the device (not from
    // a file, frames or defaults).
    bool valuesFromDevice() const { return m_valuesFromDevice; }
    // Whether setValues() is putting values on the controls: what their change
    // signals report then is not the user's edit.
    bool isShowingValues() const { return m_showingValues; }
    // Held by a page whose own setValues() goes on setting controls after the common
    // one: the rules it applies then are no edit either.
    QScopedValueRollback<bool> showingValues()
    {
        return QScopedValueRollback<bool>(m_showingValues, true);
    }

    bool extendedLogging = false;
    bool preventCommunications = false;
    int currentTechnology = XEV_TYPE_LORAWAN;
    quint8 deviceTechnology = XEV_TYPE_LORAWAN;

private:
    // The first combo named comboBox_Timestamp, where the form has one, reaches
    // onTimestampActivated on its text activation; bound here, not by name, so that
    // forms without it raise no warning.
    void connectTimestampCombo();
    void connectPanels();
    void registerStandardParams();
    // Whether a declared standard parameter took `param`.
    bool decodeStandard(const OrqParam &param);
    void applyLoggingLimits();
    // The technology the page goes by (the repeat record, the alarm acknowledge, the
    // extended data-logging record) is the one it writes.
    void followTechnology();
    void setEveryDayVisible(bool visible);
    void decodeTechnology(const OrqParam &param, bool fromDevice);
    void decodeLogging(const OrqParam &param);
    // The data-logging record of the form in force: the list's, else the one of the
    // other form the list held.
    void showLogging();
    void showLoggingOf(bool extended);
    // The record takes the form of the technology: the panel keeps what it holds of the
    // form a pick leaves, to show it again when that form comes back.
    void switchLoggingForm(bool extended);
    // Readies the device's modem for the cellular technology the user picked.
    void prepareLtem();
    // After a pick that changed the form: the record the device gave in that form (or the
    // one the panel kept of it) is shown, as a list making the same switch shows it.
    void showSwitchedLogging();
    // What the device took of an apply is the page's new reading: shown again as a
    // list of the page's own, every held value and kept record of the earlier reading
    // gives way to it, so later edits are measured against what the device holds.
    void takeAcceptedWrite();
    static QList<OrqParam> joinChunks(const QList<OrqParam> &params);

    std::shared_ptr<void> m_form;
    Setup m_setup;
    std::map<quint8, ParamBinding> m_bindings;
    // The radio technology, shown by the radio panel; kept apart as it is read first.
    std::unique_ptr<ParamBinding> m_technology;
    std::unique_ptr<ParamBinding> m_repeat;
    bool m_deviceTechnologyKnown = false;
    // The last switch of the extended data-logging record for the cellular technology.
    bool m_cellularFollowed = false;
    bool m_ltemPreparePending = false;
    // Set while setValues() takes a list: a technology change waits for its end.
    bool m_limitsDeferred = false;
    bool m_limitsDue = false;
    // Set between a read from the device and the setValues() that follows it.
    bool m_readingDevice = false;
    bool m_valuesFromDevice = false;
    bool m_showingValues = false;
    // Which forms of the data-logging record (id 20, the extended id) the list being
    // shown held.
    std::array<bool, 2> m_loggingRead{{false, false}};
    // The form of the data-logging record the panel shows values of.
    bool m_loggingShownExtended = false;
    // Whether the list shown last gave the record only in the other form.
    bool m_loggingFromOtherForm = false;
    // Timestamp setting the data-logging limits were last computed with.
    bool m_limitsTimestamp = false;
};

#endif
