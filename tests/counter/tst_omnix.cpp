#include <QtTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBox>

#include <memory>

#include "pages/counter/OrqOmnix.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "widgets/WdgThresholdCfg.h"

// The multi-input node page: its form, its shape by firmware revision and sub-type,
// its parameters and byte layouts, and the page against an emulated device.
class TestOmnix : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formControls();
    void formItems_data();
    void formItems();
    void formRanges_data();
    void formRanges();

private:
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

std::unique_ptr<OrqOmnix> offline(int subType, int rev)
{
    return std::make_unique<OrqOmnix>(32, quint32(subType), quint32(rev), 14);
}

template<typename T>
T *child(QObject *page, const QString &name)
{
    T *w = page->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

QStringList items(QObject *page, const QString &combo)
{
    auto *c = child<QComboBox>(page, combo);
    QStringList texts;
    for (int i = 0; i < c->count(); ++i)
        texts << c->itemText(i);
    return texts;
}

} // namespace

void TestOmnix::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestOmnix::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Form ---------------------------------------------------------------------------

void TestOmnix::formControls()
{
    auto page = offline(0, 0x110);
    // Controls the codecs and slots address by name.
    const QStringList labels = {
        "label_5", "label_EvtMode", "label_Pull", "label_TiggMode", "label_State", "label_2", "label",
        "DeadTime_label", "warning_hi_z", "SensorSelection_label", "label_6", "label_powerOnTime",
        "bounceTimeLabel", "deadTimeLabel", "txt_offset_temp0", "txt_coef_temp0", "txt_offset_temp1",
        "txt_coef_temp1", "txt_offset_analog0", "txt_coef_analog0", "txt_offset_analog1",
        "txt_coef_analog1", "label_Temperature0", "label_Humidity0", "label_Temperature1",
        "label_Humidity1", "label_Analog0", "label_Analog1"};
    for (const QString &name : labels)
        QVERIFY2(page->findChild<QLabel *>(name), qPrintable(name));
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(child<QLabel>(page.get(), QString("label_Input%1").arg(n))->text(),
                 QString("Input %1").arg(n));
        QCOMPARE(child<QLabel>(page.get(), QString("input%1_State").arg(n))->text(), QString("-"));
        auto *counter = child<QLabel>(page.get(), QString("counter%1_State").arg(n));
        QCOMPARE(counter->text(), QString("-"));
        QVERIFY(counter->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(counter->alignment() & Qt::AlignHCenter);
        QVERIFY(page->findChild<QLineEdit *>(QString("counter%1_SetValue").arg(n)));
    }
    for (const char *name : {"label_Temperature0_value", "label_Humidity0_value",
                             "label_Temperature1_value", "label_Humidity1_value",
                             "label_Analog0_value", "label_Analog1_value"})
        QCOMPARE(child<QLabel>(page.get(), name)->text(), QString("-"));
    for (const char *name : {"wThresholdTemp0", "wThresholdHum0", "wThresholdTemp1", "wThresholdHum1",
                             "wThresholdAnalog0", "wThresholdAnalog1"})
        QVERIFY2(page->findChild<WdgThresholdCfg *>(name), name);
    for (const char *name : {"groupBox", "verticalGroupBox", "threshold_groupBox",
                             "temperatureCalibration_groupBox", "analogCalibration_groupBox",
                             "powerControl_groupBox", "vibration_groupBox", "realTime_groupBox"})
        QVERIFY2(page->findChild<QGroupBox *>(name), name);
    QVERIFY(child<QGroupBox>(page.get(), "vibration_groupBox")->isCheckable());
    QCOMPARE(child<QPushButton>(page.get(), "pushButton_resetCounter")->text(),
             QString("Set all counters"));
    QVERIFY(child<QScrollArea>(page.get(), "scrollArea")->widgetResizable());
    auto *tools = child<QToolBox>(page.get(), "toolBox");
    QCOMPARE(tools->count(), 3);
    QCOMPARE(tools->currentIndex(), 0);
    QCOMPARE(tools->itemText(0), QString("General settings"));
    QCOMPARE(tools->itemText(1), QString("Radio settings"));
    QCOMPARE(tools->itemText(2), QString("Time settings"));
    auto *warning = child<QLabel>(page.get(), "warning_hi_z");
    QVERIFY(warning->font().bold());
    QVERIFY(warning->wordWrap());
    QVERIFY(warning->isHidden());
}

void TestOmnix::formItems_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("expected");

    const QStringList analogModes = {"Disable", "Analog 4-20 mA", "Analog 0-10 V", "Analog 0-100 %",
                                     "Counter 1", "Counter 2", "Counter 3", "Counter 4", "Edge",
                                     "Wirecut"};
    const QStringList digitalModes = {"Disable", "Counter 1", "Counter 2", "Counter 3", "Counter 4",
                                      "Edge", "Wirecut"};
    QTest::newRow("input 1") << "input1_EvtMode" << analogModes;
    QTest::newRow("input 2") << "input2_EvtMode" << analogModes;
    QTest::newRow("input 3") << "input3_EvtMode" << digitalModes;
    QTest::newRow("input 4") << "input4_EvtMode" << digitalModes;
    for (int n = 1; n <= 4; ++n) {
        QTest::addRow("pull %d", n) << QString("input%1_Pull").arg(n)
                                    << QStringList{"Up", "Down", "Hi-Z"};
        QTest::addRow("trigger %d", n) << QString("input%1_TriggMode").arg(n)
                                       << QStringList{"Rising/falling", "Rising", "Falling"};
    }
}

void TestOmnix::formItems()
{
    QFETCH(QString, combo);
    QFETCH(QStringList, expected);

    // A generic second-generation page keeps the form's items.
    auto page = offline(0, 0x110);
    QCOMPARE(items(page.get(), combo), expected);
    if (combo.contains("TriggMode")) {
        auto *c = child<QComboBox>(page.get(), combo);
        for (int i = 0; i < c->count(); ++i)
            QVERIFY2(!c->itemIcon(i).isNull(), qPrintable(c->itemText(i)));
    }
}

void TestOmnix::formRanges_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");

    QTest::newRow("bounce") << "spinBox_Bounce" << 5.0 << 255.0 << 1.0 << 0;
    QTest::newRow("input dead time") << "DeadTime_spinBox" << 0.0 << 99.0 << 1.0 << 0;
    QTest::newRow("check period") << "spinBox_check_period" << 10.0 << 1800.0 << 10.0 << 0;
    QTest::newRow("power on time") << "spinBox_powerOnTime" << 0.0 << 60000.0 << 1.0 << 0;
    QTest::newRow("vibration bounce") << "bounceTimeSpinBox" << 1.0 << 10000.0 << 1.0 << 0;
    QTest::newRow("vibration dead time") << "deadTimeSpinBox" << 1.0 << 10080.0 << 1.0 << 0;
    for (const char *sensor : {"temp0", "temp1", "analog0", "analog1"}) {
        QTest::addRow("%s offset", sensor) << QString("doubleSpinBox_%1Offset").arg(sensor) << -100.0
                                           << 100.0 << 0.01 << 2;
        QTest::addRow("%s coefficient", sensor) << QString("doubleSpinBox_%1Coef").arg(sensor) << 0.0
                                                << 10.0 << 0.001 << 3;
    }
}

void TestOmnix::formRanges()
{
    QFETCH(QString, spin);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(int, decimals);

    auto page = offline(0, 0x110);
    if (auto *d = page->findChild<QDoubleSpinBox *>(spin)) {
        QCOMPARE(d->minimum(), min);
        QCOMPARE(d->maximum(), max);
        QCOMPARE(d->singleStep(), step);
        QCOMPARE(d->decimals(), decimals);
        return;
    }
    auto *s = child<QSpinBox>(page.get(), spin);
    QCOMPARE(double(s->minimum()), min);
    QCOMPARE(double(s->maximum()), max);
    QCOMPARE(double(s->singleStep()), step);
}

QTEST_MAIN(TestOmnix)
#include "tst_omnix.moc"
