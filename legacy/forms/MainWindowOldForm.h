#ifndef MAINWINDOWOLDFORM_H
#define MAINWINDOWOLDFORM_H

#include <QCoreApplication>
#include <QString>

// The text pass of every part of the form: all texts of the window share one
// translation context. Declared before the parts, which call it.
inline QString oldFormText(const char *source, const char *disambiguation)
{
    return QCoreApplication::translate("MainWindowOld", source, disambiguation);
}

#include "ui_OldFormFrame.h"
#include "ui_OldFormORQ_PULSIO_LoRa.h"
#include "ui_OldFormORQ_SERO_r00.h"
#include "ui_OldFormPULSA.h"
#include "ui_OldFormPULSA2_868_r_10.h"
#include "ui_OldFormPULSA4_r2x.h"
#include "ui_OldFormPULSA_r2x.h"
#include "ui_OldFormPULSX_PS_r20.h"
#include "ui_OldFormPYRA.h"
#include "ui_OldFormPYRA2D_r10.h"
#include "ui_OldFormPYRA_868.h"
#include "ui_OldFormPYRA_r20.h"
#include "ui_OldFormTENZO.h"
#include "ui_OldFormTENZO_r20.h"
#include "ui_OldFormZENTA_868.h"
#include "ui_OldFormZENTA_r10.h"
#include "ui_OldFormZENTA_r20.h"

namespace Ui {

// The whole form of the old-generation window: the frame (window layout, page
// stack, connection page, host pages, logo) and each model page's own file,
// every widget reachable by its object name.
class MainWindowOld : public Ui_MainWindowOldFrame,
                      public Ui_MainWindowOldPYRA,
                      public Ui_MainWindowOldPYRA_r20,
                      public Ui_MainWindowOldPYRA2D_r10,
                      public Ui_MainWindowOldZENTA_r10,
                      public Ui_MainWindowOldZENTA_r20,
                      public Ui_MainWindowOldZENTA_868,
                      public Ui_MainWindowOldPYRA_868,
                      public Ui_MainWindowOldPULSA,
                      public Ui_MainWindowOldPULSA_r2x,
                      public Ui_MainWindowOldPULSA4_r2x,
                      public Ui_MainWindowOldPULSA2_868_r_10,
                      public Ui_MainWindowOldPULSX_PS_r20,
                      public Ui_MainWindowOldORQ_PULSIO_LoRa,
                      public Ui_MainWindowOldORQ_SERO_r00,
                      public Ui_MainWindowOldTENZO,
                      public Ui_MainWindowOldTENZO_r20
{
public:
    // Builds the frame, then each page in stack order, then binds the window's
    // on_<object>_<signal> slots to the widgets.
    void setupUi(QWidget *window);
    void retranslateUi(QWidget *window);
};

} // namespace Ui

#endif
