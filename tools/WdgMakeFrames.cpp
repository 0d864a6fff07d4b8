/*
 * Moves device parameters between a parameter view and a frame view, packing them into frames of a
 * limited size and unpacking them again, and carries frames in and out as hex text or a QR Code
 * picture. In export mode the stored source parameters fill the parameter view, and a selection
 * goes through pack() into frames; removing frames decodes them back into parameters. In import
 * mode clipboard lines are checked and added as frames directly. The stored parameters, names and
 * buffered ids are shared by these paths, so they have to be set before the export mode is chosen.
 */
#include "tools/WdgMakeFrames.h"
#include "ui_WdgMakeFrames.h"

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>
#include <string>

#include "device/FileWriter.h"
#include "device/HexText.h"
#include "link/LogCategories.h"
#include "widgets/FileChooser.h"

namespace {
constexpr int qrSize = 350;
constexpr int qrQuietModules = 4;
// zxing-cpp's level scale 0-8: 1 is the QR Code level L.
constexpr int qrEccLevelL = 1;

// QVector and QList are separate classes in Qt 5 and one type in Qt 6; copying through iterators
// builds with both.
QList<OrqParam> toList(const QVector<OrqParam> &v)
{
    return QList<OrqParam>(v.begin(), v.end());
}

QVector<OrqParam> toVector(const QList<OrqParam> &l)
{
    return QVector<OrqParam>(l.begin(), l.end());
}
} // namespace

WdgMakeFrames::WdgMakeFrames(QWidget *parent) : QWidget(parent), ui(new Ui::WdgMakeFrames)
{
    // setupUi also connects the on_<object>_<signal> slots by name, so renaming a widget in the
    // form cuts its slot off without a build error.
    ui->setupUi(this);
    WdgTreeViewFrame *frameView = ui->widget_TreeViewFrames;
    // The empty qOverload<> picks the slot without arguments; the bool overloads serve the menu
    // actions.
    connect(frameView, &WdgTreeViewFrame::onImportFramesFromClipboard, this,
            qOverload<>(&WdgMakeFrames::onImportFramesFromClipboard));
    connect(frameView, &WdgTreeViewFrame::onExportSelectedFramesToClipboard, this,
            qOverload<>(&WdgMakeFrames::onExportSelectedFramesToClipboard));
    connect(frameView, &WdgTreeViewFrame::onRemoveSelectedFrames, this,
            &WdgMakeFrames::onRemoveSelectedFrames);
    connect(frameView, &WdgTreeViewFrame::onRemoveAllFrames, this,
            &WdgMakeFrames::onDeleteAllFrames);
    connect(ui->widget_TreeViewParams, &WdgTreeViewParams::onSelectedParamsToFrames, this,
            &WdgMakeFrames::onSelectedParamsToFrames);
}

WdgMakeFrames::~WdgMakeFrames()
{
    delete ui;
}

// Only stores the list. The parameter view shows it once setExportMode() runs or all frames are
// deleted.
void WdgMakeFrames::setParams(QVector<OrqParam> params)
{
    sourceParams = params;
}

void WdgMakeFrames::setNames(QMap<quint8, QString> names)
{
    this->names = names;
}

void WdgMakeFrames::setBufferedIds(QMap<quint8, bool> bufferedIds)
{
    this->bufferedIds = bufferedIds;
}

void WdgMakeFrames::setMaxPayload(int budget)
{
    // Budgets under 8 are raised to 8, so 5 becomes 8 while 20 is passed on as it is.
    ui->spinBox_maxLoad->setValue(qMax(8, budget));
}

void WdgMakeFrames::setExportMode()
{
    ui->widget_ViewParams->show();
    ui->toolButton_export->show();
    ui->toolButton_import->hide();
    ui->label_maxload->show();
    ui->spinBox_maxLoad->show();
    ui->toolButton_reMakeFrames->show();
    ui->widget_TreeViewFrames->setImportActionVisible(false);
    ui->widget_TreeViewFrames->setExportActionsVisible(true);
    // Reads sourceParams and names as they are now; values set later do not reach the view by
    // themselves.
    ui->widget_TreeViewParams->setParams(sourceParams, names);
}

// Changes only what can be seen and used: frames already in the view and the stored parameters
// stay.
void WdgMakeFrames::setImportMode()
{
    ui->widget_ViewParams->hide();
    ui->toolButton_export->hide();
    ui->toolButton_import->show();
    ui->label_maxload->hide();
    ui->spinBox_maxLoad->hide();
    ui->toolButton_reMakeFrames->hide();
    ui->widget_TreeViewFrames->setImportActionVisible(true);
    ui->widget_TreeViewFrames->setExportActionsVisible(false);
}

QVector<OrqFrame> WdgMakeFrames::frames() const
{
    return ui->widget_TreeViewFrames->frames();
}

void WdgMakeFrames::updateFrameCounter()
{
    ui->label_counterFrames->setText(
        tr("Counter frames: ") + QString::number(ui->widget_TreeViewFrames->frames().size()));
}

// Called after the frames change, so that newly added ones open too while the expand button is
// down.
void WdgMakeFrames::expandIfWanted()
{
    if (ui->toolButton_expand->isChecked())
        ui->widget_TreeViewFrames->expandFrames();
}

// Packs first-fit: each frame is offered every remaining entry in order, so a small entry can fill
// the room a larger one left. With a budget of 20 and entries that take 12, 10 and 6 bytes, the
// first frame gets 12 and 6, the second gets 10. Works on its own copy of the list and returns the
// entries that went into no frame.
QVector<OrqParam> WdgMakeFrames::pack(QVector<OrqParam> list)
{
    QVector<OrqParam> unplaced;
    // The budget is read once, so all frames of one call share the same limit.
    OrqFrame frame(quint32(ui->spinBox_maxLoad->value()));
    while (!list.isEmpty()) {
        frame.clear();
        int i = 0;
        while (i < list.size()) {
            const int before = frame.size();
            const int result = frame.addParam(list[i]);
            if (result == OrqFrame::Refused) {
                // A refused entry leaves the list for good, since it would otherwise be offered to
                // each new frame. The index stays, because the next entry has moved into this
                // place.
                unplaced.append(list.takeAt(i));
                continue;
            }
            // Judged by the bytes written: an entry without data places no data byte
            // and must still leave the list once it is in the frame.
            if (frame.size() == before) {
                // No room in this frame: the entry stays in the list for the next one, and the
                // walk goes on to entries that may still fit.
                ++i;
                continue;
            }
            // A buffer can be spread over frames. While data is left in the list entry it is
            // offered again at the same index; once the frame is full its size stops growing and
            // the branch above moves on.
            if (list.at(i).isBuf() && list.at(i).size() > 0)
                continue;
            list.removeAt(i);
        }
        // Ends the outer loop: a pass that placed nothing would repeat forever. It also covers a
        // list whose entries were all refused, where nothing is left to append.
        if (frame.size() == 0) {
            // Not even an empty frame takes what is left.
            unplaced += list;
            break;
        }
        ui->widget_TreeViewFrames->addFrame(frame, names, bufferedIds);
        expandIfWanted();
        updateFrameCounter();
    }
    return unplaced;
}

void WdgMakeFrames::reportUnplaced(const QVector<OrqParam> &unplaced)
{
    if (unplaced.isEmpty())
        return;
    QStringList numbers;
    for (const OrqParam &p : unplaced)
        numbers << QString::number(p.param());
    qCWarning(lcTools) << "parameters fit in no frame:" << numbers;
    QMessageBox box(QMessageBox::Warning, tr("Parameters left out"),
                    tr("No frame of %1 bytes can hold the parameters %2; they stay in the "
                       "parameter view.")
                        .arg(ui->spinBox_maxLoad->value())
                        .arg(numbers.join(QStringLiteral(", "))),
                    QMessageBox::Ok, this);
    box.exec();
}

void WdgMakeFrames::makeFrames(QVector<OrqParam> params)
{
    const QVector<OrqParam> unplaced = pack(params);
    if (!unplaced.isEmpty()) {
        // These entries came from outside the parameter view, so they are added to it here;
        // otherwise they would be lost.
        ui->widget_TreeViewParams->addParams(unplaced, names);
        reportUnplaced(unplaced);
    }
}

void WdgMakeFrames::onSelectedParamsToFrames()
{
    const QVector<OrqParam> selected = ui->widget_TreeViewParams->selectedParams();
    const QVector<OrqParam> unplaced = pack(selected);
    // What was placed is the selection less the unplaced entries. One match is dropped per
    // unplaced entry, so of two equal entries with one unplaced, the other still counts as placed.
    QVector<OrqParam> placed = selected;
    for (const OrqParam &p : unplaced) {
        const int i = placed.indexOf(p);
        if (i >= 0)
            placed.removeAt(i);
    }
    // The view is brought up to date before the report, whose dialog blocks until it is closed.
    ui->widget_TreeViewParams->removeParams(placed, names);
    reportUnplaced(unplaced);
}

void WdgMakeFrames::onRemoveSelectedFrames()
{
    // The selection is copied out first, as the frames are still needed for decoding after the
    // view has dropped them.
    const QVector<OrqFrame> selected = ui->widget_TreeViewFrames->selectedFrames();
    ui->widget_TreeViewFrames->removeFrames(selected, names, bufferedIds);
    updateFrameCounter();
    expandIfWanted();
    // Starts from the parameters already shown, because setParams() below is given the complete
    // list and not just the additions.
    QList<OrqParam> params = toList(ui->widget_TreeViewParams->params());
    for (const OrqFrame &frame : selected)
        frame.toParams(&params, &bufferedIds, true);
    ui->widget_TreeViewParams->setParams(toVector(params), names);
}

void WdgMakeFrames::on_toolButton_reMakeFrames_clicked()
{
    // The frames in the view are the only source here, so they are decoded before the view is
    // cleared. Clearing has to come before makeFrames(), which appends to what the view holds.
    QList<OrqParam> params;
    for (const OrqFrame &frame : ui->widget_TreeViewFrames->frames())
        frame.toParams(&params, &bufferedIds, true);
    ui->widget_TreeViewFrames->clearFrames();
    makeFrames(toVector(params));
    // pack() updates the counter only when it adds a frame; this call covers the case where none
    // was made.
    updateFrameCounter();
}

void WdgMakeFrames::onDeleteAllFrames()
{
    // The question runs its own event loop, in which this view can be deleted; self is therefore
    // tested before any member is used.
    QPointer<WdgMakeFrames> self(this);
    if (!ui->widget_TreeViewFrames->frames().isEmpty()) {
        const auto answer = QMessageBox::question(this, tr("Delete all frames"),
                                                  tr("Are you sure to delete all frames ?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (!self || answer != QMessageBox::Yes)
            return;
        ui->widget_TreeViewFrames->clearFrames();
    }
    // Restores the stored source list instead of decoding the deleted frames. With no frames there
    // is no question, and the parameter view is simply reset.
    ui->widget_TreeViewParams->setParams(sourceParams, names);
    updateFrameCounter();
}

void WdgMakeFrames::on_toolButton_clean_clicked()
{
    onDeleteAllFrames();
}

void WdgMakeFrames::on_toolButton_addToViewFrames_clicked()
{
    onSelectedParamsToFrames();
}

void WdgMakeFrames::on_toolButton_removeFromViewFrames_clicked()
{
    onRemoveSelectedFrames();
}

void WdgMakeFrames::on_toolButton_expand_toggled(bool checked)
{
    if (checked)
        ui->widget_TreeViewFrames->expandFrames();
}

void WdgMakeFrames::on_toolButton_collapse_clicked()
{
    ui->widget_TreeViewFrames->collapseFrames();
    // Keeps frames added later collapsed as well. The toggled slot this triggers does nothing for
    // an unchecked button.
    ui->toolButton_expand->setChecked(false);
}

// ---- Export -------------------------------------------------------------------------

QString WdgMakeFrames::framesText(const QVector<OrqFrame> &frames)
{
    // One frame per line as upper-case hex without blanks, so the bytes 0A FF become "0AFF". The
    // clipboard import reads this form back.
    QStringList lines;
    for (const OrqFrame &frame : frames)
        lines << QString::fromLatin1(frame.data().toHex().toUpper());
    return lines.join(QStringLiteral("\r\n"));
}

// Returns a square picture of qrSize pixels, or a null image when the text cannot be encoded, for
// example because it is too long for a QR Code. Callers must test for null.
QImage WdgMakeFrames::qrImage(const QString &text)
{
    ZXing::BitMatrix modules;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        // The margin is 0 because the quiet zone is made below, by the scale and the offset. Level
        // L leaves the most room for data.
        writer.setEccLevel(qrEccLevelL).setMargin(0);
        // Size 0: one pixel per module; the scaling below keeps modules square.
        modules = writer.encode(text.toStdString(), 0, 0);
    } catch (const std::exception &e) {
        qCWarning(lcTools) << "no QR Code for" << text.size() << "characters:" << e.what();
        return QImage();
    }
    const int n = modules.width();
    if (n <= 0 || modules.height() != n)
        return QImage();
    // Whole pixels per module, with four quiet modules counted on each side. For 21 modules the
    // scale is 350 / 29 = 12 and the offset (350 - 252) / 2 = 49, so the rest of the division
    // widens the white border.
    const int scale = qMax(1, qrSize / (n + 2 * qrQuietModules));
    const int offset = (qrSize - n * scale) / 2;
    QImage image(qrSize, qrSize, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and only the dark modules are painted; the fill supplies
    // the light modules and the border.
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (modules.get(x, y))
                painter.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
        }
    }
    return image;
}

void WdgMakeFrames::onExportSelectedFramesToClipboard()
{
    QGuiApplication::clipboard()->setText(framesText(ui->widget_TreeViewFrames->selectedFrames()));
}

void WdgMakeFrames::onExportSelectedFramesToQrCode()
{
    const QString text = framesText(ui->widget_TreeViewFrames->selectedFrames());
    qCDebug(lcTools).noquote() << "QR Code text:" << text;
    const QImage image = qrImage(text);
    if (image.isNull()) {
        QMessageBox box(QMessageBox::NoIcon, QString(),
                        tr("Couldn't make a QR Code of these frames."), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // The file dialog can outlast this view, so self is checked before the result is used; an
    // empty name means the dialog was cancelled.
    QPointer<WdgMakeFrames> self(this);
    const QString fileName = FileChooser::saveFileName(
        this, tr("Save Qr Image"), QStringLiteral("qr_code.png"), tr("Images (*.png)"));
    if (!self || fileName.isEmpty())
        return;
    // PNG whatever the extension; a failed save leaves an older file whole.
    QByteArray png;
    QBuffer buffer(&png);
    // The order matters: the file is written only after the whole picture has been encoded in
    // memory.
    const bool saved = buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")
                       && FileWriter::write(fileName, png);
    if (!saved) {
        QMessageBox box(QMessageBox::NoIcon, QString(), tr("Couldn't save QR Code image."),
                        QMessageBox::Ok, this);
        box.exec();
    }
}

void WdgMakeFrames::onExportSelectedFramesToClipboard(bool)
{
    onExportSelectedFramesToClipboard();
}

void WdgMakeFrames::onExportAllFramesToClipboard(bool)
{
    // Exports by way of the selection, so all frames stay selected afterwards.
    ui->widget_TreeViewFrames->selectAll();
    onExportSelectedFramesToClipboard();
}

void WdgMakeFrames::onExportSelectedFramesToQrCode(bool)
{
    onExportSelectedFramesToQrCode();
}

void WdgMakeFrames::onExportAllFramesToQrCode(bool)
{
    ui->widget_TreeViewFrames->selectAll();
    onExportSelectedFramesToQrCode();
}

void WdgMakeFrames::on_toolButton_export_clicked()
{
    QMenu menu(this);
    // QAction::triggered passes a checked flag, hence the bool overloads, which ignore it.
    connect(menu.addAction(tr("Export selected frames to clipboard")), &QAction::triggered, this,
            qOverload<bool>(&WdgMakeFrames::onExportSelectedFramesToClipboard));
    connect(menu.addAction(tr("Export selected frames as QR Code")), &QAction::triggered, this,
            qOverload<bool>(&WdgMakeFrames::onExportSelectedFramesToQrCode));
    connect(menu.addAction(tr("Export all frames to clipboard")), &QAction::triggered, this,
            &WdgMakeFrames::onExportAllFramesToClipboard);
    connect(menu.addAction(tr("Export all frames as QR Code")), &QAction::triggered, this,
            &WdgMakeFrames::onExportAllFramesToQrCode);
    menu.exec(QCursor::pos());
}

// ---- Import -------------------------------------------------------------------------

void WdgMakeFrames::on_toolButton_import_clicked()
{
    QMenu menu(this);
    connect(menu.addAction(tr("Import frames from clipboard")), &QAction::triggered, this,
            qOverload<bool>(&WdgMakeFrames::onImportFramesFromClipboard));
    menu.exec(QCursor::pos());
}

void WdgMakeFrames::onImportFramesFromClipboard(bool)
{
    onImportFramesFromClipboard();
}

// Adds one frame for each valid line to those already shown. An invalid line is reported and
// skipped, and the lines after it are still imported; the parameter view is not touched.
void WdgMakeFrames::onImportFramesFromClipboard()
{
    QPointer<WdgMakeFrames> self(this);
    const QStringList parts =
        QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Blanks (spaces, tabs, the CR of CR LF) are skipped; any other character, or
        // a digit without its pair, makes the part invalid rather than other bytes.
        QByteArray bytes;
        const bool hex = HexText::decode(part, &bytes, QLatin1String(" \t\r"));
        // A line of blanks only (an empty line of CR LF text) is an empty line.
        if (hex && bytes.isEmpty())
            continue;
        // Taken without a size limit, since the text may come from a device with a larger payload
        // than the one set here.
        OrqFrame frame(OrqFrame::NoBudget);
        QList<OrqParam> decoded;
        int used = 0;
        // A byte that no entry takes would be dropped on the way into the page.
        if (!hex || frame.setFrame(bytes) < 1 || frame.toParams(&decoded, nullptr, false, &used) < 1
            || used != bytes.size()) {
            QMessageBox box(QMessageBox::Information, tr("Invalid frames"),
                            tr("The frame: '%1' is invalid !").arg(part), QMessageBox::Ok, this);
            // Clipboard text is shown as it is, never as markup.
            box.setTextFormat(Qt::PlainText);
            box.exec();
            // The message box ran an event loop, so the view may be gone; the loop must then stop
            // before it touches ui.
            if (!self)
                return;
            continue;
        }
        ui->widget_TreeViewFrames->addFrame(frame, names, bufferedIds);
        // Raises the limit to the largest imported frame and never lowers it: with 20 set, a frame
        // of 32 bytes makes it 32, and a following one of 10 leaves it there.
        if (frame.size() > ui->spinBox_maxLoad->value())
            ui->spinBox_maxLoad->setValue(frame.size());
        expandIfWanted();
        updateFrameCounter();
    }
}
