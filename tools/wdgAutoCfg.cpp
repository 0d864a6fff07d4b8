/*
 * Serves devices from one timer. A picked file that holds a name starts the ticks; each tick
 * either looks for a device or, while a page is held, checks whether its link is gone, then arms
 * the next one. A found device is read, given the file and written, and the outcome goes to the
 * text browser. Dialogs and device work can run nested event loops in which this widget may be
 * deleted, so a QPointer to it is tested after them before any member is touched.
 */
#include "tools/wdgAutoCfg.h"
#include "ui_wdgAutoCfg.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>

#include "catalogue/OrqFactory.h"
#include "device/FileReader.h"
#include "device/OrqObject.h"
#include "link/LogCategories.h"
#include "widgets/FileChooser.h"

namespace {
const QString family = QStringLiteral("ORQ");
constexpr int tickMs = 100;

// File names are shown as they are, never as markup.
void critical(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    // The default, Qt::AutoText, would render a text that looks like HTML as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

wdgAutoCfg::wdgAutoCfg(QWidget *parent)
    : QWidget(parent), ui(new Ui::wdgAutoCfg), timer(this)
{
    ui->setupUi(this);
    QPixmap logo(QStringLiteral(":MainWindow/img/velto_icon"));
    // A logo of 51 pixels or more is brought down to 50; a smaller one is shown as it is. A pixmap
    // that failed to load has height 0 and so skips the scaling.
    if (logo.height() >= 51)
        logo = logo.scaledToHeight(50, Qt::SmoothTransformation);
    ui->label_image->setPixmap(logo);
    ui->label_DeviceName->setText(tr("%1-Device").arg(family));
    ui->label_selectFile->setText(tr("Select a %1 config file").arg(family));
    ui->label_help->setText(tr("Select a %1 config file").arg(family));
    connect(&timer, &QTimer::timeout, this, &wdgAutoCfg::onTime);
}

wdgAutoCfg::~wdgAutoCfg()
{
    // QPointer does not delete what it points to, so the page has to be released here.
    dropPage();
    delete ui;
}

void wdgAutoCfg::dropPage()
{
    if (!page)
        return;
    // The member is cleared before the object goes, so code run by its destruction already finds
    // no page here.
    OrqObject *old = page;
    page = nullptr;
    // A page inside its own exchange goes once that exchange has unwound.
    if (old->isBusy())
        old->deleteLater();
    else
        delete old;
}

void wdgAutoCfg::on_pushButton_close_clicked()
{
    emit close();
}

void wdgAutoCfg::on_toolButton_selectFile_clicked()
{
    // Reached from an event loop nested in a tick, a pick would change the file and drop the page
    // that this tick is still working with.
    if (m_running)
        return;
    // A cancelled or refused pick leaves the tool as it was, serving on.
    const bool wasServing = timer.isActive();
    // The dialog runs an event loop of its own; with the timer going, a device could be given the
    // previous file while the user is choosing.
    timer.stop();
    QPointer<wdgAutoCfg> self(this);
    const QString name = FileChooser::openFileName(
        this, tr("Open %1 config").arg(family), QString(),
        tr("%1 config file (*.oqf);;All Files (*)").arg(family));
    if (!self)
        return;
    if (name.isEmpty()) {
        if (wasServing)
            timer.start(tickMs);
        return;
    }

    FileReader reader(name, FileReader::ConfigurationLimit);
    QByteArray bytes;
    if (!reader.readAll(&bytes)) {
        critical(this, tr("File error"), reader.told(tr("Can't open file '%1'!").arg(name)));
        if (self && wasServing)
            timer.start(tickMs);
        return;
    }
    file.setFileName(name);
    // Text that is not JSON, a missing key and a value that is not a string all end as an empty
    // string, so the one test below covers them. {"orq":{"orqName":"A"}} gives "A".
    const QString orqName = QJsonDocument::fromJson(bytes)
                                .object()
                                .value(QStringLiteral("orq"))
                                .toObject()
                                .value(QStringLiteral("orqName"))
                                .toString();
    if (orqName.isEmpty()) {
        critical(this, tr("No %1 name found").arg(family),
                 tr("No %1 name found in the file '%2'!").arg(family, name));
        if (!self)
            return;
        ui->label_DeviceName->setText(tr("%1-Device").arg(family));
        ui->label_selectFile->setText(tr("Select a %1 config file").arg(family));
        ui->label_help->setText(tr("Select a %1 config file").arg(family));
        return;
    }

    // With no page held, the next tick searches again, so a device that stayed plugged in can be
    // found anew and given the new file.
    dropPage();
    ui->label_DeviceName->setText(orqName);
    ui->label_selectFile->setText(file.fileName());
    ui->label_selectFile->setEnabled(true);
    ui->label_help->setText(tr("Connect %1 device").arg(family));
    timer.start(tickMs);
}

void wdgAutoCfg::onTime()
{
    // Stopped for the length of the work, so that a nested event loop cannot deliver a second tick
    // inside this one. The next tick is counted from the end of the work, not from its start.
    timer.stop();
    QPointer<wdgAutoCfg> self(this);
    m_running = true;
    serveDevice();
    if (!self)
        return;
    m_running = false;
    timer.start(tickMs);
}

// The page is kept after its device was configured, whatever the result: as long as it is held no
// search is made, which is what keeps the same device from being served again on the next tick.
void wdgAutoCfg::serveDevice()
{
    QPointer<wdgAutoCfg> self(this);
    if (!page) {
        OrqObject *found = connectUsbHid(nullptr, nullptr);
        if (!self) {
            // The object has no owner yet: the widget that would have taken it was deleted during
            // the search.
            delete found;
            return;
        }
        if (found) {
            page = found;
            // Another file is chosen once the device in hand is served.
            ui->toolButton_selectFile->setEnabled(false);
            configure();
            if (self)
                ui->toolButton_selectFile->setEnabled(true);
        }
    } else if (!page->isBusy() && !page->isLinkOk()) {
        // Unplugged: the next device may come.
        dropPage();
        ui->label_help->setText(tr("Connect %1 device").arg(family));
    }
}

// Reads, loads and applies in that order, each step only if the one before succeeded, and folds
// the outcome into one result where a negative number means failure. If reload gives 0 and
// loadFromFile gives 0, the result becomes -1 and the log says "failed".
void wdgAutoCfg::configure()
{
    QPointer<wdgAutoCfg> self(this);
    // Follows the object itself, as it can be deleted during any of the exchanges below; it then
    // turns null and the remaining steps are skipped.
    QPointer<OrqObject> served = page;
    ui->label_help->setText(tr("Disconnect %1 device").arg(family));
    ui->textBrowser->moveCursor(QTextCursor::End);
    // Taken now because the log line needs it even if the page is gone by then.
    const QString title = served->title();

    // The device's own values first, as a page reads the device it connects to: the
    // file then changes only what it holds. A device that cannot be read gets nothing.
    int result = served->reload();
    if (!self)
        return;
    if (result >= 0 && served) {
        result = served->loadFromFile(&file, false);
        if (!self)
            return;
        // 0: the file was refused for this device; nothing of it is in the page.
        if (result > 0 && served) {
            result = served->apply();
            if (!self)
                return;
        } else {
            result = -1;
        }
    }
    QStringList refused;
    QStringList unsent;
    QStringList unwritten;
    if (served) {
        // Gives "Name (12)" for a parameter with a name and "12" for one without.
        const auto named = [&served](quint8 id) {
            const QString name = served->paramName(id);
            return name.isEmpty() ? QString::number(id)
                                  : name + QStringLiteral(" (") + QString::number(id)
                                        + QLatin1Char(')');
        };
        for (quint8 id : served->lastApplyRefused())
            refused << named(id);
        // Neither read from the device nor held by the file: left as the device has them.
        for (quint8 id : served->lastApplyUnknown())
            unsent << named(id);
        // Held by the file, never written by the page: the device keeps its own.
        for (quint8 id : served->lastApplyUnwritten())
            unwritten << named(id);
    } else {
        // A page that vanished on the way counts as failed, even if its last call reported
        // success.
        result = -1;
    }
    qCDebug(lcTools) << "auto configuration of" << title << "gave" << result;

    QTextCursor cursor(ui->textBrowser->document());
    cursor.movePosition(QTextCursor::End);
    // The plain format is given explicitly, so the colour of the previous result word does not
    // carry over into this text.
    cursor.insertText(title + QStringLiteral(" - "), QTextCharFormat());
    QTextCharFormat word;
    // Here 0 is a success: it can only come from apply, since a 0 from loadFromFile was turned
    // into -1 above.
    if (result >= 0) {
        word.setForeground(QColor(0, 255, 0));
        cursor.insertText(tr("successful"), word);
    } else {
        word.setForeground(QColor(255, 0, 0));
        cursor.insertText(tr("failed"), word);
        if (!refused.isEmpty())
            cursor.insertText(QStringLiteral(" - ")
                                  + tr("refused: %1").arg(refused.join(QStringLiteral(", "))),
                              QTextCharFormat());
        if (!unsent.isEmpty())
            cursor.insertText(QStringLiteral(" - ")
                                  + tr("not sent: %1").arg(unsent.join(QStringLiteral(", "))),
                              QTextCharFormat());
        if (!unwritten.isEmpty())
            cursor.insertText(QStringLiteral(" - ")
                                  + tr("not written by this page: %1")
                                        .arg(unwritten.join(QStringLiteral(", "))),
                              QTextCharFormat());
    }
    cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
    ui->textBrowser->moveCursor(QTextCursor::End);
    QScrollBar *bar = ui->textBrowser->verticalScrollBar();
    bar->setValue(bar->maximum());
}
