#ifndef LATEANSWER_H
#define LATEANSWER_H

#include <QObject>

#include <functional>

#include "support/DeviceEmulator.h"

// The user acts while a page waits for its device: the next request a test names is
// answered late, and the test's act runs as the user's input does, from the event loop
// the link turns during its wait.
//
//   LateAnswer late(&dev);
//   late.arm(WaitingDevice::isRead, [&] { ...click a control... });
//   page->reload();
//   QVERIFY(late.acted());
class LateAnswer : public QObject
{
    Q_OBJECT
public:
    using Which = std::function<bool(const DeviceEmulator::Request &)>;

    explicit LateAnswer(DeviceEmulator *dev, QObject *parent = nullptr);
    ~LateAnswer() override;

    // The next request `which` takes is answered `lateMs` late, `act` running meanwhile;
    // the answers after the act come at once again.
    void arm(Which which, std::function<void()> act, int lateMs = 150);
    void disarm();
    // Whether the act of the last arm() ran.
    bool acted() const { return m_acted; }

private:
    DeviceEmulator *m_dev;
    QMetaObject::Connection m_armed;
    bool m_acted = false;
};

#endif
