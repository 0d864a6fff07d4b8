/*
 * Builds link factories that yield no object: USB and serial clear the caller's flag when given
 * one, BLE sets it to true.
 */
#include "support/OfflineFactories.h"

#include "catalogue/OrqFactory.h"

MainWindow::Factories offlineFactories()
{
    MainWindow::Factories f;
    f.usbHid = [](QWidget *, bool *flag) -> OrqObject * {
        if (flag)
            *flag = false;
        return nullptr;
    };
    f.serial = f.usbHid;
    f.ble = [](const QString &, bool *flag, QWidget *) -> OrqObject * {
        *flag = true;
        return nullptr;
    };
    f.offline = createOfflinePage;
    f.updateUrl.clear();
    return f;
}
