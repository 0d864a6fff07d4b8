#ifndef WDGDATALOGGINGCFG_H
#define WDGDATALOGGINGCFG_H

#include <QByteArray>
#include <QList>
#include <QVector>
#include <QWidget>

#include <functional>

#include "widgets/DataLoggingRecord.h"

class KeptRecord;
class QSpinBox;

namespace Ui {
class WdgDataLoggingCfg;
}

// Statement period, samples per statement and depth of historic of a device's
// data logging, kept within what the radio frames of the page can carry.
//
// A record the form refuses or cannot show as it is (a period below the radio's
// fastest, values that do not fit a frame, an off bit on a panel without switch)
// is written back unchanged until the user edits the panel; a mark says so.
class WdgDataLoggingCfg : public QWidget
{
    Q_OBJECT
public:
    explicit WdgDataLoggingCfg(QWidget *parent = nullptr);
    ~WdgDataLoggingCfg() override;

    // Set-up by the page; each recomputes the limits and the summary.
    void setMaxFrameSize(quint32 bytes);
    void setMaxFramesByHour(quint32 maxFramesByHour, quint32 framesByHour);
    void setPeriodRange(quint32 minMinutes, quint32 maxMinutes);
    void wayAdd(quint32 bytesPerSample);
    void wayRemove(int bytesPerSample);
    void wayClear();
    // Only stores the flag; the next recomputation uses it.
    void setExtended(bool extended);
    void setEveryDayVisible(bool visible);
    void setCheckable(bool checkable);

    // The record kept as read for the form in force, else the form's values.
    QByteArray toBytes() const;
    // Keeps the decoded values and the bytes of that form; the screen does not change.
    void fromBytes(const QByteArray &record, bool extended);
    quint32 decodedPeriod(bool extended) const;
    int decodedSamples(bool extended) const;
    int decodedDepth(bool extended) const;
    // Whether a record of that form was read (or kept by the page) since it was forgotten.
    bool holdsRecord(bool extended) const;
    // The record of that form says nothing any more (another device was read).
    void forgetRecord(bool extended);
    // The record of the form in force as the panel holds it: kept as read, or the values
    // shown with those that limits cut on the way put back.
    QByteArray heldBytes() const;
    // 0, or -1 when the values are refused or the form did not keep them; then
    // the record they come from is written back until the user edits the panel.
    int setValues(quint32 periodWord, int samples, int depth, bool extended);
    // A record is written back as read because the form could not show it.
    bool isRecordKept() const;
    // What the panel holds of both forms beyond what it shows, given back by the function
    // returned: a list shown on trial and taken back leaves the panel holding what it held.
    std::function<void()> memory();

    quint32 statementPeriodMinutes() const;
    int nbSamples() const;
    // Nothing written follows the period shown: the record goes out as read, or limits
    // moved the period on the way.
    bool holdsPeriodRead() const { return isRecordKept() || periodMovedByLimits; }

    // Bytes per sample of each logged channel, in the order they were added.
    QList<quint32> wayBytes() const { return ways; }

    // Frames one statement needs, 0 when a way does not fit in a frame.
    int frameCount(int samples, int depth) const;

signals:
    void statementPeriodChanged();
    void numberOfSampleChanged();

private slots:
    void on_spinBox_StatemenPeriodH_valueChanged(int value);
    void on_spinBox_StatemenPeriodM_valueChanged(int value);
    void on_spinBox_NbSamples_valueChanged(int value);
    void on_spinBox_DepthHistoric_valueChanged(int value);
    void on_checkBox_everyDay_clicked(bool checked);

private:
    int showValues(quint32 periodWord, int samples, int depth, bool extended);
    QByteArray builtBytes(bool extended) const;
    // The kept record with the on/off and every-day switches the user moved.
    QByteArray keptWithSwitches() const;
    QByteArray readRecord(quint32 periodWord, int samples, int depth, bool extended) const;
    void updateKeptMark();
    // byFrames: the frame limits moved; the least period they allow only ever rises.
    void recomputeLimits(bool byFrames = true);
    void updateDepthMax();
    void updateSamplesMax();
    // A value that a limit cut comes back once the limit allows it again.
    void restoreHeld(QSpinBox *spin, int held);
    void updatePeriodLimits();
    void showPeriod(quint32 minutes);
    // The period shown is the one to keep from now on.
    void forgetCuts();
    // The values the panel shows, the every-day hour and box included.
    QVector<int> shownValues() const;
    void updateSamplingText();
    void updateSummary();
    quint32 largestWay() const;
    int depth() const;

    Ui::WdgDataLoggingCfg *ui;
    QList<quint32> ways;
    quint32 maxFrameSize = 0;
    quint32 maxFramesByHour = 0;
    quint32 framesByHour = 0;
    quint32 minPeriod = 0;
    quint32 maxPeriod = 0;
    bool extended = false;
    DataLoggingRecord decodedNormal;
    DataLoggingRecord decodedExtended;
    QByteArray readNormal;
    QByteArray readExtended;
    KeptRecord *kept;
    bool keptExtended = false;
    // Whether the user moved the every-day or the on/off switch since the last values.
    bool everyDaySwitched = false;
    bool onOffSwitched = false;
    // Set while new limits move the statement period on the way.
    bool periodSignalHeld = false;
    bool periodMovedByLimits = false;
    // The statement period as read or set by the user, before the radio's limits moved
    // it: it comes back once they allow it.
    bool periodChosen = false;
    bool periodMoved = false;
    quint32 periodBeforeLimits = 0;
    // The samples and depth as read or set by the user, before limits (of the radio, or
    // of the other of the two) cut them: they come back once the limits allow them; 0
    // for none.
    int samplesHeld = 0;
    int depthHeld = 0;
    // Set while a limit, or the return of a held value, moves the samples or the depth.
    bool limitsMoving = false;
};

#endif
