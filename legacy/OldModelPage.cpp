/*
 * Routes the page cycle's hooks to the virtual methods a model page overrides.
 */
#include "legacy/OldModelPage.h"

#include "legacy/MainWindowOld.h"

OldModelPage::OldModelPage(MainWindowOld *window, Live live) : QObject(window), m_window(window)
{
    m_page.setUp = [this] { setUp(); };
    m_page.decode = [this](const quint8 *image) { decode(image); };
    m_page.encode = [this](quint8 *image) { return encode(image); };
    // Without the hook the cycle runs no measurement.
    if (live == Live::Measured)
        m_page.showMeasurement = [this](const quint8 *image) { showMeasurement(image); };
}

void OldModelPage::enable(bool on)
{
    // The cycle copies m_page when enabling, so later changes to it wait for the next
    // enable(true).
    m_window->pageCycle()->enable(m_page, on);
}

// Runs only for a Live::Measured page that does not override it.
void OldModelPage::showMeasurement(const quint8 *)
{
}
