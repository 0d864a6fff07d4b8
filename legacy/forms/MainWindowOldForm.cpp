/*
 * Assembles one window form out of a frame and its page parts, all of them base classes of the
 * same object. The frame brings the host pages, and each part then fills the host page passed to
 * it. Slots are bound last, over the finished tree. The text pass needs the widgets that building
 * made, and can run again later, for instance after a language change.
 */
#include "legacy/forms/MainWindowOldForm.h"

#include <QMetaObject>

namespace Ui {

void MainWindowOld::setupUi(QWidget *window)
{
    // Comes first because it creates the host pages that the calls below take as parents. The
    // class name is required on each call: a bare setupUi() would call this method again.
    Ui_MainWindowOldFrame::setupUi(window);
    Ui_MainWindowOldPYRA::setupUi(page_ORQ_PYRA);
    Ui_MainWindowOldPYRA_r20::setupUi(page_ORQ_PYRA_r20);
    Ui_MainWindowOldPYRA2D_r10::setupUi(page_ORQ_PYRA2D_r10);
    Ui_MainWindowOldZENTA_r10::setupUi(page_ORQ_ZENTA_r10);
    Ui_MainWindowOldZENTA_r20::setupUi(page_ORQ_ZENTA_r20);
    Ui_MainWindowOldZENTA_868::setupUi(page_ORQ_ZENTA_868);
    Ui_MainWindowOldPYRA_868::setupUi(page_ORQ_PYRA_868);
    Ui_MainWindowOldPULSA::setupUi(page_ORQ_PULSA);
    Ui_MainWindowOldPULSA_r2x::setupUi(page_ORQ_PULSA_r2x);
    Ui_MainWindowOldPULSA4_r2x::setupUi(page_ORQ_PULSA4_r2x);
    Ui_MainWindowOldPULSA2_868_r_10::setupUi(page_PULSA2_868_r_10);
    Ui_MainWindowOldPULSX_PS_r20::setupUi(page_PULSX_PS_r20);
    Ui_MainWindowOldORQ_PULSIO_LoRa::setupUi(page_ORQ_PULSIO_LoRa);
    Ui_MainWindowOldORQ_SERO_r00::setupUi(page_ORQ_SERO_r00);
    Ui_MainWindowOldTENZO::setupUi(page_ORQ_TENZO);
    Ui_MainWindowOldTENZO_r20::setupUi(page_ORQ_TENZO_r20);
    // Once, over the whole tree: a part bound alone would miss the other parts' widgets.
    QMetaObject::connectSlotsByName(window);
}

// Binds no slots, so running it again does not connect any of them twice.
void MainWindowOld::retranslateUi(QWidget *window)
{
    // A part added to setupUi() needs its line here too, or its texts would stay in the old
    // language.
    Ui_MainWindowOldFrame::retranslateUi(window);
    Ui_MainWindowOldPYRA::retranslateUi(page_ORQ_PYRA);
    Ui_MainWindowOldPYRA_r20::retranslateUi(page_ORQ_PYRA_r20);
    Ui_MainWindowOldPYRA2D_r10::retranslateUi(page_ORQ_PYRA2D_r10);
    Ui_MainWindowOldZENTA_r10::retranslateUi(page_ORQ_ZENTA_r10);
    Ui_MainWindowOldZENTA_r20::retranslateUi(page_ORQ_ZENTA_r20);
    Ui_MainWindowOldZENTA_868::retranslateUi(page_ORQ_ZENTA_868);
    Ui_MainWindowOldPYRA_868::retranslateUi(page_ORQ_PYRA_868);
    Ui_MainWindowOldPULSA::retranslateUi(page_ORQ_PULSA);
    Ui_MainWindowOldPULSA_r2x::retranslateUi(page_ORQ_PULSA_r2x);
    Ui_MainWindowOldPULSA4_r2x::retranslateUi(page_ORQ_PULSA4_r2x);
    Ui_MainWindowOldPULSA2_868_r_10::retranslateUi(page_PULSA2_868_r_10);
    Ui_MainWindowOldPULSX_PS_r20::retranslateUi(page_PULSX_PS_r20);
    Ui_MainWindowOldORQ_PULSIO_LoRa::retranslateUi(page_ORQ_PULSIO_LoRa);
    Ui_MainWindowOldORQ_SERO_r00::retranslateUi(page_ORQ_SERO_r00);
    Ui_MainWindowOldTENZO::retranslateUi(page_ORQ_TENZO);
    Ui_MainWindowOldTENZO_r20::retranslateUi(page_ORQ_TENZO_r20);
}

} // namespace Ui
