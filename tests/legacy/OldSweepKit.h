#ifndef OLDSWEEPKIT_H
#define OLDSWEEPKIT_H

// One sweep over the old-generation pages: every page reads images that vary
// each byte it reads, then (a) a write with no edit sends back what was read,
// (b) every value control on the tab shown, and on each other tab after a click
// on it, is edited as a user does and the write moves only that control's bytes,
// with the mode bytes of the tab written from (an edit outside the tabs keeps the
// mode as read: it is no choice of a tab), (c) a failed or refused write never
// shows "OK", and (d) a read in one language written after the catalogue changed
// under the window sends back what was read. A factory restore ends what was read: the write after it
// carries what the device then holds, and so does an edit on any tab after it;
// a refused write or restore ends nothing, and a second write repeats the first.
// A wheel notch over any widget of the page, the focus elsewhere, moves nothing.
// Once the user picks another mode's tab the
// write belongs to that tab's controls, as they show, and a read of what it wrote
// shows the tab the same. An edit or a tab click made
// while a write waits is the user's for the next write, which sends what a page
// that reads the first write's bytes and gets the same edits sends. A page is a table; the
// suites that shard the sweep hold them. One window serves a whole page, as a
// user plugs one device after another: a new read must end what the last left.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "OldTestKit.h"
#include "legacy/Hid.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "legacy/radio/OldRadioPanel.h"
#include "support/Catalogues.h"
#include "support/FakeHidBus.h"
#include "support/KeyTyping.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"
#include "support/WheelTurns.h"

namespace OldSweep {

// Some bits of one byte of an image.
struct Bits
{
    int byte;
    int mask = 0xFF;
};

// Bytes that every write of a page sets whatever was read, each with its rule.
struct Always
{
    int first;
    int last;
    const char *rule;
};

// The tab whose choice is a mode: writing from it sets these bits to `value`.
struct ModeTab
{
    QString tab;
    QList<Bits> bits;
    int value;
};

// The bytes a control owns: an edit of it changes these and nothing else. A
// radio panel is named once for every control inside it. `rule` names a declared
// coupling when an edit also moves a value that another control shows.
struct Field
{
    QString control;
    QList<Bits> bits;
    const char *rule = nullptr;
};

struct Image
{
    QString label;
    QByteArray bytes;
    // A mode no tab shows: the tab stays as the last device left it, so the image
    // is also read after each device that left a mode tab current.
    bool keepsTab = false;
    // The identity and measurement (or information) blocks the device answers
    // (empty: the fake device's own).
    QByteArray identity;
    QByteArray measurement;
    // Bytes of this image that a write sets by a rule of the device's, each named.
    QList<Always> forced;
};

struct Page
{
    const char *model;
    quint16 productId;
    int reports;
    const char *stackPage;
    const char *writeButton;
    const char *resultLabel;
    QList<Always> always;
    // The tab widget or tool box whose current page is the device's mode (none: no mode).
    const char *modeTabs = nullptr;
    QList<ModeTab> modes;
    // Bytes a write from a tab sets by its role once the user picked that tab
    // (the value each role writes; the kept ones of the tab read stay as read).
    QList<ModeTab> roles;
    QList<Field> fields;
    // Buttons that start an exchange rather than set a value.
    QStringList commands;
    QList<Image> images;
    // The factory restore: its button and the configuration the device then holds.
    const char *defaultButton = nullptr;
    QByteArray defaults;
    // A page that shows the factory values without reading them back: the bytes
    // it knows after a restore (none listed: it reads the device again).
    QList<int> restoredBytes;
    // What a user waits for once the page shows (a read the page makes on a timer).
    std::function<void(MainWindowOld *)> settle;
    // The send times: the byte of the period (bits 0-1) and in-use bits (4-6),
    // and the first BCD minute byte, its hour and the two other times following
    // (-1: the page has none).
    int sendTimeFlags = -1;
    int firstSendMinute = -1;
};

// The write of every page: the report-number slot and the command byte.
inline QList<Always> commandBytes()
{
    return {{0, 0, "report-number slot, always 0"}, {1, 1, "command byte: 1 writes the configuration"}};
}

// As commandBytes(), with the PC clock a write carries in bytes 2 to 9.
inline QList<Always> commandAndClock()
{
    return commandBytes() << Always{2, 9, "the PC clock, set by every write"};
}

inline QByteArray blank(int reports)
{
    return QByteArray(OldHidFrame::imageSize(reports), '\0');
}

inline QByteArray with(QByteArray image, std::initializer_list<std::pair<int, int>> bytes)
{
    for (const auto &b : bytes)
        image[b.first] = char(b.second);
    return image;
}

// Fills bytes first..last with values drawn from `seed`.
inline QByteArray scrambled(QByteArray image, int first, int last, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int at = first; at <= last && at < image.size(); ++at)
        image[at] = char(random.bounded(256));
    return image;
}

// Images that scramble bytes first..last and the `flagsMask` bits of byte
// `flagsAt`, one for each value of the mode bits `modeMask` there (the values
// listed), `perMode` of each.
inline QList<Image> scrambledImages(const QString &label, const QByteArray &base, int first, int last, int flagsAt,
                                    int flagsMask, int modeMask, const QList<int> &modes, int perMode, quint32 seed)
{
    QList<Image> out;
    for (int mode : modes) {
        for (int n = 0; n < perMode; ++n) {
            const quint32 s = seed + quint32(17 * mode + n);
            QByteArray image = scrambled(base, first, last, s);
            int flags = quint8(base.at(flagsAt)) & ~flagsMask;
            flags |= int(QRandomGenerator(s ^ 0x5a5a).bounded(256)) & flagsMask & ~modeMask;
            flags |= mode & modeMask;
            image[flagsAt] = char(flags);
            out << Image{QStringLiteral("%1, mode %2 #%3").arg(label).arg(mode, 2, 16, QLatin1Char('0')).arg(n), image};
        }
    }
    return out;
}

// Rate codes a device may hold: none, each rate, the compatibility ones and codes
// no entry shows; each with a channel of its band, one it may not use and one out
// of range. Codes 9 and up come with the compatibility bit of the mode byte.
inline QList<Image> radioImages(const QString &label, const QByteArray &master, int modeAt, int codeAt, int channelAt,
                                bool bigEndian = false)
{
    QList<Image> out;
    const int channels[] = {522, 523, 14, 600};
    for (int code = 0; code <= 12; ++code) {
        const int channel = channels[code % 4];
        QByteArray image = master;
        image[codeAt] = char(code);
        image[channelAt] = char(bigEndian ? channel >> 8 : channel & 0xFF);
        image[channelAt + 1] = char(bigEndian ? channel & 0xFF : channel >> 8);
        if (code >= 9 && modeAt >= 0)
            image[modeAt] = char(quint8(image.at(modeAt)) | 0x20);
        out << Image{QStringLiteral("%1, rate code %2, channel %3").arg(label).arg(code).arg(channel), image};
    }
    return out;
}

// Puts the three send times of an image on the grid of its measurement period
// (bits 0-1 of byte `flagsAt`: 15 min, 30 min, 1 h, 2 h), BCD minute then hour
// from `firstMinute`; a send time switched off (bits 4-6) holds 00:00.
inline QByteArray sendTimesOnGrid(QByteArray image, int flagsAt, int firstMinute, quint32 seed)
{
    QRandomGenerator random(seed);
    const int flags = quint8(image.at(flagsAt));
    const int period = flags & 3;
    const int minuteStep[] = {15, 30, 60, 60};
    for (int row = 0; row < 3; ++row) {
        int hour = 0;
        int minute = 0;
        if (flags & (0x10 << row)) {
            hour = int(random.bounded(24));
            if (period == 3)
                hour &= ~1;
            minute = minuteStep[period] * int(random.bounded(60 / minuteStep[period]));
        }
        image[firstMinute + 2 * row] = char(MainWindowOld::binToBcd(quint8(minute)));
        image[firstMinute + 2 * row + 1] = char(MainWindowOld::binToBcd(quint8(hour)));
    }
    return image;
}

inline QList<Image> onGrid(QList<Image> images, int flagsAt, int firstMinute)
{
    quint32 seed = 1;
    for (Image &image : images)
        image.bytes = sendTimesOnGrid(image.bytes, flagsAt, firstMinute, seed++);
    return images;
}

// The measurement period and the three send times of the threshold pages, by the
// suffix of their names; the statement period's two bytes follow the send times.
inline QList<Field> sendTimeBlock(const QString &suffix, int flagsAt, int firstMinute)
{
    QList<Bits> times;
    for (int at = firstMinute; at < firstMinute + 6; ++at)
        times << Bits{at};
    QList<Field> out{{QLatin1String("comboBox_Periode_mesure") + suffix, QList<Bits>{{flagsAt, 0x03}} + times,
                      "the send times follow the grid of the measurement period"}};
    for (int row = 0; row < 3; ++row) {
        const int at = firstMinute + 2 * row;
        out << Field{QStringLiteral("checkBox_envoi_T%1").arg(row + 1) + suffix, {{flagsAt, 0x10 << row}, {at}, {at + 1}},
                     "a send time switched off goes out as 00:00"}
            << Field{QStringLiteral("comboBox_minutes_T%1").arg(row + 1) + suffix, {{at}}}
            << Field{QStringLiteral("comboBox_heures_T%1").arg(row + 1) + suffix, {{at + 1}}};
    }
    out << Field{QLatin1String("comboBox_minutes_releve") + suffix, {{firstMinute + 6}}}
        << Field{QLatin1String("comboBox_heures_releve") + suffix, {{firstMinute + 7}}};
    return out;
}

// The compatibility bit (5) of the mode byte as the rate code tells it: codes 9
// and up are the compatibility rates.
inline QByteArray withCompatibilityBit(QByteArray image, int modeAt, int codeAt)
{
    const int mode = quint8(image.at(modeAt)) & ~0x20;
    image[modeAt] = char(quint8(image.at(codeAt)) >= 9 ? mode | 0x20 : mode);
    return image;
}

inline QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// The name a control is declared under: the radio panel it belongs to, or its own.
inline QString fieldName(const QWidget *control)
{
    for (const QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const OldRadioPanel *>(w))
            return w->objectName();
    }
    return control->objectName();
}

// A readable path for reports: the panel and the control.
inline QString controlPath(const QWidget *control)
{
    const QString field = fieldName(control);
    return field == control->objectName() ? field : field + QLatin1Char('/') + control->objectName();
}

inline bool isValueControl(const QWidget *w)
{
    // The parts Qt builds inside a control (a spin box's line edit, a tool box's buttons).
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSlider *>(w))
        return true;
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->isCheckable();
    if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
        // The tab and tool-box buttons belong to their containers; write, reset
        // and restore start exchanges.
        const QString name = button->objectName();
        for (const char *command : {"qt_", "pushButton_Configurer", "pushButton_RAZ", "pushButton_DefaultConfiguration"}) {
            if (name.startsWith(QLatin1String(command)))
                return false;
        }
        return !name.isEmpty();
    }
    return false;
}

// What a user's edit of a control shows, to tell whether the edit moved it.
inline QString shownValue(const QWidget *w)
{
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return QString::number(combo->currentIndex());
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->text();
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->text();
    if (auto *slider = qobject_cast<const QAbstractSlider *>(w))
        return QString::number(slider->value());
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return QString::number(group->isChecked());
    if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
        if (button->isCheckable())
            return QString::number(button->isChecked());
        // A button without a state shows its value as its picture or text.
        return QString::number(button->icon().cacheKey()) + button->text();
    }
    return QString();
}

// The keys that take a control back to what it showed before one user edit.
struct Undo
{
    Qt::Key key = Qt::Key_unknown;
    int presses = 0;
    QString text; // a line edit's text, typed over
};

// One step of a user's edit: a key press on the control, towards the end it is
// not at; `step` > 0 presses again in the same direction. Gives the keys that
// undo it: the opposite ones for a list, box or slider, the space bar (pressed
// until back) for a button.
inline Undo userEdit(QWidget *w, int step)
{
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        const bool down = step % 2 == 0 ? combo->currentIndex() < combo->count() - 1 : combo->currentIndex() <= 0;
        QTest::keyClick(combo, down ? Qt::Key_Down : Qt::Key_Up);
        return Undo{down ? Qt::Key_Up : Qt::Key_Down, 1};
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        // Two steps of a decimal box: one tenth may round to the device's own step.
        const int presses = qobject_cast<QDoubleSpinBox *>(spin) ? 2 : 1;
        const QString before = spin->text();
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(spin, Qt::Key_Up);
        if (spin->text() != before)
            return Undo{Qt::Key_Down, presses};
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(spin, Qt::Key_Down);
        return Undo{Qt::Key_Up, presses};
    }
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        // Everything selected and typed over, as a user replaces a unit.
        const QString before = line->text();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, line->text() == QLatin1String("kPa") ? QStringLiteral("mV") : QStringLiteral("kPa"));
        QTest::keyClick(line, Qt::Key_Return);
        return Undo{Qt::Key_unknown, 0, before};
    }
    if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
        const int before = slider->value();
        QTest::keyClick(slider, Qt::Key_Right);
        if (slider->value() != before)
            return Undo{Qt::Key_Left, 1};
        QTest::keyClick(slider, Qt::Key_Left);
        return Undo{Qt::Key_Right, 1};
    }
    // Check boxes, radio buttons, checkable groups and buttons: the space bar.
    QTest::keyClick(w, Qt::Key_Space);
    return Undo{Qt::Key_Space, 0};
}

// Clicks a tab of a tab widget or a tool box as a user does.
inline void clickTab(QWidget *container, int index)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(container)) {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    } else if (auto *box = qobject_cast<QToolBox *>(container)) {
        const QList<QAbstractButton *> buttons = box->findChildren<QAbstractButton *>(
            QStringLiteral("qt_toolbox_toolboxbutton"));
        // The tool box's buttons in the order of its items.
        for (QAbstractButton *button : buttons) {
            if (button->text() == box->itemText(index)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    }
}

inline QList<QWidget *> tabContainers(QWidget *page)
{
    QList<QWidget *> out;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (qobject_cast<QTabWidget *>(w) || qobject_cast<QToolBox *>(w))
            out << w;
    }
    return out;
}

inline int tabCount(QWidget *container)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(container))
        return tabs->count();
    return qobject_cast<QToolBox *>(container)->count();
}

inline int currentTab(QWidget *container)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(container))
        return tabs->currentIndex();
    return qobject_cast<QToolBox *>(container)->currentIndex();
}

inline bool tabEnabled(QWidget *container, int index)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(container))
        return tabs->isTabEnabled(index) && tabs->tabBar()->isTabVisible(index);
    return qobject_cast<QToolBox *>(container)->isItemEnabled(index);
}

// One window with one device at a time, a page driven as a user drives it.
class Run
{
public:
    explicit Run(const Page &page) : m_page(page)
    {
        FakeHidBus::resetCounters();
        m_window.reset(new MainWindowOld);
        // The emulated device answers at once: only the cases that leave a reply
        // out wait, and a reply left out is waited for again before the next request.
        m_window->setExchangeTimeouts(QuickWriteTimeoutMs, QuickReadTimeoutMs);
        m_window->resize(1000, 800);
        m_window->show();
        // Nothing the sweep checks is on screen: without its paints, which cost most of
        // its time, the window behaves the same.
        m_window->setUpdatesEnabled(false);
    }
    ~Run()
    {
        unplug();
        m_window.reset();
    }

    MainWindowOld *window() const { return m_window.get(); }
    OldGenHidDevice *device() const { return m_device.get(); }
    QWidget *page() const { return formWidget(m_window.get(), m_page.stackPage); }
    ModalHelper &boxes() { return m_boxes; }

    // A device holding `image` is plugged in and read; `arrange` sets it up
    // before the read (a device that does not answer it).
    bool plug(const Image &image, const std::function<void(OldGenHidDevice *)> &arrange = nullptr)
    {
        unplug();
        m_device.reset(new OldGenHidDevice(m_page.productId, m_page.reports));
        // A request left unanswered ends the window's wait at once: the sweep
        // checks what the page does then, the old window's suites the time-out.
        QObject::connect(m_device.get(), &OldGenHidDevice::leftUnanswered, m_window.get(), [window = m_window.get()] {
            QTimer::singleShot(0, window, &MainWindowOld::InCaseOfTimeout);
            // The embedded pages wait through exchangers of their own.
            for (Hid *exchanger : window->findChildren<Hid *>())
                QTimer::singleShot(0, exchanger, &Hid::InCaseOfTimeout);
        });
        m_device->setConfiguration(image.bytes);
        if (!image.identity.isEmpty())
            m_device->setIdentity(image.identity);
        if (!image.measurement.isEmpty())
            m_device->setMeasurement(image.measurement);
        if (arrange)
            arrange(m_device.get());
        m_window->pageCycle()->setClock(oldTestClock);
        m_window->Connexion();
        if (m_page.settle && m_window->isConnected())
            m_page.settle(m_window.get());
        return m_window->isConnected();
    }

    // A widget of the page by its name; the page's write area may sit outside
    // its stack page.
    template<class T = QWidget>
    T *find(const QString &name) const
    {
        if (T *w = page()->findChild<T *>(name))
            return w;
        return formWidget<T>(m_window.get(), name.toLatin1().constData());
    }
    void unplug()
    {
        if (!m_device)
            return;
        m_device.reset();
        m_window->Connexion();
    }

    QString result() const { return find<QLabel>(QLatin1String(m_page.resultLabel))->text(); }

    // Clicks "Write": the configuration it sent, empty when none went out.
    QByteArray write()
    {
        m_boxes.clear();
        auto *button = find<QAbstractButton>(QLatin1String(m_page.writeButton));
        if (!button->isEnabled())
            button->setEnabled(true); // a measuring page enables it with the next measurement
        return requestSentBy(m_device.get(), button, OldHidFrame::WriteConfiguration);
    }

    // The value controls a user can reach on the page as it shows now.
    QList<QWidget *> reachableControls() const
    {
        QList<QWidget *> out;
        QWidget *p = page();
        for (QWidget *w : p->findChildren<QWidget *>()) {
            if (!isValueControl(w) || !w->isVisibleTo(p) || !w->isEnabled())
                continue;
            if (m_page.commands.contains(w->objectName()))
                continue;
            // A scroll area's bars carry no value.
            if (w->objectName().isEmpty())
                continue;
            if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->count() < 2)
                continue;
            if (auto *radio = qobject_cast<QRadioButton *>(w); radio && radio->isChecked())
                continue;
            out << w;
        }
        return out;
    }

    // Their names, once each: a control found again by name after the page is plugged anew.
    QStringList reachableNames() const
    {
        QStringList names;
        for (QWidget *w : reachableControls())
            names << w->objectName();
        names.removeDuplicates();
        return names;
    }

private:
    const Page &m_page;
    std::unique_ptr<MainWindowOld> m_window;
    std::unique_ptr<OldGenHidDevice> m_device;
    ModalHelper m_boxes;
};

inline bool inAlways(const Page &page, int at, const Image *image = nullptr)
{
    QList<Always> rules = page.always;
    if (image)
        rules << image->forced;
    for (const Always &a : qAsConst(rules)) {
        if (at >= a.first && at <= a.last)
            return true;
    }
    return false;
}

// The bytes of two writes that differ, outside what the page always sends anew:
// "at: ours, <theirs> theirs" (hex), over the length both have.
inline QStringList byteDifferences(const Page &page, const Image *image, const QByteArray &ours,
                                   const QByteArray &theirs, const QString &theirsSend)
{
    QStringList differ;
    for (int at = 0; at < ours.size() && at < theirs.size(); ++at) {
        if (inAlways(page, at, image) || ours.at(at) == theirs.at(at))
            continue;
        differ << QStringLiteral("%1: %2, %3 %4")
                      .arg(at)
                      .arg(quint8(ours.at(at)), 2, 16, QLatin1Char('0'))
                      .arg(theirsSend)
                      .arg(quint8(theirs.at(at)), 2, 16, QLatin1Char('0'));
    }
    return differ;
}

// Bits of byte `at` a write may change after an edit of `field` from `tab`.
inline int allowedBits(const Page &page, const QString &field, const QString &tab, int at)
{
    int mask = 0;
    for (const Field &f : page.fields) {
        if (field != f.control)
            continue;
        for (const Bits &b : f.bits) {
            if (b.byte == at)
                mask |= b.mask;
        }
    }
    for (const ModeTab &m : page.modes) {
        if (tab != m.tab)
            continue;
        for (const Bits &b : m.bits) {
            if (b.byte == at)
                mask |= b.mask;
        }
    }
    return mask;
}

inline bool declared(const Page &page, const QString &field)
{
    for (const Field &f : page.fields) {
        if (field == f.control)
            return true;
    }
    return false;
}

// The mode tab current on the page ("" for a page without modes).
inline QString modeTab(const Run &run, const Page &page)
{
    if (!page.modeTabs)
        return QString();
    QWidget *container = run.find(QLatin1String(page.modeTabs));
    QWidget *current = nullptr;
    if (auto *tabs = qobject_cast<QTabWidget *>(container))
        current = tabs->currentWidget();
    else if (auto *box = qobject_cast<QToolBox *>(container))
        current = box->currentWidget();
    return current ? current->objectName() : QString();
}

// The bytes of `written` that differ from `read` outside the always-set table,
// as "byte: read -> written".
inline QStringList changes(const Page &page, const Image &image, const QByteArray &written)
{
    const QByteArray &read = image.bytes;
    QStringList out;
    for (int at = 0; at < read.size() && at < written.size(); ++at) {
        if (inAlways(page, at, &image) || read.at(at) == written.at(at))
            continue;
        out << QStringLiteral("%1: %2 -> %3")
                   .arg(at)
                   .arg(quint8(read.at(at)), 2, 16, QLatin1Char('0'))
                   .arg(quint8(written.at(at)), 2, 16, QLatin1Char('0'));
    }
    return out;
}

// The mode bits a write from `tab` must carry, checked against `written`.
inline QString wrongMode(const Page &page, const QString &tab, const QByteArray &written)
{
    for (const ModeTab &m : page.modes) {
        if (tab != m.tab)
            continue;
        int mask = 0;
        int got = 0;
        for (const Bits &b : m.bits) {
            mask |= b.mask;
            got |= quint8(written.at(b.byte)) & b.mask;
        }
        if (got != (m.value & mask))
            return QStringLiteral("mode bits %1 written from %2, expected %3").arg(got, 2, 16).arg(tab).arg(m.value, 2, 16);
    }
    return QString();
}

// The mode bits of `written` that differ from those `image` holds.
inline QString movedMode(const Page &page, const Image &image, const QByteArray &written)
{
    QMap<int, int> masks;
    for (const ModeTab &m : page.modes) {
        for (const Bits &b : m.bits)
            masks[b.byte] |= b.mask;
    }
    for (auto it = masks.cbegin(); it != masks.cend(); ++it) {
        const int read = quint8(image.bytes.at(it.key())) & it.value();
        const int got = quint8(written.at(it.key())) & it.value();
        if (read != got)
            return QStringLiteral("mode bits %1 written by an edit outside the tabs, read %2").arg(got, 2, 16).arg(read, 2, 16);
    }
    return QString();
}

// Faults the sweep sees that are not mended yet, kept apart from the write rules
// above: a finding of `model` whose case is `image` (a label, or the labels that
// extend it after a comma) and whose text holds `what` is counted here instead
// of failing. An entry
// that matches nothing fails the sweep, so a mend must remove its entry.
struct OpenFault
{
    const char *model;
    const char *image;
    const char *what;
    const char *fault;
};

inline const QList<OpenFault> &openFaults()
{
    static const QList<OpenFault> table;
    return table;
}

inline bool caseOf(const QString &finding, const QString &image)
{
    const QString open = QLatin1Char('[') + image;
    if (!finding.startsWith(open))
        return false;
    const QChar next = finding.size() > open.size() ? finding.at(open.size()) : QChar();
    return next == QLatin1Char(']') || next == QLatin1Char(',') || finding.midRef(open.size()).startsWith(QLatin1String(" after "));
}

// The sweep's findings for one page: every case that failed, in words.
class Findings
{
public:
    explicit Findings(const QString &model = QString())
    {
        for (const OpenFault &f : openFaults()) {
            if (model == QLatin1String(f.model))
                m_open << &f;
        }
    }
    void add(const QString &finding)
    {
        for (const OpenFault *f : qAsConst(m_open)) {
            if (caseOf(finding, QLatin1String(f->image)) && finding.contains(QLatin1String(f->what))) {
                ++m_counts[f];
                return;
            }
        }
        if (!m_seen.contains(finding)) {
            m_seen.insert(finding);
            m_list << finding;
        }
    }
    bool isEmpty() const { return m_list.isEmpty(); }
    QString report(int limit = 400) const
    {
        QStringList shown = m_list.mid(0, limit);
        if (m_list.size() > limit)
            shown << QStringLiteral("... and %1 more").arg(m_list.size() - limit);
        return shown.join(QLatin1Char('\n'));
    }

    // Prints each open fault's count; one that matched nothing is a finding.
    void closeOpenFaults()
    {
        for (const OpenFault *f : qAsConst(m_open)) {
            const int n = m_counts.value(f);
            qInfo("open fault, %d finding(s): %s [%s] %s", n, f->fault, f->image, f->what);
            if (!n)
                add(QStringLiteral("open fault no longer seen: %1 [%2] %3")
                        .arg(QLatin1String(f->fault), QLatin1String(f->image), QLatin1String(f->what)));
        }
    }

private:
    QStringList m_list;
    QSet<QString> m_seen;
    QList<const OpenFault *> m_open;
    QHash<const OpenFault *, int> m_counts;
};

// A read of `image` (after `before`, the device a user had plugged earlier, when
// given), then a write with no edit.
inline void readThenWrite(Run &run, const Page &page, const Image &image, const Image *before, Findings &findings)
{
    if (before && !run.plug(*before)) {
        findings.add(QStringLiteral("[%1] not attached").arg(before->label));
        return;
    }
    if (!run.plug(image)) {
        findings.add(QStringLiteral("[%1] not attached").arg(image.label));
        return;
    }
    const QString context = before ? QStringLiteral("[%1, after %2]").arg(image.label, before->label)
                                   : QStringLiteral("[%1]").arg(image.label);
    const QString tab = modeTab(run, page);
    const QByteArray sent = run.write();
    if (sent.isEmpty()) {
        findings.add(QStringLiteral("%1 read then write: nothing sent (%2)")
                         .arg(context, run.boxes().texts().join(QLatin1Char('|')).simplified().left(300)));
        if (run.result() == QLatin1String("OK"))
            findings.add(QStringLiteral("%1 read then write: nothing sent but \"OK\"").arg(context));
        return;
    }
    const QStringList moved = changes(page, image, sent);
    if (!moved.isEmpty())
        findings.add(QStringLiteral("%1 read then write on %2 changed %3").arg(context, tab, moved.join(QStringLiteral(", "))));
    if (run.result() != QLatin1String("OK"))
        findings.add(QStringLiteral("%1 accepted write shows \"%2\"").arg(context, run.result()));
}

// A read of `image`, the focus on the write button, then one wheel notch over
// every widget the page shows (one way, then after a new read the other) and a
// write: no notch moves anything, so the write sends back what was read, and no
// notch takes the focus.
inline void wheelThenWrite(Run &run, const Page &page, const Image &image, Findings &findings)
{
    for (const int angle : {120, -120}) {
        if (!run.plug(image)) {
            findings.add(QStringLiteral("[%1] not attached").arg(image.label));
            return;
        }
        const QString context = QStringLiteral("[%1] wheel %2").arg(image.label, angle > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        QApplication::setActiveWindow(run.window());
        auto *button = run.find<QAbstractButton>(QLatin1String(page.writeButton));
        button->setFocus(Qt::OtherFocusReason);
        const QStringList tookFocus = WheelTurns::turnOverEvery(run.page(), angle);
        if (!tookFocus.isEmpty())
            findings.add(QStringLiteral("%1 gave the focus to %2").arg(context, tookFocus.join(QStringLiteral(", "))));
        const QByteArray sent = run.write();
        if (sent.isEmpty()) {
            findings.add(QStringLiteral("%1 then write: nothing sent").arg(context));
            continue;
        }
        const QStringList moved = changes(page, image, sent);
        if (!moved.isEmpty())
            findings.add(QStringLiteral("%1 then write changed %2").arg(context, moved.join(QStringLiteral(", "))));
    }
}

// The tabs a user may click to reach more controls: each (container, index) not current.
struct TabClick
{
    QString container;
    int index = -1;
    QString label() const { return index < 0 ? QStringLiteral("as read") : QStringLiteral("%1#%2").arg(container).arg(index); }
};

inline QList<TabClick> tabClicks(Run &run)
{
    QList<TabClick> out{TabClick()};
    for (QWidget *c : tabContainers(run.page())) {
        if (!c->isVisibleTo(run.page()))
            continue;
        for (int i = 0; i < tabCount(c); ++i) {
            if (i != currentTab(c) && tabEnabled(c, i))
                out << TabClick{c->objectName(), i};
        }
    }
    return out;
}

// Each reachable control edited alone, after `image` was read and `click` made.
// With `restore`, a factory restore follows each read: the edits are then judged
// against what the device holds since, on the bytes the page knows of it.
inline void editSweep(Run &run, const Page &page, const Image &read, const Image *before, Findings &findings,
                      bool restore = false)
{
    Image image = read;
    if (restore) {
        image.label = read.label + QStringLiteral(", restored");
        image.bytes = page.defaults;
        image.keepsTab = false;
        image.forced.clear();
    }
    const auto arrive = [&run, &page, &read, restore] {
        run.plug(read);
        if (!restore || !run.device())
            return;
        run.device()->setDefaultConfiguration(page.defaults);
        run.find<QAbstractButton>(QLatin1String(page.defaultButton))->click();
        if (page.settle)
            page.settle(run.window());
    };
    QList<TabClick> clicks;
    {
        if (before)
            run.plug(*before);
        arrive();
        clicks = tabClicks(run);
    }
    for (const TabClick &click : clicks) {
        // The window stays, so its controls do: panels give their inner controls the same names.
        QList<QPointer<QWidget>> controls;
        // Picking another mode's tab hands the write to that tab's controls, all of
        // them as they show: the bytes they own may change, and no others.
        QSet<QString> modeFields;
        bool picked = false;
        {
            if (before)
                run.plug(*before);
            arrive();
            const QString readTab = modeTab(run, page);
            if (click.index >= 0)
                clickTab(run.find(click.container), click.index);
            // A click on a mode tab is the user's pick, also on a device whose
            // mode no tab shows. An edit on the tab in view after such a read is
            // no pick of the other controls: they go back as the device holds them.
            const bool switched = modeTab(run, page) != readTab
                                  || (image.keepsTab && page.modeTabs && click.container == QLatin1String(page.modeTabs));
            picked = switched;
            for (QWidget *w : run.reachableControls())
                controls << w;
            // Every control of the picked tab, also one it hides or disables for now.
            if (switched) {
                QWidget *container = run.find(QLatin1String(page.modeTabs));
                QWidget *picked = nullptr;
                if (auto *tabs = qobject_cast<QTabWidget *>(container))
                    picked = tabs->currentWidget();
                else if (auto *box = qobject_cast<QToolBox *>(container))
                    picked = box->currentWidget();
                for (QWidget *w : picked ? picked->findChildren<QWidget *>() : QList<QWidget *>()) {
                    if (isValueControl(w) && !w->objectName().isEmpty())
                        modeFields.insert(fieldName(w));
                }
                // Controls outside the tabs stay as they show too.
                for (QWidget *w : run.reachableControls())
                    modeFields.insert(fieldName(w));
            }
        }
        for (const QPointer<QWidget> &control : qAsConst(controls)) {
            if (before)
                run.plug(*before);
            arrive();
            if (click.index >= 0)
                clickTab(run.find(click.container), click.index);
            const QString path = controlPath(control);
            const QString field = fieldName(control);
            const QString context = QStringLiteral("[%1%2, %3] %4")
                                        .arg(image.label,
                                             before ? QStringLiteral(" after ") + before->label : QString(),
                                             click.label(), path);
            // A refused write (the user picked an empty entry) is followed by the
            // next step of the same edit.
            QByteArray sent;
            QString tab;
            bool edited = false;
            const QString start = shownValue(control);
            // Only a combo's next step is another value; a second press elsewhere undoes the first.
            const int steps = qobject_cast<QComboBox *>(control) ? 4 : 1;
            for (int step = 0; step < steps && sent.isEmpty(); ++step) {
                const QString shown = shownValue(control);
                userEdit(control, step);
                edited = edited || shownValue(control) != shown;
                tab = modeTab(run, page);
                sent = run.write();
                if (sent.isEmpty() && run.result() == QLatin1String("OK"))
                    findings.add(QStringLiteral("%1: nothing sent but \"OK\"").arg(context));
            }
            // A control held at both ends of its range cannot move.
            if (!edited)
                continue;
            // A write the page refuses (a field left empty) sends nothing; no "OK" was checked above.
            // After a mode no tab shows, the tab in view shows the device's own
            // fields, which leave none empty: a refusal tells they are not shown.
            if (sent.isEmpty()) {
                if (image.keepsTab && click.index < 0)
                    findings.add(QStringLiteral("%1: write refused after an edit on the tab in view (%2)")
                                     .arg(context, run.boxes().texts().join(QLatin1Char('|')).simplified().left(200)));
                continue;
            }
            if (run.result() != QLatin1String("OK"))
                findings.add(QStringLiteral("%1: accepted write shows \"%2\"").arg(context, run.result()));
            if (!declared(page, field)) {
                findings.add(QStringLiteral("%1: no declared bytes; the write changed %2 (on %3)")
                                 .arg(context, changes(page, image, sent).join(QStringLiteral(", ")), tab));
                continue;
            }
            QStringList stray;
            for (int at = 0; at < sent.size() && at < image.bytes.size(); ++at) {
                if (inAlways(page, at, &image)
                    || (restore && !page.restoredBytes.isEmpty() && !page.restoredBytes.contains(at)))
                    continue;
                const int diff = quint8(sent.at(at) ^ image.bytes.at(at));
                if (!diff)
                    continue;
                int allowed = allowedBits(page, field, tab, at);
                for (const QString &other : qAsConst(modeFields))
                    allowed |= allowedBits(page, other, tab, at);
                // A tab's role comes with its mode: after a pick, or after an edit
                // on the tab in view that ends a mode no tab shows.
                if (!modeFields.isEmpty() || image.keepsTab) {
                    for (const ModeTab &role : page.roles) {
                        for (const Bits &b : role.bits)
                            allowed |= role.tab == tab && b.byte == at && (quint8(sent.at(at)) & b.mask) == (role.value & b.mask)
                                           ? b.mask
                                           : 0;
                    }
                }
                if (diff & ~allowed)
                    stray << QStringLiteral("%1: %2 -> %3")
                                 .arg(at)
                                 .arg(quint8(image.bytes.at(at)), 2, 16, QLatin1Char('0'))
                                 .arg(quint8(sent.at(at)), 2, 16, QLatin1Char('0'));
            }
            // The edit reached the device through the control's own bytes.
            bool ownReached = false;
            for (const Field &f : page.fields) {
                if (field != f.control)
                    continue;
                for (const Bits &b : f.bits)
                    ownReached = ownReached || (quint8(sent.at(b.byte) ^ image.bytes.at(b.byte)) & b.mask);
            }
            // After a pick a byte may mean another thing and hold the edited value already.
            // A list stepped away and back (a rate refused, then the one read again) is
            // no edit: nothing of it has to reach the device.
            if (!ownReached && modeFields.isEmpty() && shownValue(control) != start) {
                bool hasBits = false;
                for (const Field &f : page.fields)
                    hasBits = hasBits || (field == f.control && !f.bits.isEmpty());
                if (hasBits)
                    findings.add(QStringLiteral("%1: edit not written (on %2)").arg(context, tab));
            }
            if (!stray.isEmpty())
                findings.add(QStringLiteral("%1: also changed %2 (on %3%4)")
                                 .arg(context, stray.join(QStringLiteral(", ")), tab,
                                      modeFields.isEmpty() ? QString() : QStringLiteral(", a picked tab")));
            // The mode is the tab's for an edit on a tab or after a pick; an edit
            // outside the tabs is no choice of a mode and keeps the one read.
            QWidget *modeContainer = page.modeTabs ? run.find(QLatin1String(page.modeTabs)) : nullptr;
            const bool onTab = modeContainer && modeContainer->isAncestorOf(control);
            const QString mode = onTab || picked ? wrongMode(page, tab, sent) : movedMode(page, image, sent);
            if (!mode.isEmpty())
                findings.add(QStringLiteral("%1: %2").arg(context, mode));
        }
    }
}

// A refused, a silent and a half-answered write after a read of `image`.
inline void failedWrites(Run &run, const Page &page, const Image &image, Findings &findings)
{
    struct Outcome
    {
        const char *label;
        std::function<void(OldGenHidDevice *)> arrange;
    };
    const Outcome outcomes[] = {
        {"refused", [](OldGenHidDevice *d) { d->setAcknowledge(OldHidFrame::WriteConfiguration, 1); }},
        {"refused 0x80", [](OldGenHidDevice *d) { d->setAcknowledge(OldHidFrame::WriteConfiguration, 0x80); }},
        {"short answer", [](OldGenHidDevice *d) { d->setReplyReports(1); }},
        {"no answer", [](OldGenHidDevice *d) { d->setSilentFor(OldHidFrame::WriteConfiguration); }},
    };
    for (const Outcome &outcome : outcomes) {
            if (!run.plug(image))
            continue;
        outcome.arrange(run.device());
        QElapsedTimer clock;
        clock.start();
        run.write();
        if (run.result() == QLatin1String("OK"))
            findings.add(QStringLiteral("[%1] %2 write shows \"OK\"").arg(image.label, QLatin1String(outcome.label)));
        if (clock.elapsed() > 15000)
            findings.add(QStringLiteral("[%1] %2 write took %3 ms").arg(image.label, QLatin1String(outcome.label)).arg(clock.elapsed()));
    }
}

// A factory restore after a read of `image`, then a write with no edit from the
// tab shown: what the device holds since the restore goes back, but for the mode
// of that tab. A restore ends what was read.
inline void restoreThenWrite(Run &run, const Page &page, const Image &image, Findings &findings)
{
    if (!run.plug(image))
        return;
    run.device()->setDefaultConfiguration(page.defaults);
    run.find<QAbstractButton>(QLatin1String(page.defaultButton))->click();
    // A page that reads the device again after a restore starts over with an empty result.
    if (run.result() != QLatin1String("OK") && !run.result().isEmpty()) {
        findings.add(QStringLiteral("[%1] restore shows \"%2\"").arg(image.label, run.result()));
        return;
    }
    if (page.settle)
        page.settle(run.window());
    const QString tab = modeTab(run, page);
    const QByteArray sent = run.write();
    // A page that cannot know every restored field may refuse the write; never with "OK".
    if (sent.isEmpty()) {
        if (run.result() == QLatin1String("OK"))
            findings.add(QStringLiteral("[%1] write after restore: nothing sent but \"OK\"").arg(image.label));
        return;
    }
    QStringList stray;
    for (int at = 0; at < sent.size() && at < page.defaults.size(); ++at) {
        if (inAlways(page, at) || (!page.restoredBytes.isEmpty() && !page.restoredBytes.contains(at)))
            continue;
        const int diff = quint8(sent.at(at) ^ page.defaults.at(at)) & ~allowedBits(page, QString(), tab, at);
        if (diff)
            stray << QStringLiteral("%1: %2 -> %3")
                         .arg(at)
                         .arg(quint8(page.defaults.at(at)), 2, 16, QLatin1Char('0'))
                         .arg(quint8(sent.at(at)), 2, 16, QLatin1Char('0'));
    }
    if (!stray.isEmpty())
        findings.add(QStringLiteral("[%1] restore then write on %2 changed the restored %3")
                         .arg(image.label, tab, stray.join(QStringLiteral(", "))));
    const QString mode = wrongMode(page, tab, sent);
    if (!mode.isEmpty())
        findings.add(QStringLiteral("[%1] restore then write: %2").arg(image.label, mode));
}

// Exchanges in a row after a read of `image`: a second write with no edit sends
// what the first sent; a refused write, or a refused restore, changes nothing the
// page keeps, so the write after it sends back what was read.
inline void writesInARow(Run &run, const Page &page, const Image &image, Findings &findings)
{
    const auto differ = [&page, &image](const QByteArray &a, const QByteArray &b) {
        QStringList out;
        for (int at = 0; at < a.size() && at < b.size(); ++at) {
            if (inAlways(page, at, &image) || a.at(at) == b.at(at))
                continue;
            out << QStringLiteral("%1: %2 -> %3")
                       .arg(at)
                       .arg(quint8(a.at(at)), 2, 16, QLatin1Char('0'))
                       .arg(quint8(b.at(at)), 2, 16, QLatin1Char('0'));
        }
        return out.join(QStringLiteral(", "));
    };
    if (!run.plug(image))
        return;
    const QByteArray first = run.write();
    const QByteArray second = run.write();
    if (!first.isEmpty() && !second.isEmpty()) {
        const QString moved = differ(first, second);
        if (!moved.isEmpty())
            findings.add(QStringLiteral("[%1] a second write changed %2").arg(image.label, moved));
    }
    if (!run.plug(image))
        return;
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    run.write();
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    const QByteArray afterRefusal = run.write();
    if (!afterRefusal.isEmpty()) {
        const QStringList moved = changes(page, image, afterRefusal);
        if (!moved.isEmpty())
            findings.add(QStringLiteral("[%1] write after a refused write changed %2")
                             .arg(image.label, moved.join(QStringLiteral(", "))));
    }
    if (!page.defaultButton || !run.plug(image))
        return;
    run.device()->setDefaultConfiguration(page.defaults);
    run.device()->setAcknowledge(OldHidFrame::RestoreDefaults, 1);
    run.find<QAbstractButton>(QLatin1String(page.defaultButton))->click();
    if (run.result() == QLatin1String("OK"))
        findings.add(QStringLiteral("[%1] refused restore shows \"OK\"").arg(image.label));
    run.device()->setAcknowledge(OldHidFrame::RestoreDefaults, 0);
    if (page.settle)
        page.settle(run.window());
    const QByteArray afterRestore = run.write();
    if (!afterRestore.isEmpty()) {
        const QStringList moved = changes(page, image, afterRestore);
        if (!moved.isEmpty())
            findings.add(QStringLiteral("[%1] write after a refused restore changed %2")
                             .arg(image.label, moved.join(QStringLiteral(", "))));
    }
}

// A device of `image` once it took the write `written`: what a read of it answers.
inline Image holding(const Image &image, const QByteArray &written)
{
    Image now = image;
    now.bytes = written;
    now.bytes[0] = image.bytes.at(0);
    now.bytes[1] = image.bytes.at(1);
    return now;
}

inline void pressUndo(QWidget *w, const Undo &undo)
{
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        // Pasted: a unit read from a device may hold any character.
        QTest::keyClick(line, Qt::Key_Delete);
        line->insert(undo.text);
        QTest::keyClick(line, Qt::Key_Return);
        return;
    }
    for (int i = 0; i < undo.presses; ++i)
        QTest::keyClick(w, undo.key);
}

// After `image` was read: each reachable control edited, written, edited back
// and written again. What the device then holds is what the first write sent,
// so the second write sends what a page that reads those bytes and gets the
// same edit back sends: a value the page kept as read ends with the write that
// replaced it.
inline void editWriteUndo(Run &run, const Page &page, const Image &image, Findings &findings)
{
    QList<TabClick> clicks;
    if (!run.plug(image))
        return;
    clicks = tabClicks(run);
    const auto reach = [&run](const TabClick &click) {
        if (click.index >= 0 && currentTab(run.find(click.container)) != click.index)
            clickTab(run.find(click.container), click.index);
    };
    for (const TabClick &click : clicks) {
        run.plug(image);
        reach(click);
        const QStringList names = run.reachableNames();
        for (const QString &name : qAsConst(names)) {
            run.plug(image);
            reach(click);
            QWidget *control = run.find(name);
            if (!control || !control->isVisibleTo(run.page()) || !control->isEnabled())
                continue;
            const QString context = QStringLiteral("[%1, %2] %3 edited, written, back")
                                        .arg(image.label, click.label(), controlPath(control));
            const QString before = shownValue(control);
            // A radio button is unchecked by another one, not by a key.
            if (qobject_cast<QRadioButton *>(control))
                continue;
            Undo undo = userEdit(control, 0);
            if (shownValue(control) == before)
                continue;
            const QString edited = shownValue(control);
            const QByteArray first = run.write();
            if (first.isEmpty() || run.result() != QLatin1String("OK"))
                continue;
            if (undo.key == Qt::Key_Space) {
                // A button is pressed until it shows what it showed before.
                for (int i = 0; i < 4 && shownValue(control) != before; ++i, ++undo.presses)
                    QTest::keyClick(control, Qt::Key_Space);
            } else {
                pressUndo(control, undo);
            }
            if (shownValue(control) != before)
                continue;
            const QByteArray second = run.write();
            if (second.isEmpty())
                continue;
            // A page that reads what the device holds now, and gets the same edit back.
            const Image now = holding(image, first);
            if (!run.plug(now))
                continue;
            reach(click);
            control = run.find(name);
            if (!control || !control->isVisibleTo(run.page()) || !control->isEnabled())
                continue;
            if (undo.key != Qt::Key_Space && shownValue(control) != edited) {
                findings.add(QStringLiteral("%1: a read of the bytes written shows %2, the page showed %3")
                                 .arg(context, shownValue(control), edited));
                continue;
            }
            pressUndo(control, undo);
            if (shownValue(control) != before && undo.key != Qt::Key_Space) {
                findings.add(QStringLiteral("%1: the same keys on a fresh read of the bytes written show %2, not %3")
                                 .arg(context, shownValue(control), before));
                continue;
            }
            const QByteArray fresh = run.write();
            if (fresh.isEmpty())
                continue;
            const QStringList differ = byteDifferences(page, &image, second, fresh, QStringLiteral("a fresh read sends"));
            if (!differ.isEmpty())
                findings.add(QStringLiteral("%1: sent %2").arg(context, differ.join(QStringLiteral(", "))));
        }
    }
}

// Clicks "Write" and, while it waits for its acknowledgement ("Configuration..."
// shown), does what `meanwhile` does as a user would: the configuration sent,
// empty when none went out. `during` tells whether `meanwhile` ran in that wait.
inline QByteArray writeWhileWaiting(Run &run, const std::function<void()> &meanwhile, bool &during)
{
    during = false;
    // Gone with this call: a write that never waits leaves nothing to run later.
    QObject scope;
    // The wait processes events before it looks for the answer: this runs first,
    // however soon the device answers.
    QTimer::singleShot(0, &scope, [&run, &meanwhile, &during] {
        if (run.result() != QLatin1String("Configuration..."))
            return;
        during = true;
        meanwhile();
    });
    return run.write();
}

// A spin box at an end of its range.
inline bool atLimit(const QWidget *w)
{
    if (auto *spin = qobject_cast<const QSpinBox *>(w))
        return spin->value() == spin->minimum() || spin->value() == spin->maximum();
    if (auto *real = qobject_cast<const QDoubleSpinBox *>(w))
        return real->value() == real->minimum() || real->value() == real->maximum();
    return false;
}

// What the page shows: every value control, and the current page of each tab
// container.
inline QString pageShown(Run &run)
{
    QStringList out;
    for (QWidget *w : run.page()->findChildren<QWidget *>()) {
        if (qobject_cast<QTabWidget *>(w) || qobject_cast<QToolBox *>(w)) {
            out << w->objectName() + QLatin1Char('#') + QString::number(currentTab(w));
            continue;
        }
        if (!isValueControl(w) || w->objectName().isEmpty())
            continue;
        // A button without a state shows its picture: the same picture on two reads.
        auto *button = qobject_cast<QAbstractButton *>(w);
        const QString value = button && !button->isCheckable() ? QString::number(edgeShown(button)) + button->text()
                                                               : shownValue(w);
        out << controlPath(w) + QLatin1Char('=') + value + (w->isVisibleTo(run.page()) ? "" : " hidden");
    }
    return out.join(QLatin1Char(';'));
}

// After `image` was read (and each tab a user may click): the user acts while a
// write waits for its acknowledgement, which the page (greyed) takes from nobody.
// Each reachable control is edited in that wait; or edited before the write and
// back in that wait; or edited before it and another tab clicked in that wait.
// Write pressed again in that wait sends nothing more. Once answered the page shows
// what it showed as the wait began; the same acts then are edits like any other:
// the next write sends what a page that reads what the device holds, shows the
// same and gets the same acts sends.
inline void editsWhileWriteWaits(Run &run, const Page &page, const Image &image, int imageIndex, Findings &findings)
{
    if (!run.plug(image))
        return;
    const QList<TabClick> clicks = tabClicks(run);
    const auto reach = [&run](const TabClick &click) {
        if (click.index >= 0 && currentTab(run.find(click.container)) != click.index)
            clickTab(run.find(click.container), click.index);
    };
    // Another tab than the one in view, to click while the write waits.
    const auto otherTab = [&run]() -> TabClick {
        for (QWidget *c : tabContainers(run.page())) {
            if (!c->isVisibleTo(run.page()) || !c->isEnabled())
                continue;
            for (int i = 0; i < tabCount(c); ++i) {
                if (i != currentTab(c) && tabEnabled(c, i))
                    return TabClick{c->objectName(), i};
            }
        }
        return TabClick();
    };
    enum Kind { EditedMeanwhile, BackMeanwhile, TabMeanwhile };
    const char *const kindLabels[] = {"edited while the write waits", "edited, written and edited back while it waits",
                                      "edited, written, another tab clicked while it waits"};
    for (const TabClick &click : clicks) {
        run.plug(image);
        reach(click);
        const QStringList names = run.reachableNames();
        for (int n = 0; n < names.size(); ++n) {
            const QString &name = names.at(n);
            run.plug(image);
            reach(click);
            QWidget *control = run.find(name);
            if (!control || !control->isVisibleTo(run.page()) || !control->isEnabled())
                continue;
            // One kind for each control after each image, the next one after the
            // next image: the sweep stays short, and every control gets each kind.
            auto kind = Kind((imageIndex + n) % 3);
            TabClick away = kind == TabMeanwhile ? otherTab() : TabClick();
            if (kind == TabMeanwhile && away.index < 0)
                kind = BackMeanwhile;
            // A radio button is unchecked by another one, not by a key.
            if (qobject_cast<QRadioButton *>(control))
                kind = EditedMeanwhile;
            const QString context = QStringLiteral("[%1, %2] %3 %4")
                                        .arg(image.label, click.label(), controlPath(control),
                                             QLatin1String(kindLabels[kind]));
            const QString before = shownValue(control);
            Undo undo;
            if (kind != EditedMeanwhile) {
                undo = userEdit(control, 0);
                if (shownValue(control) == before)
                    continue;
            }
            // Back to what the control showed: the opposite keys, or a button
            // pressed until it shows it again.
            const auto editBack = [&before, &undo](QWidget *w) {
                if (undo.key != Qt::Key_Space) {
                    pressUndo(w, undo);
                    return;
                }
                for (int i = 0; i < 4 && shownValue(w) != before; ++i)
                    QTest::keyClick(w, Qt::Key_Space);
            };
            // The user's acts of the wait: keys only (a text edited back is pasted otherwise).
            const auto actByKeys = [&](QWidget *w) {
                auto *line = qobject_cast<QLineEdit *>(w);
                if (kind != BackMeanwhile || !line || undo.key == Qt::Key_Space)
                    return false;
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(line, Qt::Key_Delete);
                // Keys exist only for printable ASCII.
                bool typable = true;
                for (const QChar c : undo.text)
                    typable = typable && c.unicode() >= 0x20 && c.unicode() < 0x7F;
                if (typable)
                    QTest::keyClicks(line, undo.text);
                QTest::keyClick(line, Qt::Key_Return);
                return true;
            };
            // The user's acts of the wait.
            const auto act = [&](QWidget *w) {
                if (kind == EditedMeanwhile)
                    userEdit(w, 0);
                else if (kind == BackMeanwhile)
                    editBack(w);
                else
                    clickTab(run.find(away.container), away.index);
            };
            bool during = false;
            // The page as the wait began, and once the user acted in it.
            QString waitFrom;
            QString acted;
            const int requestsBefore = run.device()->requests().size();
            const QByteArray first = writeWhileWaiting(
                run,
                [&] {
                    waitFrom = pageShown(run);
                    if (!actByKeys(control))
                        act(control);
                    acted = pageShown(run);
                    // Write pressed again, by key and by click: no second exchange.
                    auto *button = run.find<QAbstractButton>(QLatin1String(page.writeButton));
                    QTest::keyClick(button, Qt::Key_Space);
                    QTest::mouseClick(button, Qt::LeftButton);
                },
                during);
            if (first.isEmpty() || !during || run.result() != QLatin1String("OK"))
                continue;
            int writes = 0;
            for (int i = requestsBefore; i < run.device()->requests().size(); ++i)
                writes += quint8(run.device()->requests().at(i).at(1)) == OldHidFrame::WriteConfiguration ? 1 : 0;
            if (writes != 1)
                findings.add(QStringLiteral("%1, Write pressed again: %2 writes sent").arg(context).arg(writes));
            if (acted != waitFrom)
                findings.add(QStringLiteral("%1: the page took the user's act while it waited").arg(context));
            // The same acts once answered are edits like any other.
            act(control);
            const QString shown = pageShown(run);
            const QByteArray second = run.write();
            if (second.isEmpty()) {
                if (run.result() == QLatin1String("OK"))
                    findings.add(QStringLiteral("%1: nothing sent but \"OK\"").arg(context));
                continue;
            }
            // A page that reads what the device holds now, and gets the same acts.
            const Image now = holding(image, first);
            if (!run.plug(now))
                continue;
            reach(click);
            QWidget *fresh = run.find(name);
            if (!fresh || !fresh->isVisibleTo(run.page()) || !fresh->isEnabled())
                continue;
            act(fresh);
            // A read of those bytes shows the page otherwise: no page to compare with.
            if (pageShown(run) != shown)
                continue;
            const QByteArray expected = run.write();
            if (expected.isEmpty())
                continue;
            const QStringList differ =
                byteDifferences(page, &image, second, expected, QStringLiteral("a fresh read sends"));
            if (!differ.isEmpty())
                findings.add(QStringLiteral("%1: sent %2").arg(context, differ.join(QStringLiteral(", "))));
        }
    }
}

// The shown state of the controls a write from the tab `tab` of the mode
// container takes: those on that tab and those outside the container (with
// `inView`, only those the user sees). A button without a state by its picture.
inline QString shownState(Run &run, const Page &page, int tab, bool inView = false)
{
    QWidget *container = run.find(QLatin1String(page.modeTabs));
    QWidget *tabPage = nullptr;
    if (auto *tabs = qobject_cast<QTabWidget *>(container))
        tabPage = tabs->widget(tab);
    else if (auto *box = qobject_cast<QToolBox *>(container))
        tabPage = box->widget(tab);
    QStringList out;
    for (QWidget *w : run.page()->findChildren<QWidget *>()) {
        if (!isValueControl(w) || w->objectName().isEmpty())
            continue;
        if (container->isAncestorOf(w) && !(tabPage && tabPage->isAncestorOf(w)))
            continue;
        const bool visible = w->isVisibleTo(run.page());
        if (inView && !visible)
            continue;
        auto *button = qobject_cast<QAbstractButton *>(w);
        const QString value = button && !button->isCheckable() ? QString::number(edgeShown(button)) + button->text()
                                                               : shownValue(w);
        out << controlPath(w) + QLatin1Char('=') + value + (visible ? "" : " hidden");
    }
    return out.join(QLatin1Char(';'));
}

// After a read of `image`: a write from each other mode tab ("OK"), then back on
// the tab read, with no edit (and with `edits`, after an edit of each control
// there, after the first other tab), a write again. The device took the other tab's bytes: the tab read
// writes what it shows, as a page that reads what the device now holds, shows
// the same and gets the same edit.
inline void tabThereAndBack(Run &run, const Page &page, const Image &image, Findings &findings, bool edits)
{
    if (!page.modeTabs || !run.plug(image))
        return;
    const int readTab = currentTab(run.find(QLatin1String(page.modeTabs)));
    QList<int> others;
    for (int i = 0; i < tabCount(run.find(QLatin1String(page.modeTabs))); ++i) {
        if (i != readTab && tabEnabled(run.find(QLatin1String(page.modeTabs)), i))
            others << i;
    }
    QStringList names{QString()};
    if (edits) {
        for (QWidget *w : run.reachableControls()) {
            if (!qobject_cast<QRadioButton *>(w))
                names << w->objectName();
        }
        names.removeDuplicates();
    }
    // Back on the tab read, and the edit made: false when the control is not there.
    const auto back = [&run, &page, readTab](const QString &name) {
        clickTab(run.find(QLatin1String(page.modeTabs)), readTab);
        if (name.isEmpty())
            return true;
        QWidget *control = run.find(name);
        if (!control || !control->isVisibleTo(run.page()) || !control->isEnabled())
            return false;
        userEdit(control, 0);
        return true;
    };
    for (int other : qAsConst(others)) {
        // The edits after the first other tab only: the sweep stays short.
        for (const QString &name : other == others.first() ? names : QStringList{QString()}) {
            const QString context = QStringLiteral("[%1, to tab %2 and back%3]")
                                        .arg(image.label)
                                        .arg(other)
                                        .arg(name.isEmpty() ? QString() : QStringLiteral(", ") + name + QStringLiteral(" edited"));
            run.plug(image);
            clickTab(run.find(QLatin1String(page.modeTabs)), other);
            if (currentTab(run.find(QLatin1String(page.modeTabs))) != other)
                continue;
            const QByteArray first = run.write();
            if (first.isEmpty() || run.result() != QLatin1String("OK"))
                continue;
            if (!back(name))
                continue;
            const QString shown = shownState(run, page, readTab);
            const QByteArray second = run.write();
            if (second.isEmpty())
                continue;
            const Image now = holding(image, first);
            if (!run.plug(now) || !back(name))
                continue;
            // A read of those bytes shows the tab otherwise: no page to compare with.
            if (shownState(run, page, readTab) != shown)
                continue;
            const QByteArray fresh = run.write();
            if (fresh.isEmpty())
                continue;
            const QStringList differ = byteDifferences(page, &image, second, fresh, QStringLiteral("a fresh read sends"));
            if (!differ.isEmpty())
                findings.add(QStringLiteral("%1 sent %2").arg(context, differ.join(QStringLiteral(", "))));
        }
    }
}

// After a read, each mode tab picked and written: the tab shows what a read of
// the bytes written shows. A control in view that shows one value while the write
// sends another (a form's value in front of the device's, a value an earlier read
// or edit left on a tab the read did not load, a control hidden for a type no
// longer checked) is found here.
inline void pickedTabShowsWhatItWrote(Run &run, const Page &page, Findings &findings)
{
    if (!page.modeTabs)
        return;
    const auto modes = [&run, &page] { return run.find(QLatin1String(page.modeTabs)); };
    for (const Image &image : page.images) {
        if (image.keepsTab || !run.plug(image))
            continue;
        for (int tab = 0; tab < tabCount(modes()); ++tab) {
            if (!run.plug(image) || !tabEnabled(modes(), tab))
                continue;
            clickTab(modes(), tab);
            if (currentTab(modes()) != tab)
                continue;
            const QString shown = shownState(run, page, tab, true);
            const QByteArray sent = run.write();
            if (sent.isEmpty() || run.result() != QLatin1String("OK"))
                continue;
            if (!run.plug(holding(image, sent)))
                continue;
            if (currentTab(modes()) != tab)
                clickTab(modes(), tab);
            const QString again = shownState(run, page, tab, true);
            if (again == shown)
                continue;
            // By control: a read may bring another control into view.
            const auto byControl = [](const QString &state) {
                QMap<QString, QString> out;
                for (const QString &entry : state.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    out.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
                return out;
            };
            const QMap<QString, QString> ours = byControl(shown);
            const QMap<QString, QString> theirs = byControl(again);
            QStringList differ;
            for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
                if (theirs.value(it.key(), QStringLiteral("hidden")) != it.value())
                    differ << QStringLiteral("%1=%2, a read of what it wrote shows %3")
                                  .arg(it.key(), it.value(), theirs.value(it.key(), QStringLiteral("it hidden")));
            }
            for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
                if (!ours.contains(it.key()))
                    differ << QStringLiteral("%1 hidden, a read of what it wrote shows %2").arg(it.key(), it.value());
            }
            findings.add(QStringLiteral("[%1, tab %2 picked and written] %3")
                             .arg(image.label)
                             .arg(tab)
                             .arg(differ.join(QStringLiteral("; "))));
        }
    }
}

// A read of `image` that gets no answer, after a read of `before`: the write
// carries nothing of `before`, so it is what a window that never read `before`
// writes after the same failed read (or nothing), and "OK" only for a write sent.
inline void failedReadAfter(Run &run, const Page &page, const Image &image, const Image &before, Findings &findings)
{
    const auto silentRead = [](OldGenHidDevice *d) { d->setSilentFor(OldHidFrame::ReadConfiguration); };
    const QString context = QStringLiteral("[%1, read failed after %2]").arg(image.label, before.label);
    // The unanswered read ends at once, but the next request waits for what it
    // still owes until that counts as lost, a few read time-outs after it: a
    // shorter read time-out here, where every other request is answered at once.
    // `before` is read with the usual time-out: a loaded machine must not make its
    // read fail, or the check would compare two failed reads.
    const auto briefReads = [](MainWindowOld *window) { window->setExchangeTimeouts(QuickWriteTimeoutMs, 50); };
    const auto restore = qScopeGuard([&run] { run.window()->setExchangeTimeouts(QuickWriteTimeoutMs, QuickReadTimeoutMs); });
    if (!run.plug(before))
        return;
    briefReads(run.window());
    if (!run.plug(image, silentRead))
        return;
    const QByteArray sent = run.write();
    if (sent.isEmpty()) {
        if (run.result() == QLatin1String("OK"))
            findings.add(QStringLiteral("%1 nothing sent but \"OK\"").arg(context));
        return;
    }
    // One device on the bus at a time.
    run.unplug();
    Run fresh(page);
    briefReads(fresh.window());
    if (!fresh.plug(image, silentRead))
        return;
    const QByteArray starting = fresh.write();
    QStringList differ;
    for (int at = 0; at < qMax(sent.size(), starting.size()); ++at) {
        if (inAlways(page, at))
            continue;
        const int ours = at < sent.size() ? quint8(sent.at(at)) : -1;
        const int theirs = at < starting.size() ? quint8(starting.at(at)) : -1;
        if (ours != theirs)
            differ << QStringLiteral("%1: %2, a window that never read it sends %3").arg(at).arg(ours).arg(theirs);
    }
    if (!differ.isEmpty())
        findings.add(QStringLiteral("%1 sent %2").arg(context, differ.join(QStringLiteral(", "))));
}

// Device A read, every control the user reaches on each mode tab edited, then
// device B of another mode read in the same window; the user picks a mode tab
// B's read did not load and writes (on a page without modes: B is the next
// image, written as shown). Nothing of A, nor of the edits made for it, goes
// out: the write is what a fresh window that reads B and gets the same pick
// sends, byte for byte.
inline void anotherDeviceAfterEdits(Run &run, const Page &page, Findings &findings)
{
    // The first image read on each mode tab.
    QList<QPair<int, const Image *>> byTab;
    for (const Image &image : page.images) {
        if (!page.modeTabs) {
            if (byTab.size() < 2)
                byTab << qMakePair(byTab.size(), &image);
            continue;
        }
        if (image.keepsTab || !run.plug(image))
            continue;
        const int tab = currentTab(run.find(QLatin1String(page.modeTabs)));
        if (std::none_of(byTab.cbegin(), byTab.cend(), [tab](const auto &t) { return t.first == tab; }))
            byTab << qMakePair(tab, &image);
    }
    const auto modes = [&run, &page] { return page.modeTabs ? run.find(QLatin1String(page.modeTabs)) : nullptr; };
    const auto editEverything = [&run, &modes] {
        for (int t = 0; t < (modes() ? tabCount(modes()) : 1); ++t) {
            if (modes() && !tabEnabled(modes(), t))
                continue;
            if (modes())
                clickTab(modes(), t);
            for (QWidget *w : run.reachableControls()) {
                if (w->isVisibleTo(run.page()) && w->isEnabled())
                    userEdit(w, 0);
            }
        }
    };
    QHash<QString, QByteArray> freshWrites;
    for (const auto &a : qAsConst(byTab)) {
        for (const auto &b : qAsConst(byTab)) {
            if (a.first == b.first)
                continue;
            QList<int> picks;
            for (int pick = 0; pick < (modes() ? tabCount(modes()) : 0); ++pick) {
                if (pick != b.first)
                    picks << pick;
            }
            if (!modes())
                picks << -1;
            for (int pick : qAsConst(picks)) {
                const QString key = QStringLiteral("%1|%2").arg(b.second->label).arg(pick);
                if (!freshWrites.contains(key)) {
                    // One device on the bus at a time.
                    run.unplug();
                    Run fresh(page);
                    QWidget *tabs = page.modeTabs ? fresh.find(QLatin1String(page.modeTabs)) : nullptr;
                    if (!fresh.plug(*b.second) || (tabs && !tabEnabled(tabs, pick)))
                        continue;
                    if (tabs)
                        clickTab(tabs, pick);
                    freshWrites.insert(key, fresh.write());
                }
                const QByteArray expected = freshWrites.value(key);
                if (!run.plug(*a.second))
                    continue;
                editEverything();
                if (!run.plug(*b.second) || (modes() && !tabEnabled(modes(), pick)))
                    continue;
                if (modes())
                    clickTab(modes(), pick);
                const QByteArray sent = run.write();
                const QString context = QStringLiteral("[%1 after %2 edited everywhere, %3]")
                                            .arg(b.second->label, a.second->label,
                                                 pick < 0 ? QStringLiteral("as shown")
                                                          : QStringLiteral("tab %1 picked").arg(pick));
                if (sent.isEmpty() != expected.isEmpty()) {
                    findings.add(QStringLiteral("%1 %2, a fresh window %3")
                                     .arg(context, sent.isEmpty() ? QStringLiteral("sent nothing") : QStringLiteral("wrote"),
                                          expected.isEmpty() ? QStringLiteral("sends nothing") : QStringLiteral("writes")));
                    continue;
                }
                const QStringList differ =
                    byteDifferences(page, b.second, sent, expected, QStringLiteral("a fresh window sends"));
                if (!differ.isEmpty())
                    findings.add(QStringLiteral("%1 sent %2").arg(context, differ.join(QStringLiteral(", "))));
            }
        }
    }
}

// Every send time of every period, on and off the period's grid (each hour, the
// minutes every 5), three to an image, read then written: each goes back as read.
inline void sendTimesReadThenWritten(Run &run, const Page &page, Findings &findings)
{
    if (page.sendTimeFlags < 0 || page.images.isEmpty())
        return;
    const Image &base = page.images.first();
    for (int period = 0; period < 4; ++period) {
        QList<QPair<int, int>> times;
        for (int hour = 0; hour < 24; ++hour) {
            for (int minute = 0; minute < 60; minute += 5)
                times << qMakePair(hour, minute);
        }
        for (int first = 0; first < times.size(); first += 3) {
            Image image = base;
            image.forced.clear();
            const int flags = quint8(base.bytes.at(page.sendTimeFlags)) & ~0x73;
            image.bytes[page.sendTimeFlags] = char(flags | period | 0x70);
            QStringList shown;
            for (int row = 0; row < 3; ++row) {
                const auto time = times.at(qMin(first + row, times.size() - 1));
                const int at = page.firstSendMinute + 2 * row;
                image.bytes[at] = char(MainWindowOld::binToBcd(quint8(time.second)));
                image.bytes[at + 1] = char(MainWindowOld::binToBcd(quint8(time.first)));
                shown << QStringLiteral("%1:%2").arg(time.first, 2, 10, QLatin1Char('0')).arg(time.second, 2, 10, QLatin1Char('0'));
            }
            image.label = QStringLiteral("%1, period bits %2, send times %3").arg(base.label).arg(period).arg(shown.join(' '));
            readThenWrite(run, page, image, nullptr, findings);
        }
    }
}

// Each box and list a user reaches after a read of `image`, on each tab, driven by
// keyboard: a value typed over the one shown, or the old one erased key by key and the
// new one typed, with the focus left in the box; a few arrow steps on a box or a list.
// The write then sends what the same value entered at once (pasted; an item picked)
// sends: a value passed on the way (the 2 of 25, an item passed) leaves nothing behind.
inline void typedSweep(Run &run, const Page &page, const Image &image, Findings &findings)
{
    QWidget *window = run.window();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return;
    QList<TabClick> clicks;
    if (!run.plug(image))
        return;
    clicks = tabClicks(run);
    for (const TabClick &click : clicks) {
        const auto arrive = [&run, &image, &click]() {
            run.plug(image);
            if (click.index >= 0)
                clickTab(run.find(click.container), click.index);
        };
        arrive();
        QList<QPointer<QWidget>> controls;
        for (QWidget *w : run.reachableControls()) {
            if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w))
                controls << w;
        }
        for (const QPointer<QWidget> &control : qAsConst(controls)) {
            if (!control)
                continue;
            const QString context = QStringLiteral("[%1, %2] %3").arg(image.label, click.label(), controlPath(control));
            // `edit` makes the change and gives what the control then shows; `direct`
            // makes the same in one step. Both writes are compared.
            const auto compare = [&](const QString &what, const std::function<QString()> &edit,
                                     const std::function<void(const QString &)> &direct) {
                arrive();
                const int asked = run.boxes().count();
                const QString shown = edit();
                if (shown.isEmpty() || run.boxes().count() != asked)
                    return;
                const QByteArray keyed = run.write();
                arrive();
                direct(shown);
                if (shownValue(control) != shown)
                    return;
                const QByteArray once = run.write();
                if (keyed.isEmpty() != once.isEmpty()) {
                    findings.add(QStringLiteral("%1 %2: %3 sent, in one step %4").arg(context, what,
                                     keyed.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("a write"),
                                     once.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("a write")));
                    return;
                }
                const QStringList differ = byteDifferences(page, &image, keyed, once, QStringLiteral("in one step"));
                if (!differ.isEmpty())
                    findings.add(QStringLiteral("%1 %2 sent %3").arg(context, what, differ.join(QStringLiteral(", "))));
            };
            if (auto *box = qobject_cast<QAbstractSpinBox *>(control.data())) {
                if (box->isReadOnly())
                    continue;
                const QList<double> targets = KeyTyping::targetsOf(box);
                for (int k = 0; k < targets.size(); ++k) {
                    const double v = targets.at(k);
                    const QString text = KeyTyping::textOf(box, v);
                    compare(QStringLiteral("%1 %2").arg(k == 0 ? QStringLiteral("typed over") : QStringLiteral("erased, typed"), text),
                            [&control, &text, k, v]() {
                                auto *b = qobject_cast<QAbstractSpinBox *>(control.data());
                                KeyTyping::typeInto(b, text, k == 0);
                                return std::abs(KeyTyping::valueOf(b) - v) < 1e-9 ? shownValue(b) : QString();
                            },
                            [&control, &text](const QString &) {
                                KeyTyping::pasteInto(qobject_cast<QAbstractSpinBox *>(control.data()), text);
                            });
                }
            }
            // Three steps of a box, two items of a list, up or else down.
            const int steps = qobject_cast<QComboBox *>(control.data()) ? 2 : 3;
            double value = 0;
            int item = -1;
            compare(QStringLiteral("%1 arrow steps").arg(steps),
                    [&control, steps, &value, &item]() {
                        QWidget *w = control.data();
                        const QString start = shownValue(w);
                        w->setFocus(Qt::OtherFocusReason);
                        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
                            for (int i = 0; i < steps; ++i)
                                QTest::keyClick(w, key);
                            if (shownValue(w) != start)
                                break;
                        }
                        if (auto *b = qobject_cast<QAbstractSpinBox *>(w))
                            value = KeyTyping::valueOf(b);
                        if (auto *c = qobject_cast<QComboBox *>(w))
                            item = c->currentIndex();
                        return shownValue(w) != start ? shownValue(w) : QString();
                    },
                    [&control, &value, &item](const QString &) {
                        if (auto *c = qobject_cast<QComboBox *>(control.data())) {
                            c->setCurrentIndex(item);
                            emit c->activated(item);
                        } else if (auto *b = qobject_cast<QAbstractSpinBox *>(control.data())) {
                            KeyTyping::pasteInto(b, KeyTyping::textOf(b, value));
                        }
                    });
        }
    }
}

// Each box typed into with what its bytes may not hold as typed (values between its
// steps, its bounds, a digit more than it shows), Enter, Write: the box shows after
// Enter what it shows after the write, a read of the bytes written shows the same, and
// a write after that read sends the same bytes.
inline void typedReadBack(Run &run, const Page &page, const Image &image, Findings &findings)
{
    QWidget *window = run.window();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window) || !run.plug(image))
        return;
    for (const TabClick &click : tabClicks(run)) {
        const auto arrive = [&run, &click](const Image &read) {
            run.plug(read);
            if (click.index >= 0)
                clickTab(run.find(click.container), click.index);
        };
        arrive(image);
        QList<QPointer<QAbstractSpinBox>> controls;
        for (QWidget *w : run.reachableControls()) {
            auto *box = qobject_cast<QAbstractSpinBox *>(w);
            if (box && !box->isReadOnly() && (qobject_cast<QSpinBox *>(box) || qobject_cast<QDoubleSpinBox *>(box)))
                controls << box;
        }
        for (const QPointer<QAbstractSpinBox> &box : qAsConst(controls)) {
            if (!box)
                continue;
            for (const QString &text : KeyTyping::offGridTexts(box)) {
                arrive(image);
                if (!box->isVisibleTo(run.page()) || !box->isEnabled())
                    break;
                const QString context =
                    QStringLiteral("[%1, %2] %3 typed %4").arg(image.label, click.label(), controlPath(box), text);
                const int asked = run.boxes().count();
                KeyTyping::typeInto(box, text, true);
                QTest::keyClick(box, Qt::Key_Return);
                const QString entered = shownValue(box);
                const QByteArray written = run.write();
                if (written.isEmpty() || run.boxes().count() != asked)
                    continue;
                if (shownValue(box) != entered)
                    findings.add(QStringLiteral("%1: %2 after Enter, %3 after the write")
                                     .arg(context, entered, shownValue(box)));
                const Image held = holding(image, written);
                arrive(held);
                if (shownValue(box) != entered)
                    findings.add(QStringLiteral("%1: shows %2, a read of what it wrote %3")
                                     .arg(context, entered, shownValue(box)));
                const QStringList differ =
                    byteDifferences(page, &held, written, run.write(), QStringLiteral("after a read of it"));
                if (!differ.isEmpty())
                    findings.add(QStringLiteral("%1 sent %2").arg(context, differ.join(QStringLiteral(", "))));
            }
        }
    }
}

// Images read after a device that left a mode tab current: for each image, the
// plain read and the read after each first image of a mode tab.
// The parts of a sweep: the steps after one read, and those after an earlier
// exchange (a write from another tab, a failed read); a long suite runs them apart.
// Each image read by a window built in one language, the catalogue changed under it,
// then a write with no edit: what was read goes back.
inline void catalogueSwitches(const Page &page, Findings &findings)
{
    Catalogues catalogues;
    for (const auto &s : Catalogues::switches()) {
        catalogues.use(s.first);
        Run run(page);
        for (const Image &image : page.images) {
            catalogues.use(s.first);
            if (!run.plug(image)) {
                findings.add(QStringLiteral("[%1] not attached in %2").arg(image.label, s.first));
                continue;
            }
            catalogues.use(s.second);
            const QString context =
                QStringLiteral("[%1] read in %2, written in %3").arg(image.label, s.first, s.second);
            const QByteArray sent = run.write();
            if (sent.isEmpty()) {
                findings.add(QStringLiteral("%1: nothing sent").arg(context));
                continue;
            }
            const QStringList moved = changes(page, image, sent);
            if (!moved.isEmpty())
                findings.add(QStringLiteral("%1: changed %2").arg(context, moved.join(QStringLiteral(", "))));
        }
        catalogues.use(s.first);
    }
}

enum class Steps { All, AfterRead, AfterExchange };

inline void sweep(const Page &page, const QList<const Image *> &befores, bool edits = true, Steps steps = Steps::All)
{
    // One window for the whole sweep: each case plugs its device in, as a user
    // plugs one device after another; a new read must end what the last one left.
    Run run(page);
    Findings findings(QLatin1String(page.model));
    if (steps != Steps::AfterExchange) {
        for (const Image &image : page.images) {
            readThenWrite(run, page, image, nullptr, findings);
            if (image.keepsTab) {
                for (const Image *before : befores)
                    readThenWrite(run, page, image, before, findings);
            }
            if (edits) {
                editSweep(run, page, image, nullptr, findings);
                if (image.keepsTab) {
                    for (const Image *before : befores)
                        editSweep(run, page, image, before, findings);
                }
            }
        }
        if (page.defaultButton) {
            for (const Image &image : page.images)
                restoreThenWrite(run, page, image, findings);
        }
        for (const Image &image : page.images)
            wheelThenWrite(run, page, image, findings);
        for (const Image &image : page.images)
            writesInARow(run, page, image, findings);
        if (edits) {
            for (const Image &image : page.images)
                editWriteUndo(run, page, image, findings);
        }
        if (page.defaultButton && edits && !page.images.isEmpty())
            editSweep(run, page, page.images.first(), nullptr, findings, true);
        if (edits && !page.images.isEmpty()) {
            typedSweep(run, page, page.images.first(), findings);
            typedReadBack(run, page, page.images.first(), findings);
        }
        if (!page.images.isEmpty())
            failedWrites(run, page, page.images.first(), findings);
        sendTimesReadThenWritten(run, page, findings);
        // In windows of their own, with this one's device gone.
        run.unplug();
        catalogueSwitches(page, findings);
    }
    if (steps != Steps::AfterRead) {
        // Each image after the last one read, with the first after the last.
        for (int i = 0; i < page.images.size(); ++i)
            failedReadAfter(run, page, page.images.at(i), page.images.at(i > 0 ? i - 1 : page.images.size() - 1),
                            findings);
        for (int i = 0; i < page.images.size(); ++i)
            tabThereAndBack(run, page, page.images.at(i), findings, edits && i == 0);
        pickedTabShowsWhatItWrote(run, page, findings);
        if (edits) {
            anotherDeviceAfterEdits(run, page, findings);
            for (int i = 0; i < page.images.size(); ++i)
                editsWhileWriteWaits(run, page, page.images.at(i), i, findings);
        }
    }
    if (steps != Steps::AfterExchange)
        findings.closeOpenFaults();
    if (!findings.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(page.model), findings.report())));
}

} // namespace OldSweep

#endif
