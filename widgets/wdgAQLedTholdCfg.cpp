/*
 * Keeps the bounds of neighbouring LED colour zones joined while the user edits them or a record
 * is loaded, and converts the lower bounds to and from the device's record. Upper bounds react to
 * value changes, also those made by code; lower bounds react only when editing finishes, which
 * setValue does not trigger, so the two sides can set each other without looping. setDevice picks
 * three or four zones, and with them the rules and the record layout, so it has to run before a
 * record is read or written. The settled values tell a user's edit from a box merely left.
 */
#include "widgets/wdgAQLedTholdCfg.h"

#include "device/OrqObject.h"
#include "ui_wdgAQLedTholdCfg.h"
#include "widgets/EnterKeepsValue.h"
#include "widgets/ShownAsWritten.h"

#include <QColor>
#include <QScopeGuard>

namespace {

const QColor ExcellentColour(78, 191, 110, 125);
const QColor GoodColour(228, 232, 109, 125);
const QColor MediumColour(232, 187, 109, 125);
const QColor BadColour(232, 109, 109, 125);

QString headerStyle(const QColor &colour)
{
    // HexArgb keeps the alpha of 125, giving #7d4ebf6e for the excellent zone; the default name
    // format would drop it and paint the header opaque.
    return QStringLiteral("QLabel { background-color :") + colour.name(QColor::HexArgb)
        + QStringLiteral(";color : black; }");
}

int roundUpToTen(int v)
{
    // Lower bounds go up to a full ten: 41 becomes 50, while 40 stays.
    return v % 10 == 0 ? v : (v / 10) * 10 + 10;
}

int endInNine(int v)
{
    // Upper bounds go up to the last value before a ten, 41 to 49, so that the next zone starts on
    // a full ten.
    return v % 10 == 9 ? v : (v / 10) * 10 + 9;
}

} // namespace

wdgAQLedTholdCfg::wdgAQLedTholdCfg(QWidget *parent)
    : QWidget(parent), ui(new Ui::wdgAQLedTholdCfg)
{
    // setupUi also connects the on_<box>_<signal> slots below by their names, so renaming one cuts
    // it off without a compile error.
    ui->setupUi(this);
    EnterKeepsValue::install(this);
    ui->label_excellent->setStyleSheet(headerStyle(ExcellentColour));
    ui->label_good->setStyleSheet(headerStyle(GoodColour));
    ui->label_medium->setStyleSheet(headerStyle(MediumColour));
    ui->label_bad->setStyleSheet(headerStyle(BadColour));
    settle();
}

wdgAQLedTholdCfg::~wdgAQLedTholdCfg()
{
    delete ui;
}

void wdgAQLedTholdCfg::setDevice(OrqObject *page)
{
    m_page = page;
    m_layout = page ? LedZoneRecord::layoutFor(page->orqRev()) : LedZoneRecord::FourZones;
    if (!threeZones())
        return;
    ui->label_good->hide();
    ui->spinBox_goodLower->hide();
    ui->spinBox_goodUpper->hide();
    ui->line_limit_good->hide();
    ui->line_seprator_excellent_good->hide();
    ui->label_medium->setStyleSheet(headerStyle(GoodColour));
}

QByteArray wdgAQLedTholdCfg::toBytes() const
{
    // Only lower bounds are handed over; fromBytes works out each upper bound again as one less
    // than the next lower bound.
    return LedZoneRecord(m_layout, ui->spinBox_goodLower->value(), ui->spinBox_mediumLower->value(),
                         ui->spinBox_badlower->value())
        .toBytes();
}

int wdgAQLedTholdCfg::fromBytes(const QByteArray &record)
{
    LedZoneRecord r;
    if (!LedZoneRecord::fromBytes(record, m_layout, &r))
        return -1;
    // Lower bounds first, then the upper bound whose rule ties the two together.
    ui->spinBox_badlower->setValue(r.badLower);
    // This runs the upper bound's rule, which may pull the medium lower bound down to fit. The
    // record's own medium bound is therefore set after it, not before.
    ui->spinBox_mediumUpper->setValue(r.badLower - 1);
    if (!threeZones()) {
        ui->spinBox_mediumLower->setValue(r.mediumLower);
        ui->spinBox_goodUpper->setValue(r.mediumLower - 1);
    }
    // With three zones the first byte is the medium bound: the excellent upper
    // bound's rule carries it there.
    const int first = threeZones() ? r.mediumLower : r.goodLower;
    ui->spinBox_goodLower->setValue(first);
    ui->spinBox_excellentUpper->setValue(first - 1);
    // What was just loaded becomes the baseline, so tabbing through the boxes does not round the
    // device's values.
    settle();
    return 0;
}

void wdgAQLedTholdCfg::settle()
{
    for (const QSpinBox *box : {ui->spinBox_goodLower, ui->spinBox_mediumLower, ui->spinBox_badlower})
        m_settled[box] = box->value();
}

bool wdgAQLedTholdCfg::edited(const QSpinBox *box) const
{
    // A box with no settled value counts as edited, so its rule runs.
    return !m_settled.contains(box) || m_settled.value(box) != box->value();
}

void wdgAQLedTholdCfg::on_spinBox_excellentUpper_valueChanged(int)
{
    if (threeZones()) {
        ui->spinBox_mediumLower->setValue(ui->spinBox_excellentUpper->value() + 1);
        // The medium zone cannot start below its minimum: the bound under it ends where
        // it starts, as the record will read back.
        const int upper = ui->spinBox_mediumLower->value() - 1;
        if (ui->spinBox_excellentUpper->value() != upper)
            ui->spinBox_excellentUpper->setValue(upper);
        return;
    }
    // Changing the value here re-enters this slot: 41 becomes 49, and the inner call sets the good
    // lower bound to 50. It ends there, because 49 is left as it is.
    ui->spinBox_excellentUpper->setValue(endInNine(ui->spinBox_excellentUpper->value()));
    const int next = ui->spinBox_excellentUpper->value() + 1;
    if (ui->spinBox_goodLower->value() != next)
        ui->spinBox_goodLower->setValue(next);
}

void wdgAQLedTholdCfg::on_spinBox_goodLower_editingFinished()
{
    if (!edited(ui->spinBox_goodLower))
        return;
    // Settling waits until the slot returns, on whichever path, so it also takes in lower bounds
    // that the rules moved in the other boxes. Those then do not count as edited when the user
    // leaves them.
    const auto settled = qScopeGuard([this] { settle(); });
    ui->spinBox_goodLower->setValue(roundUpToTen(ui->spinBox_goodLower->value()));
    const int lower = ui->spinBox_goodLower->value();
    if (ui->spinBox_excellentUpper->value() != lower - 1)
        ui->spinBox_excellentUpper->setValue(lower - 1);
    // A lower bound raised past its zone's end pushes that end up: with lower 120 and upper 109,
    // the upper bound becomes 129 and its rule starts the medium zone at 130.
    if (ui->spinBox_goodUpper->value() < ui->spinBox_goodLower->value())
        ui->spinBox_goodUpper->setValue(ui->spinBox_goodLower->value() + 9);
}

void wdgAQLedTholdCfg::on_spinBox_goodUpper_valueChanged(int)
{
    ui->spinBox_goodUpper->setValue(endInNine(ui->spinBox_goodUpper->value()));
    const int upper = ui->spinBox_goodUpper->value();
    if (ui->spinBox_mediumLower->value() != upper + 1)
        ui->spinBox_mediumLower->setValue(upper + 1);
    if (ui->spinBox_goodLower->value() > upper)
        ui->spinBox_goodLower->setValue(upper - 9);
}

void wdgAQLedTholdCfg::on_spinBox_mediumLower_editingFinished()
{
    if (!edited(ui->spinBox_mediumLower))
        return;
    const auto settled = qScopeGuard([this] { settle(); });
    if (threeZones()) {
        // The record holds tens: the box shows the nearest one.
        ui->spinBox_mediumLower->setValue(ShownAsWritten::nearestMultiple(ui->spinBox_mediumLower->value(), 10, 0xFF));
        // Read back from the box, since setValue clamps to the box's range and the neighbours must
        // follow the value really shown.
        const int lower = ui->spinBox_mediumLower->value();
        // The bad zone starts at the next ten, which its field holds.
        if (ui->spinBox_mediumUpper->value() < lower + 1)
            ui->spinBox_mediumUpper->setValue(lower + 9);
        // The excellent bound's rule sets the medium bound to one above it, so 599 here leaves 600
        // in place.
        ui->spinBox_excellentUpper->setValue(ui->spinBox_mediumLower->value() - 1);
        return;
    }
    ui->spinBox_mediumLower->setValue(roundUpToTen(ui->spinBox_mediumLower->value()));
    const int lower = ui->spinBox_mediumLower->value();
    if (ui->spinBox_goodUpper->value() != lower - 1)
        ui->spinBox_goodUpper->setValue(lower - 1);
    if (ui->spinBox_mediumUpper->value() < ui->spinBox_mediumLower->value())
        ui->spinBox_mediumUpper->setValue(ui->spinBox_mediumLower->value() + 9);
}

void wdgAQLedTholdCfg::on_spinBox_mediumUpper_valueChanged(int)
{
    if (threeZones()) {
        const int upper = ui->spinBox_mediumUpper->value();
        // The record holds the medium bound in tens: the ten under the upper bound, and
        // the excellent zone ends right under it.
        if (ui->spinBox_mediumLower->value() > upper - 1) {
            // Taking one off first keeps the medium bound below the upper one even when that is a
            // full ten: 559 gives 550, and 600 gives 590. Integer division drops the last digit.
            ui->spinBox_mediumLower->setValue((upper - 1) / 10 * 10);
            ui->spinBox_excellentUpper->setValue(ui->spinBox_mediumLower->value() - 1);
        }
        // The bad zone starts right above, as the record will read back.
        if (ui->spinBox_badlower->value() != ui->spinBox_mediumUpper->value() + 1)
            ui->spinBox_badlower->setValue(ui->spinBox_mediumUpper->value() + 1);
        return;
    }
    ui->spinBox_mediumUpper->setValue(endInNine(ui->spinBox_mediumUpper->value()));
    const int upper = ui->spinBox_mediumUpper->value();
    // The comparison saves a needless call when the bad bound itself started the change and
    // already sits one above.
    if (ui->spinBox_badlower->value() != upper + 1)
        ui->spinBox_badlower->setValue(upper + 1);
    if (ui->spinBox_mediumLower->value() > upper)
        ui->spinBox_mediumLower->setValue(upper - 9);
}

void wdgAQLedTholdCfg::on_spinBox_badlower_editingFinished()
{
    if (!edited(ui->spinBox_badlower))
        return;
    const auto settled = qScopeGuard([this] { settle(); });
    if (!threeZones())
        ui->spinBox_badlower->setValue(roundUpToTen(ui->spinBox_badlower->value()));
    else
        ui->spinBox_badlower->setValue(ShownAsWritten::nearestMultiple(ui->spinBox_badlower->value(), 10, 0xFFFF));
    // With four zones, 1001 has become 1010 by now. The medium upper bound then gets 1009, and its
    // rule finds the bad bound already in place.
    const int lower = ui->spinBox_badlower->value();
    if (threeZones() || ui->spinBox_mediumUpper->value() != lower - 1)
        ui->spinBox_mediumUpper->setValue(lower - 1);
}
