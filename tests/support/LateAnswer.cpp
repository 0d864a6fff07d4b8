/*
 * Listens for the emulator's requests and, at the first match, sets an answer delay and schedules
 * the test's act on the event loop.
 */
#include "support/LateAnswer.h"

#include <QTimer>

LateAnswer::LateAnswer(DeviceEmulator *dev, QObject *parent) : QObject(parent), m_dev(dev) {}

LateAnswer::~LateAnswer()
{
    disarm();
}

void LateAnswer::arm(Which which, std::function<void()> act, int lateMs)
{
    disarm();
    m_acted = false;
    m_armed = connect(m_dev, &DeviceEmulator::requestReceived, this,
                      [this, which, act, lateMs](quint8) {
                          if (!which(m_dev->requests().last()))
                              return;
                          // One match is enough; requests made by the act must not trigger it
                          // again.
                          disconnect(m_armed);
                          // This answer and those behind it come late; the user acts first.
                          m_dev->faults().delayMs = lateMs;
                          QTimer::singleShot(0, this, [this, act]() {
                              act();
                              m_acted = true;
                              // Cleared only once the act has returned, so the delay is still set
                              // while the act runs.
                              m_dev->faults().delayMs = 0;
                          });
                      });
}

void LateAnswer::disarm()
{
    disconnect(m_armed);
}
