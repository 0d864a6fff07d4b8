#ifndef WDGTIMESTAMP_H
#define WDGTIMESTAMP_H

#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace Ui {
class WdgTimeStamp;
}
class OrqObject;

// Shows the connected device's clock, advanced by itself once a second after each
// read, and corrects it. Talks to the device only through the page it is given.
class WdgTimeStamp : public QWidget
{
    Q_OBJECT
public:
    // The PC's time in seconds since 1970-01-01 UTC.
    using Clock = std::function<qint64()>;

    explicit WdgTimeStamp(QWidget *parent = nullptr);
    ~WdgTimeStamp() override;

    void setDateNow(OrqObject *page);
    void adjustDate(OrqObject *page);
    void readDate(OrqObject *page);

    // Tests replace the PC's clock.
    void setClock(Clock clock);
    // The device time shown; invalid before the first good read.
    QDateTime shownDateTime() const { return m_shown; }
    bool isTicking() const { return m_timer.isActive(); }

    static QByteArray readPayload();
    static QByteArray adjustPayload(int offsetSeconds);
    static QByteArray setPayload(qint64 secondsSinceEpoch);

signals:
    void _adjustDateSignal();

public slots:
    void _onAdjustDate();
    void _onUpdateDateTimeout();

private:
    // Sends one clock sub-command; false when the page went away meanwhile.
    bool send(OrqObject *page, const QByteArray &payload, QByteArray *answer);
    void showDate();

    Ui::WdgTimeStamp *ui;
    QTimer m_timer;
    QDateTime m_shown;
    Clock m_clock;
};

#endif
