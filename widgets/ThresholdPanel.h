#ifndef THRESHOLDPANEL_H
#define THRESHOLDPANEL_H

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "widgets/ThresholdLimits.h"

// What the threshold panels share around their limits: the scale a page sets once,
// and the marking of the setter calls that copy device values in.
class ThresholdPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~ThresholdPanel() override;

    // Configuration, in this order: decimals, range, step, unit.
    void setDecimals(int n);
    void setRange(double min, double max);
    void setStep(double s);
    void setUnit(const QString &unit);
    // What the page's record can hold of a limit, in displayed units; after the decimals.
    void setRecordRange(double min, double max);
    // The limit the record holds for a limit shown, where it holds them coarser than the
    // decimals: each limit box shows it once its edit ends.
    void followWritten(const std::function<double(double)> &held) { m_limits->followWritten(held); }

    // The limits as the panel shows them.
    double high() const { return m_limits->high(); }
    double low() const { return m_limits->low(); }
    double hysteresis() const { return m_limits->hysteresis(); }
    double step() const { return m_limits->step(); }
    int decimals() const { return m_limits->decimals(); }
    QString unit() const { return m_limits->unit(); }

    // What the panel keeps beyond what its controls show (values kept as read, the record
    // read), given back by the function returned: a list shown on trial and taken back
    // leaves the panel keeping what it kept.
    virtual std::function<void()> memory();

protected:
    // Held while device values are copied in, so that the value changes they cause
    // are not taken for the user's edits.
    class Loading
    {
    public:
        explicit Loading(ThresholdPanel *panel) : m_limits(*panel->m_limits)
        {
            m_limits.beginLoading();
        }
        ~Loading() { m_limits.endLoading(); }

    private:
        ThresholdLimits &m_limits;
    };

    // On the panel's own controls; made by the panel's constructor.
    std::unique_ptr<ThresholdLimits> m_limits;
};

#endif
