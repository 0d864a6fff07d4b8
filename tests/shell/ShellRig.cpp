/*
 * Backs a main window with emulated devices, so that tests can plug, unplug and count without
 * hardware. The factories handed to the window share the rig's flags, counters and link list, and
 * read them at each call, so a test can change them while the window runs. A live page is made in
 * steps: reconnect the device, open a link, identify, describe from the catalogue, then run the
 * test's hook.
 */
#include "ShellRig.h"

#include <QAction>
#include <QTest>

#include "catalogue/OrqList.h"

ShellRig::ShellRig()
{
    // Something to read, so that showing a page raises no box.
    for (EmulatedDevice *d : {&hid, &serial, &ble})
        d->setParam(3, QByteArray(1, '\x05'));
}

// Returns nullptr when the link does not open or when the page's revision is -1 after
// construction, which counts as not identified.
static OrqObject *livePage(EmulatedDevice &device, QWidget *parent,
                           QList<QPointer<EmulatorComm>> &links,
                           const std::function<void(RigPage *, EmulatedDevice &)> &made)
{
    device.reconnect();
    auto *comm = new EmulatorComm(&device);
    // Listed before opening, so a link that fails to open stays in the list as a null pointer once
    // deleted.
    links.append(comm);
    if (!comm->open()) {
        delete comm;
        return nullptr;
    }
    auto *page = new RigPage(comm, parent);
    if (page->orqRev() == -1) {
        delete page;
        return nullptr;
    }
    // As the factory does: the page gets its catalogue row.
    OrqList::instance()->describe(page);
    if (made)
        made(page, device);
    return page;
}

// The lambdas capture this rig, so it must outlive any window that uses them.
MainWindow::Factories ShellRig::factories()
{
    MainWindow::Factories f;
    f.usbHid = [this](QWidget *parent, bool *flag) -> OrqObject * {
        ++hidCalls;
        if (flag)
            *flag = false;
        return hidPlugged ? livePage(hid, parent, links, pageMade) : nullptr;
    };
    f.serial = [this](QWidget *parent, bool *flag) -> OrqObject * {
        ++serialCalls;
        if (flag)
            *flag = false;
        return serialPlugged ? livePage(serial, parent, links, pageMade) : nullptr;
    };
    // Sets the flag to true only for Unreachable, and writes it unchecked, so callers must pass a
    // valid pointer.
    f.ble = [this](const QString &address, bool *flag, QWidget *parent) -> OrqObject * {
        ++bleCalls;
        bleAddresses << address;
        switch (bleMode) {
        case Ble::Unreachable:
            *flag = true;
            return nullptr;
        case Ble::NeverIdentifies:
            *flag = false;
            return nullptr;
        case Ble::Identifies:
            *flag = false;
            return livePage(ble, parent, links, pageMade);
        }
        return nullptr;
    };
    f.offline = [this](QWidget *parent, quint32 t, quint32 s, quint32 r, quint32 n) -> OrqObject * {
        ++offlineCalls;
        auto *page = new RigPage(t, s, r, n, parent);
        OrqList::instance()->describe(page);
        return page;
    };
    // Hands out the link unopened, whatever bleMode says.
    f.bleLink = [this](const QString &address) -> Comm * {
        bleLinkAddresses << address;
        auto *comm = new EmulatorComm(&ble);
        links.append(comm);
        return comm;
    };
    // Never leave the machine: a closed local port fails at once.
    f.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    return f;
}

void ShellRig::plugHid()
{
    hid.reconnect();
    hidPlugged = true;
}

void ShellRig::unplugHid()
{
    // Cleared before the drop, so a factory call made during it already gets no page.
    hidPlugged = false;
    hid.dropLink();
}

void ShellRig::plugSerial()
{
    serial.reconnect();
    serialPlugged = true;
}

void ShellRig::unplugSerial()
{
    serialPlugged = false;
    serial.dropLink();
}

QAction *action(MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QString::fromLatin1(name));
}

bool waitCentral(MainWindow &window, const char *className, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (window.centralWidget() && window.centralWidget()->inherits(className))
            return true;
        QTest::qWait(10);
    }
    // Catches a page that arrived during the last 10 ms wait; with a timeout of 0 this is the only
    // check.
    return window.centralWidget() && window.centralWidget()->inherits(className);
}
