/*
 * Supplies the three dialog functions that OrqObject calls through a table of hooks, which
 * install() fills and hands over.
 */
#include "tools/PageToolDialogs.h"

#include <QPointer>

#include "device/OrqObject.h"
#include "tools/DlgMakeFrames.h"
#include "tools/DlgUartTerm.h"
#include "tools/WdgUartTerm.h"

namespace {

// The dialog is returned without being shown; running it is left to the caller.
QDialog *makeTerminal(OrqObject *page, const QByteArray &received)
{
    auto *dialog = new DlgUartTerm(page, page);
    dialog->widget()->showReceived(received);
    dialog->widget()->setDevice(page, 6, 7, true);
    return dialog;
}

void exportFrames(OrqObject *page, quint32 maxPayload)
{
    QPointer<DlgMakeFrames> dialog = new DlgMakeFrames(
        page, page->params().toVector(), page->paramNames(), page->bufferedParams(), maxPayload);
    dialog->exec();
    // If the page took the dialog with it during exec(), the pointer is null and the delete does
    // nothing.
    delete dialog.data();
}

bool importFrames(OrqObject *page, QVector<OrqFrame> *frames)
{
    // The dialog is the page's child: it goes if the page goes while it runs.
    QPointer<DlgMakeFrames> dialog =
        new DlgMakeFrames(page, page->paramNames(), page->bufferedParams());
    // The pointer is tested after exec() has returned, since the dialog may be gone by then. On
    // false, *frames is left untouched.
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    if (accepted)
        *frames = dialog->frames();
    delete dialog.data();
    return accepted;
}

}

void PageToolDialogs::install()
{
    OrqObject::ToolDialogs dialogs;
    dialogs.terminal = makeTerminal;
    dialogs.exportFrames = exportFrames;
    dialogs.importFrames = importFrames;
    OrqObject::setToolDialogs(dialogs);
}
