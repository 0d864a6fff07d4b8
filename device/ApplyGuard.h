#ifndef APPLYGUARD_H
#define APPLYGUARD_H

#include <QCoreApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QVariant>

#include "device/OrqObject.h"

// A live page shows its own defaults until a read of its device succeeds: an Apply the
// user starts before then would write them over settings nobody read or changed.
namespace ApplyGuard {

constexpr const char *ValuesAskedProperty = "orqValuesAsked";

// The page shows values read from its device, or loaded from a file by the user.
inline void markValuesAsked(OrqObject *page)
{
    page->setProperty(ValuesAskedProperty, true);
}

// Whether the user's Apply may write what the page shows; says why when not.
inline bool applyAllowed(OrqObject *page)
{
    if (!page || page->isOffline() || page->property(ValuesAskedProperty).toBool())
        return true;
    QMessageBox::critical(
        page, QCoreApplication::translate("OrqObject", "Apply configuration refused !"),
        QCoreApplication::translate(
            "OrqObject",
            "The configuration was never read from this device: an Apply would write values "
            "the device may not hold. Please reload the configuration first."));
    if (page && page->statusBar())
        page->statusBar()->showMessage(
            QCoreApplication::translate("OrqObject", "Apply configuration to %1, has failed !")
                .arg(QStringLiteral("ORQ")),
            3000);
    return false;
}
}

#endif
