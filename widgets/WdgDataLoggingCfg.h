#ifndef WDGDATALOGGINGCFG_H
#define WDGDATALOGGINGCFG_H

#include <QByteArray>
#include <QList>
#include <QWidget>

#include "widgets/DataLoggingRecord.h"

namespace Ui {
class WdgDataLoggingCfg;
}

// Statement period, samples per statement and depth of historic of a device's
// data logging, kept within what the radio frames of the page can carry.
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

    QByteArray toBytes() const;
    // Keeps the decoded values of that form; the screen does not change.
    void fromBytes(const QByteArray &record, bool extended);
    quint32 decodedPeriod(bool extended) const;
    int decodedSamples(bool extended) const;
    int decodedDepth(bool extended) const;
    // 0, or -1 when the values are refused or the form did not keep them.
    int setValues(quint32 periodWord, int samples, int depth, bool extended);

    quint32 statementPeriodMinutes() const;
    int nbSamples() const;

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
    void recomputeLimits();
    void updateDepthMax();
    void updateSamplesMax();
    void updatePeriodLimits();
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
};

#endif
