#pragma once

// A device page in the main window, on an emulated device behind the fake USB HID bus,
// driven as a user drives it by keyboard (values typed with KeyTyping into the focused
// box, Apply by its shortcut). Shared by the keyboard suites of this folder.

#include <QtTest>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QSpinBox>

#include <functional>
#include <memory>

#include "app/MainWindow.h"
#include "device/OrqObject.h"
#include "PageConfigs.h"
#include "support/EmulatedDevice.h"
#include "support/FakeBleScanner.h"
#include "support/HidEmulatorDevice.h"
#include "support/KeyTyping.h"

namespace KeyboardKit {

using PageConfigs::Config;
using PageConfigs::hexOf;

// What the device holds, buffered values whole from index 0.
inline Config storeOf(const EmulatedDevice &dev)
{
    Config c;
    for (quint8 id : dev.paramIds())
        c[id] = dev.isBuffered(id) ? OrqParam(id, dev.param(id), quint8(0)) : OrqParam(id, dev.param(id));
    return c;
}

// "id: a -> b" for each parameter that differs between two device stores, but those the
// page writes from its model's rules (dates, fixed periods).
inline QStringList storeDifferences(quint32 orqType, const Config &a, const Config &b)
{
    QStringList out;
    for (quint8 id : PageConfigs::differingIds(a, b)) {
        if (id != 2 && !PageConfigs::isRuled(orqType == 96 ? 32 : orqType, id))
            out << QStringLiteral("%1: %2 -> %3").arg(id).arg(hexOf(a, id), hexOf(b, id));
    }
    return out;
}

// The main window with the live page of one emulated device.
struct LiveWindow
{
    std::unique_ptr<EmulatedDevice> dev;
    std::unique_ptr<HidEmulatorDevice> hid;
    std::unique_ptr<MainWindow> window;
    QPointer<OrqObject> page;

    ~LiveWindow()
    {
        window.reset();
        hid.reset();
    }

    // The device of the row holding `held` is plugged in; false when no page read it.
    // `prepare`, when given, sets the device up further before the page is made.
    bool open(const PageConfigs::Row &r, const Config &held,
              const std::function<void(EmulatedDevice &)> &prepare = nullptr)
    {
        dev = PageConfigs::deviceOf(r, held);
        if (prepare)
            prepare(*dev);
        hid = std::make_unique<HidEmulatorDevice>(dev.get());
        // The start page's scan finds nothing, and asks no system service for it.
        FakeBleScanner::install();
        MainWindow::Factories factories;
        factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
        // The poll is driven by hand: a tick between two key presses changes nothing.
        factories.pollIntervalMs = 3600 * 1000;
        window = std::make_unique<MainWindow>(nullptr, factories);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        window->on_orqManager();
        page = window->currentPage();
        return page && page->knowsDevice();
    }

    // The device holds `held` again and the page reads it.
    bool reread(const Config &held)
    {
        for (const OrqParam &p : held)
            dev->setParam(p.param(), p.data(), p.isBuf());
        return page && page->reload() == 0;
    }

    QAction *action(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }

    // Ctrl+W as the user presses it, the focus where the user left it (the window is
    // active again once a dialog closed).
    void applyByShortcut()
    {
        if (QApplication::activeWindow() != window.get()) {
            QApplication::setActiveWindow(window.get());
            QTest::qWaitForWindowActive(window.get());
        }
        QTest::keySequence(window.get(), action("actionApply")->shortcut());
    }
};

} // namespace KeyboardKit
