/*
 * Backs a settings panel whose combos and spin boxes are turned into device codes and back. A code
 * with an item selects it; one without is held beside the combo, which then stands at index -1,
 * and the getters return the held code first. Choosing an item, by hand or through the index
 * setters, drops the held code. The repeat group works differently: its retry count is the source,
 * and refreshRepeat derives the check mark and the summary sentence from it.
 */
#include "widgets/WdgGeneralCfg.h"

#include "ui_WdgGeneralCfg.h"
#include "widgets/ItemCodes.h"
#include "widgets/KeepAliveCode.h"

#include <QCoreApplication>

WdgGeneralCfg::WdgGeneralCfg(QWidget *parent) : QWidget(parent), ui(new Ui::WdgGeneralCfg)
{
    // Must come first: it creates the widgets used below and connects the on_..._valueChanged
    // slots by their names, so renaming a spin box or its slot breaks the link without a compile
    // error.
    ui->setupUi(this);
    // The items carry their codes: what is written never hangs on their texts.
    int count = 0;
    const KeepAliveCode::Entry *table = KeepAliveCode::table(&count);
    for (int i = 0; i < count; ++i) {
        // A negative index marks a code that has no item; setKeepAliveCode holds such a code
        // instead of selecting it.
        if (table[i].comboIndex >= 0)
            ItemCodes::setCode(ui->comboBox_KeepAlive, table[i].comboIndex, table[i].code);
    }
    for (QComboBox *combo : {ui->comboBox_Timestamp, ui->comboBox_Led}) {
        ItemCodes::setCode(combo, 0, 0); // "Disable"
        ItemCodes::setCode(combo, 1, 1); // "Enable"
    }
    // Picking an item by hand replaces a kept device value.
    connect(ui->comboBox_KeepAlive, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { setHeldKeepAlive(false, 0); });
    // activated comes from the user's choice only, not from setCurrentIndex. With
    // currentIndexChanged, moving the combo to -1 for a held value could clear that value.
    connect(ui->comboBox_Timestamp, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { m_timestamp.on = false; });
    connect(ui->comboBox_Led, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { m_led.on = false; });
    // No retries is no repeat: a group checked by hand repeats at least once, or it
    // would be written, and read back, as unchecked.
    connect(ui->groupBox_ack, &QGroupBox::clicked, this, [this](bool on) {
        // clicked is not emitted by setChecked, so refreshRepeat can change the mark without
        // coming back here.
        if (on && ui->spinBox_repeatNb->value() == 0)
            ui->spinBox_repeatNb->setValue(1);
    });
}

WdgGeneralCfg::~WdgGeneralCfg()
{
    delete ui;
}

// Only ever hides: once repeatAvailable is false nothing here sets it again, so another device
// needs a new panel. With nebType 5, orqRev 3 and minRevRepeat 4 the repeat group goes.
void WdgGeneralCfg::setDevice(int nebType, int orqRev, int minRevRepeat, int minRevLed)
{
    if ((nebType != 5 && nebType != 14) || orqRev < minRevRepeat) {
        ui->groupBox_ack->hide();
        repeatAvailable = false;
    }
    if (orqRev < minRevLed) {
        ui->label_Led->hide();
        ui->comboBox_Led->hide();
    }
    refreshRepeat();
}

void WdgGeneralCfg::setRadioTechnology(int technology)
{
    if (technology == 1) {
        // The flag keeps a change of technology from showing a group that setDevice ruled out,
        // whichever of the two is called first. Hiding leaves the check mark and values as they
        // are, so repeatFrameRecord still returns them.
        if (repeatAvailable)
            ui->groupBox_ack->show();
    } else {
        ui->groupBox_ack->hide();
    }
}

// ---- Combos by text ----------------------------------------------------------

static int indexOfText(const QComboBox *combo, const QString &text)
{
    // Callers pass the untranslated source text; it is translated in the form's context before the
    // exact comparison with the items. No match gives -1.
    const QString shown = QCoreApplication::translate("WdgGeneralCfg", text.toUtf8().constData());
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == shown)
            return i;
    }
    return -1;
}

QString WdgGeneralCfg::keepAliveText() const
{
    // A held code leaves the combo without a current item, so its text has to come from the code
    // table.
    if (m_keepAlive.on)
        return KeepAliveCode::trText(m_keepAlive.value);
    return ui->comboBox_KeepAlive->currentText();
}

int WdgGeneralCfg::keepAliveIndex(const QString &text) const
{
    return indexOfText(ui->comboBox_KeepAlive, text);
}

void WdgGeneralCfg::setKeepAliveIndex(int index)
{
    // Without this, keepAliveCode would go on returning the held code and ignore the new item.
    setHeldKeepAlive(false, 0);
    ui->comboBox_KeepAlive->setCurrentIndex(index);
}

QString WdgGeneralCfg::timestampText() const
{
    return ui->comboBox_Timestamp->currentText();
}

int WdgGeneralCfg::timestampIndex(const QString &text) const
{
    return indexOfText(ui->comboBox_Timestamp, text);
}

void WdgGeneralCfg::setTimestampIndex(int index)
{
    m_timestamp.on = false;
    ui->comboBox_Timestamp->setCurrentIndex(index);
}

QString WdgGeneralCfg::ledText() const
{
    return ui->comboBox_Led->currentText();
}

int WdgGeneralCfg::ledIndex(const QString &text) const
{
    return indexOfText(ui->comboBox_Led, text);
}

void WdgGeneralCfg::setLedIndex(int index)
{
    m_led.on = false;
    ui->comboBox_Led->setCurrentIndex(index);
}

// ---- Combos by device value --------------------------------------------------

void WdgGeneralCfg::setHeldKeepAlive(bool on, quint8 code)
{
    m_keepAlive.on = on;
    m_keepAlive.value = code;
    // The placeholder shows only while no item is selected, which is how a held code stays visible
    // to the user.
    ui->comboBox_KeepAlive->setPlaceholderText(on ? KeepAliveCode::trText(code) : QString());
}

int WdgGeneralCfg::setKeepAliveCode(quint8 code)
{
    const int index = ItemCodes::itemOf(ui->comboBox_KeepAlive, code);
    if (KeepAliveCode::entry(code) && index >= 0) {
        setKeepAliveIndex(index);
        return 0;
    }
    // No item for it (the 10-minute code, or a code this table does not know).
    ui->comboBox_KeepAlive->setCurrentIndex(-1);
    setHeldKeepAlive(true, code);
    // The code is held either way; the result only tells whether the table knows it.
    return KeepAliveCode::entry(code) ? 0 : -1;
}

quint8 WdgGeneralCfg::keepAliveCode() const
{
    if (m_keepAlive.on)
        return m_keepAlive.value;
    // No item selected gives 0.
    const int code = ItemCodes::current(ui->comboBox_KeepAlive);
    return code >= 0 ? quint8(code) : 0;
}

// Shared by timestamp and LED. Value 1 selects the item coded 1 and returns 0; value 2 skips the
// search, is held, empties the combo and returns -1, and switchValue then gives 2 back.
int WdgGeneralCfg::setSwitchValue(QComboBox *combo, Held &held, quint8 value)
{
    if (value <= 1) {
        const int index = ItemCodes::itemOf(combo, value);
        if (index >= 0) {
            held.on = false;
            combo->setCurrentIndex(index);
            return 0;
        }
    }
    held.on = true;
    held.value = value;
    combo->setCurrentIndex(-1);
    return -1;
}

quint8 WdgGeneralCfg::switchValue(const QComboBox *combo, const Held &held) const
{
    if (held.on)
        return held.value;
    // Anything but the item coded 1, an empty selection included, reads as 0.
    return ItemCodes::current(combo) == 1 ? 1 : 0;
}

int WdgGeneralCfg::setTimestampValue(quint8 value)
{
    return setSwitchValue(ui->comboBox_Timestamp, m_timestamp, value);
}

quint8 WdgGeneralCfg::timestampValue() const
{
    return switchValue(ui->comboBox_Timestamp, m_timestamp);
}

int WdgGeneralCfg::setLedValue(quint8 value)
{
    return setSwitchValue(ui->comboBox_Led, m_led, value);
}

quint8 WdgGeneralCfg::ledValue() const
{
    return switchValue(ui->comboBox_Led, m_led);
}

// ---- Repeat of unacknowledged alarms ----------------------------------------

RepeatFrameRecord WdgGeneralCfg::repeatFrameRecord() const
{
    // An unchecked group gives the default record, whatever the spin boxes still contain.
    if (!ui->groupBox_ack->isChecked())
        return RepeatFrameRecord();
    // Each value is cut to one byte, so the ranges of both spin boxes must stay within 255: 300
    // would be written as 44.
    return RepeatFrameRecord(quint8(ui->spinBox_repeatNb->value()),
                             quint8(ui->spinBox_repeatPeriod->value()));
}

QByteArray WdgGeneralCfg::repeatFrameBytes() const
{
    return repeatFrameRecord().toBytes();
}

int WdgGeneralCfg::setRepeatFrameBytes(const QByteArray &record)
{
    const RepeatFrameRecord r = RepeatFrameRecord::fromBytes(record);
    ui->spinBox_repeatNb->setValue(r.retries);
    ui->spinBox_repeatPeriod->setValue(r.periodMinutes);
    // Also when neither value changed: the group must match what was read.
    refreshRepeat();
    return 0;
}

void WdgGeneralCfg::on_spinBox_repeatNb_valueChanged(int)
{
    refreshRepeat();
}

void WdgGeneralCfg::on_spinBox_repeatPeriod_valueChanged(int)
{
    refreshRepeat();
}

// Runs after either spin box changes, and from setDevice and setRepeatFrameBytes. The mark follows
// the count alone: 3 retries with a period of 5 check the group and give "3 time(s) every 5
// minute(s)", while 0 unchecks it whatever the period.
void WdgGeneralCfg::refreshRepeat()
{
    const int retries = ui->spinBox_repeatNb->value();
    if (retries == 0) {
        ui->groupBox_ack->setChecked(false);
        ui->label_repeatRecap->setText(
            QStringLiteral("Repeat Feature is Disable (Repeat number is set to 0)"));
        return;
    }
    ui->groupBox_ack->setChecked(true);
    ui->label_repeatRecap->setText(
        QCoreApplication::translate("QObject",
                                    "In case of confirmation lacking from the Network Server, the "
                                    "alarm will be repeated %1 time(s) every %2 minute(s) until "
                                    "the frame is confirmed.")
            .arg(retries)
            .arg(ui->spinBox_repeatPeriod->value()));
    // A bare declaration: Qt cannot parse a rule without a selector and would drop the colour.
    ui->label_repeatRecap->setStyleSheet(QStringLiteral("color: #C0BBFE"));
}
