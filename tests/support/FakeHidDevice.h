#ifndef FAKEHIDDEVICE_H
#define FAKEHIDDEVICE_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>

// One device on the fake HID bus: something that takes output reports and
// produces input reports. Subclasses put a protocol behind the reports. A device
// is plugged in when it is built and leaves the bus when it is unplugged or
// destroyed; handles opened on it fail from then on, even after a re-plug.
class FakeHidDevice : public QObject
{
    Q_OBJECT
public:
    FakeHidDevice(quint16 vendorId, quint16 productId, QObject *parent = nullptr);
    ~FakeHidDevice() override;

    quint16 vendorId() const { return m_vendorId; }
    quint16 productId() const { return m_productId; }
    QString path() const { return m_path; }
    QString manufacturer() const { return m_manufacturer; }
    void setManufacturer(const QString &text) { m_manufacturer = text; }
    QString product() const { return m_product; }
    void setProduct(const QString &text) { m_product = text; }

    bool isPlugged() const { return m_plugged; }
    // Each plug starts a new session; handles of an earlier one stay dead.
    quint64 session() const { return m_session; }
    void plug();
    void unplug();

    // Host side, used by the fake hidapi functions.
    int write(const QByteArray &report);
    bool hasInput() const { return !m_input.isEmpty(); }
    QByteArray takeInput()
    {
        ++m_taken;
        return m_input.dequeue();
    }
    // A read ended with nothing to take.
    virtual void readFoundNothing() {}

    // Device side.
    void queueInput(const QByteArray &report);
    int queuedInput() const { return m_input.size(); }
    // Input reports the host has taken so far.
    int takenInput() const { return m_taken; }
    void clearInput() { m_input.clear(); }

    // Every output report the host wrote, as written.
    const QList<QByteArray> &outputReports() const { return m_output; }
    void clearOutputReports() { m_output.clear(); }
    // Writes after this many more reports return `result` (a short count or -1);
    // with `times` at 0 or more, only that many fail, later ones pass again.
    void failWritesAfter(int reports, int result = -1, int times = -1);

signals:
    void inputQueued();
    void plugChanged(bool plugged);

protected:
    // One output report for the device; returns the bytes taken, or -1.
    virtual int outputReport(const QByteArray &report) = 0;

private:
    const quint16 m_vendorId;
    const quint16 m_productId;
    QString m_path;
    QString m_manufacturer = QStringLiteral("ORQ");
    QString m_product = QStringLiteral("ORQ device");
    bool m_plugged = false;
    quint64 m_session = 0;
    QQueue<QByteArray> m_input;
    int m_taken = 0;
    QList<QByteArray> m_output;
    int m_writesLeft = -1;
    int m_failResult = -1;
    int m_failTimes = -1;
};

#endif
