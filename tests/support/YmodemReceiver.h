#ifndef YMODEMRECEIVER_H
#define YMODEMRECEIVER_H

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

class DeviceEmulator;
class EmulatorComm;
class EmulatorPty;

// lrzsz's YMODEM receiver `rb` as the far end of a link, running in a private
// directory. Bytes go in through feed() and come out through toSender().
//
//   YmodemReceiver rb;
//   rb.attach(&pty);   // or rb.attach(comm) for an in-process link
//   rb.start();        // rb sends 'C' at once, then every second
//   ... rb.waitFinished(5000); rb.exitCode() == 0; rb.file() == image
class YmodemReceiver : public QObject
{
    Q_OBJECT
public:
    static QString program(); // empty when lrzsz is not installed
    static constexpr const char *FileName = "firmware.sfb";

    explicit YmodemReceiver(QObject *parent = nullptr);
    ~YmodemReceiver() override;

    // The tool's bytes of that line go to rb, rb's answers to the tool.
    void attach(EmulatorPty *pty);
    void attach(EmulatorComm *comm);

    bool start();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Whether rb has ended, checked now even while the event loop is held up.
    bool hasExited();
    bool waitFinished(int timeoutMs);
    int exitCode() const;
    void kill();

    // What rb wrote under the name of the transfer (empty when nothing).
    QByteArray file() const;
    QByteArray errorOutput() const { return m_stderr; }
    // Everything rb got and sent.
    QByteArray fromSender() const { return m_in; }
    QByteArray sent() const { return m_out; }

    // The far end of a device's link that enters its bootloader: the tool's bytes go
    // to `device` until handOver(), then to rb until it has ended, then to `device`
    // again, which answers as the restarted device.
    void handOver() { m_handedOver = true; }
    void route(const QByteArray &bytes, DeviceEmulator *device);

public slots:
    void feed(const QByteArray &bytes);

signals:
    void toSender(const QByteArray &bytes);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_in;
    QByteArray m_out;
    QByteArray m_stderr;
    bool m_handedOver = false;
};

#endif
