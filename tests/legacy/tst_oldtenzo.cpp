#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBox>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldTenzoScale.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The pages of the analog transmitters (TENZO on products 0x222 and 0x235,
// TENZO_r20 on 0x293) against an old-generation device on the fake HID bus.
class TestOldTenzo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void decodeScaling_data();
    void decodeScaling();
    void decodeFlagsAndInputs();
    void measurement_data();
    void measurement();
    void writeBytes_data();
    void writeBytes();
    void readThenWriteChangesNothing_data();
    void readThenWriteChangesNothing();
    void boxesLeftUntouchedChangeNothing_data() { readThenWriteChangesNothing_data(); }
    void boxesLeftUntouchedChangeNothing();
    void refusals_data();
    void refusals();
    void periodChangeEndsHeldSendTime_data();
    void periodChangeEndsHeldSendTime();
    void edgeButtonCycles();
    void unitIsPlainText();
    void unitTakesOnlyLatin1();
    void silentDevice();
    void r20SignalTypeRescalesFromTheRead();
    void r20WritesItsFixedBytes();
    void resolutionKeepsItsSign_data();
    void resolutionKeepsItsSign();
    void writeButtonIcon();

    void thresholdEditedBackAfterWrite_data();
    void thresholdEditedBackAfterWrite();
    void scaledBoxWritesWhatItShows_data();
    void scaledBoxWritesWhatItShows();
    void typedOffsetSnapsWhenDone();
    void editedBackAsAFreshRead_data();
    void editedBackAsAFreshRead();
    void calibrationEditedBackKeepsCodes_data();
    void calibrationEditedBackKeepsCodes();
    void unitEditedBackAfterWrite_data();
    void unitEditedBackAfterWrite();
    void readAfterAnotherDevice_data();
    void readAfterAnotherDevice();
    void editedAndBackMovesNothing_data();
    void editedAndBackMovesNothing();
    void typedValueInFrench();
    void failedWriteAndTypedYKeepValues_data();
    void failedWriteAndTypedYKeepValues();
    void r20SignalTypeAndBack_data();
    void r20SignalTypeAndBack();
    void typedThenLeftByTab();
    void tabStyleAtEveryRead();

private:
    // An image whose calibration is y1..y2 (tenths) and whose other fields are usable.
    static QByteArray image(int y1x10, int y2x10);
    void attach(quint16 product, const QByteArray &configuration);
    // One measurement tick (which makes the write button usable), then a click on
    // it; the request sent, empty when nothing went out.
    QByteArray write();
    // The device unplugged and one holding `configuration` plugged in and read.
    void replug(const QByteArray &configuration);
    QString suffix() const { return product == 0x0293 ? QStringLiteral("_TENZO_r20") : QStringLiteral("_TENZO"); }
    template<class T>
    T *w(const char *stem) const
    {
        const QByteArray name = QByteArray(stem) + suffix().toLatin1();
        return formWidget<T>(window, name.constData());
    }

    OldWindowRows rows{{"readThenWriteChangesNothing", "boxesLeftUntouchedChangeNothing", "scaledBoxWritesWhatItShows",
                        "readAfterAnotherDevice", "editedAndBackMovesNothing"}};
    MainWindowOld *&window = rows.window;
    OldGenHidDevice *device = nullptr;
    quint16 product = 0;
};

static void put16(QByteArray &image, int at, int value)
{
    image[at] = char(value & 0xFF);
    image[at + 1] = char((value >> 8) & 0xFF);
}

static int get16(const QByteArray &image, int at)
{
    return quint8(image.at(at)) | (quint8(image.at(at + 1)) << 8);
}

QByteArray TestOldTenzo::image(int y1x10, int y2x10)
{
    QByteArray out(41, '\0');
    out[10] = char(0x02);   // 1 hour, on threshold, no send time
    out[11] = char(0x00);
    out[22] = char(10);     // statement 01 h 10
    out[23] = char(1);
    put16(out, 26, y1x10);
    put16(out, 28, y2x10);
    out[30] = 'm';
    out[31] = 'A';
    return out;
}

void TestOldTenzo::init()
{
    FakeHidBus::resetCounters();
    rows.start();
}

void TestOldTenzo::cleanup()
{
    delete device;
    device = nullptr;
    rows.end();
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestOldTenzo::attach(quint16 productId, const QByteArray &configuration)
{
    product = productId;
    device = new OldGenHidDevice(productId, 5);
    device->setConfiguration(configuration);
    window->Connexion();
    QVERIFY(window->isConnected());
    window->pageCycle()->setClock([] { return QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)); });
}

QByteArray TestOldTenzo::write()
{
    window->pageCycle()->measure();
    const int before = device->requests().size();
    w<QPushButton>("pushButton_Configurer")->click();
    if (device->requests().size() == before)
        return QByteArray();
    return device->lastRequest();
}

void TestOldTenzo::replug(const QByteArray &configuration)
{
    delete device;
    device = nullptr;
    window->Connexion();
    attach(product, configuration);
}

void TestOldTenzo::decodeScaling_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("y1x10");
    QTest::addColumn<int>("y2x10");
    QTest::addColumn<int>("lowRaw");
    QTest::addColumn<int>("highRaw");
    QTest::addColumn<int>("offsetRaw");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("offsetLimit");
    QTest::addColumn<QString>("x1");
    QTest::addColumn<QString>("resolution");
    QTest::newRow("current 0..100") << 0x222 << 0 << 1000 << 23920 << 59728 << 0 << 25.0 << 100.0 << 0.0 << 68.631
                                    << "pour I = 4mA" << "0.0021";
    QTest::newRow("voltage 0..10") << 0x235 << 0 << 100 << 32120 << 64240 << 6424 << 5.0 << 10.0 << 1.0 << 5.101
                                   << "pour U = 0V" << "0.0002";
    QTest::newRow("current -20..80") << 0x222 << -200 << 800 << 11984 << 35856 << -23872 << -20.0 << 30.0 << -50.0
                                     << 68.631 << "pour I = 4mA" << "0.0021";
    QTest::newRow("r20 voltage 0..10") << 0x293 << 0 << 100 << 32120 << 64240 << 6424 << 5.0 << 10.0 << 1.0 << 5.101
                                       << "pour U = 0V" << "0,000";
}

void TestOldTenzo::decodeScaling()
{
    QFETCH(int, productId);
    QFETCH(int, y1x10);
    QFETCH(int, y2x10);
    QFETCH(int, lowRaw);
    QFETCH(int, highRaw);
    QFETCH(int, offsetRaw);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, offset);
    QFETCH(double, offsetLimit);
    QFETCH(QString, x1);
    QFETCH(QString, resolution);
    QByteArray config = image(y1x10, y2x10);
    put16(config, 12, lowRaw);
    put16(config, 14, highRaw);
    put16(config, 24, offsetRaw);
    attach(quint16(productId), config);

    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(),
             formWidget(window, productId == 0x293 ? "page_ORQ_TENZO_r20" : "page_ORQ_TENZO"));
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Y1")->value(), y1x10 / 10.0);
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Y2")->value(), y2x10 / 10.0);
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Seuil_bas")->value(), low);
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Seuil_haut")->value(), high);
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Offset")->value(), offset);
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Offset")->maximum(), offsetLimit);
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Offset")->minimum(), -offsetLimit);
    QCOMPARE(w<QLabel>("label_X1")->text(), x1);
    QCOMPARE(w<QLabel>("label_Calc_Resolution")->text(), resolution);
    QCOMPARE(w<QLineEdit>("lineEdit_Unite")->text(), QStringLiteral("mA"));
    QCOMPARE(w<QLabel>("label_Value_haut")->text(), QStringLiteral("mA"));
}

void TestOldTenzo::decodeFlagsAndInputs()
{
    QByteArray config = image(0, 1000);
    config[10] = char(0x9B); // 2 hours, periodic, send time 1, every 5 days
    config[17] = char(0x20); // send time 1 at 20 h (BCD)
    config[11] = char(0xD9); // input 1 on, falling; input 2 on, both edges
    config[22] = 0;
    config[23] = 0;
    attach(0x222, config);

    QCOMPARE(w<QComboBox>("comboBox_Periode_mesure")->currentIndex(), 4);
    QCOMPARE(w<QSlider>("horizontalSlider_Type_releve")->value(), 1);
    QCOMPARE(w<QStackedWidget>("stackedWidget_Type_releve")->currentWidget(), w<QWidget>("page_periodique"));
    QVERIFY(w<QCheckBox>("checkBox_envoi_T1")->isChecked());
    QCOMPARE(w<QComboBox>("comboBox_heures_T1")->currentIndex(), 11);
    QCOMPARE(w<QComboBox>("comboBox_heures_T1")->currentText(), QStringLiteral("20"));
    QVERIFY(w<QComboBox>("comboBox_heures_T1")->isEnabled());
    QVERIFY(!w<QComboBox>("comboBox_heures_T2")->isEnabled());
    QVERIFY(w<QRadioButton>("radioButton_Tous_les_5_jours")->isChecked());
    QVERIFY(!w<QRadioButton>("radioButton_Tous_les_jours")->isChecked());
    QVERIFY(formWidget<QGroupBox>(window, "groupBox_Entree1_TENZO")->isChecked());
    QVERIFY(formWidget<QGroupBox>(window, "groupBox_Entree2_TENZO")->isChecked());
    // Statement 00 h: its first minute item reads "--".
    QCOMPARE(w<QComboBox>("comboBox_heures_releve")->currentText(), QStringLiteral("00"));
    QCOMPARE(w<QComboBox>("comboBox_minutes_releve")->currentText(), QStringLiteral("--"));
}

void TestOldTenzo::measurement_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("y2x10");
    QTest::newRow("4 mA") << 0x222 << 11984 << 0.0 << 5 << 1000;
    QTest::newRow("20 mA") << 0x222 << 59728 << 100.0 << 5 << 1000;
    QTest::newRow("below 4 mA") << 0x222 << 0 << -25.1005 << 6 << 1000;
    QTest::newRow("5 V") << 0x235 << 32120 << 50.0 << 5 << 1000;
    // The calibration held, not the one the Y2 box can show.
    QTest::newRow("5 V, Y2 beyond the box") << 0x235 << 32120 << 1000.0 << 5 << 20000;
    QTest::newRow("r20 5 V, Y2 beyond the box") << 0x293 << 32120 << -1000.0 << 6 << -20000;
}

void TestOldTenzo::measurement()
{
    QFETCH(int, productId);
    QFETCH(int, raw);
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(int, y2x10);
    attach(quint16(productId), image(0, y2x10));
    QByteArray answer(41, '\0');
    put16(answer, 2, raw);
    device->setMeasurement(answer);
    QLCDNumber *lcd = w<QLCDNumber>("lcdNumber_Value");
    // The display sits on a tab that need not be current: its own visibility counts.
    QVERIFY(lcd->isHidden());

    window->pageCycle()->measure();

    QVERIFY(!lcd->isHidden());
    QVERIFY(!w<QLabel>("label_Unite_4")->isHidden());
    QCOMPARE(lcd->digitCount(), digits);
    QVERIFY(qAbs(lcd->value() - value) < 0.01);
}

void TestOldTenzo::writeBytes_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("y2");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("lowRaw");
    QTest::addColumn<int>("offsetRaw");
    QTest::newRow("current, 25.0 of 0..100") << 0x222 << 0.0 << 100.0 << 25.0 << 0.0 << 23920 << 0;
    QTest::newRow("voltage, 5.0 of 0..10, offset 1") << 0x235 << 0.0 << 10.0 << 5.0 << 1.0 << 32120 << 6424;
    QTest::newRow("r20 voltage") << 0x293 << 0.0 << 10.0 << 5.0 << 1.0 << 32120 << 6424;
    QTest::newRow("full span") << 0x222 << -1000.0 << 1000.0 << 0.0 << 0.0 << 35856 << 0;
}

void TestOldTenzo::writeBytes()
{
    QFETCH(int, productId);
    QFETCH(double, y1);
    QFETCH(double, y2);
    QFETCH(double, low);
    QFETCH(double, offset);
    QFETCH(int, lowRaw);
    QFETCH(int, offsetRaw);
    attach(quint16(productId), image(500, 600));
    w<QDoubleSpinBox>("doubleSpinBox_Y2")->setValue(y2);
    w<QDoubleSpinBox>("doubleSpinBox_Y1")->setValue(y1);
    w<QDoubleSpinBox>("doubleSpinBox_Seuil_haut")->setValue(y2);
    w<QDoubleSpinBox>("doubleSpinBox_Seuil_bas")->setValue(low);
    w<QDoubleSpinBox>("doubleSpinBox_Offset")->setValue(offset);
    w<QLineEdit>("lineEdit_Unite")->setText(QStringLiteral("mA"));

    const QByteArray sent = write();
    QCOMPARE(sent.size(), 41);
    QCOMPARE(sent.mid(1, 9), QByteArray("\x01\x23\x00\x31\x12\x23\x06\x58\x59", 9));
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
    QCOMPARE(get16(sent, 12), lowRaw);
    QCOMPARE(get16(sent, 24), offsetRaw);
    QCOMPARE(qint16(get16(sent, 26)), qint16(qRound(y1 * 10)));
    QCOMPARE(qint16(get16(sent, 28)), qint16(qRound(y2 * 10)));
    QCOMPARE(sent.mid(30, 3), QByteArray("mA\0", 3));
    QCOMPARE(sent.mid(35), QByteArray(6, '\0'));
}

void TestOldTenzo::readThenWriteChangesNothing_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("configuration");
    QByteArray odd = image(-12345, 20000); // beyond the boxes' -1000..1000
    put16(odd, 12, 30001);                 // not on the boxes' 0.1 grid
    put16(odd, 14, 30777);
    put16(odd, 24, -3);
    odd[22] = char(25);                    // no such statement minute item
    odd[30] = 'm';
    odd[31] = '3';                         // the unit mask takes letters only
    odd[10] = char(0xF9);                  // 30 min, periodic, 3 send times, every 5 days
    odd[16] = char(0x30);
    odd[17] = char(0x07);
    odd[18] = char(0x00);
    odd[19] = char(0x23);
    odd[20] = char(0x30);
    odd[21] = char(0x00);
    odd[11] = char(0x59);
    QByteArray plain = image(0, 1000);
    put16(plain, 12, 23920);
    put16(plain, 14, 47744);
    QByteArray r20 = odd;
    r20[10] = char(0x7D);                  // current signal, no 5-day bit on this model
    r20[11] = char(0xDD);
    QTest::newRow("TENZO plain") << 0x222 << plain;
    QTest::newRow("TENZO values the boxes cannot show") << 0x222 << odd;
    QTest::newRow("TENZO_r20 values the boxes cannot show") << 0x293 << r20;
    QByteArray falling = image(8840, -28702); // limits crossed: the thresholds show clamped
    put16(falling, 12, 28829);
    put16(falling, 14, 23363);
    put16(falling, 24, 7);
    QTest::newRow("TENZO 0-10 V, falling scale") << 0x235 << falling;
    QByteArray crossed = image(-32768, 32767); // 0.1 a code: more than the boxes' grid
    put16(crossed, 12, 40000);                // low above high: the box shows it clamped
    put16(crossed, 14, 30000);
    QTest::newRow("TENZO 0-10 V, thresholds crossed on a coarse scale") << 0x235 << crossed;
    QTest::newRow("TENZO 4-20 mA, falling scale") << 0x222 << falling;
    QByteArray latin = image(0, 1000); // a unit the mask cannot show
    memcpy(latin.data() + 30, "\xb5" "A\0", 3);
    QTest::newRow("TENZO, unit in Latin-1") << 0x222 << latin;
    latin[11] = char(0xDD);
    QTest::newRow("TENZO_r20, unit in Latin-1") << 0x293 << latin;
    memcpy(latin.data() + 30, "\xe9\xb0" "C\xff\x80", 5);
    QTest::newRow("TENZO_r20, unit with no end, high bytes") << 0x293 << latin;
    QByteArray r20Falling = falling;
    r20Falling[11] = char(0xDD);
    QTest::newRow("TENZO_r20, falling scale") << 0x293 << r20Falling;
    // Bytes after the unit's zero byte go back too.
    QByteArray tail = image(0, 1000);
    memcpy(tail.data() + 30, "b\0ar\0", 5);
    QTest::newRow("TENZO 0-10 V, bytes after the unit's end") << 0x235 << tail;
    tail[11] = char(0xDD);
    QTest::newRow("TENZO_r20, bytes after the unit's end") << 0x293 << tail;
    // A send time not in use keeps the bytes the device holds for it.
    QByteArray unused = image(0, 1000);
    unused[10] = char(0x12); // 1 h, send time 1 only
    unused[16] = char(0x00);
    unused[17] = char(0x12);
    unused[18] = char(0x30);
    unused[19] = char(0x08);
    unused[20] = char(0x00);
    unused[21] = char(0x23);
    QTest::newRow("TENZO, send times 2 and 3 unused") << 0x222 << unused;
    unused[11] = char(0xDD);
    QTest::newRow("TENZO_r20, send times 2 and 3 unused") << 0x293 << unused;
    // Send times off their period's grid: kept, not moved to a neighbour.
    const struct
    {
        const char *label;
        int period; // bits 0-1 of the flags: 0 15 min, 1 30 min, 2 1 h, 3 2 h
        int hour;   // BCD
        int minute;
    } offGrid[] = {
        {"2 h period, 03:00", 3, 0x03, 0x00},
        {"15 min period, 08:20", 0, 0x08, 0x20},
        {"1 h period, 08:30", 2, 0x08, 0x30},
        {"30 min period, 05:45", 1, 0x05, 0x45},
    };
    for (const auto &t : offGrid) {
        QByteArray times = image(0, 1000);
        times[10] = char(0x30 | t.period);
        times[11] = char(0xDD);
        times[16] = char(0x00); // send time 1 on the grid
        times[17] = char(0x12);
        times[18] = char(t.minute);
        times[19] = char(t.hour);
        QTest::newRow(QByteArray("TENZO_r20, send time ") + t.label) << 0x293 << times;
    }
}

void TestOldTenzo::readThenWriteChangesNothing()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, configuration);
    attach(quint16(productId), configuration);
    const QByteArray sent = write();
    QCOMPARE(sent.size(), 41);
    QCOMPARE(sent.mid(10).toHex(' '), configuration.mid(10).toHex(' '));
    // The page now holds what it sent: a second write sends it again.
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
    QCOMPARE(write().mid(10).toHex(' '), configuration.mid(10).toHex(' '));
}

// Return in a box, or leaving it, with nothing typed is no edit.
void TestOldTenzo::boxesLeftUntouchedChangeNothing()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, configuration);
    attach(quint16(productId), configuration);
    for (const char *box : {"doubleSpinBox_Y1", "doubleSpinBox_Y2", "doubleSpinBox_Seuil_bas",
                            "doubleSpinBox_Seuil_haut", "doubleSpinBox_Offset"})
        QTest::keyClick(w<QDoubleSpinBox>(box), Qt::Key_Return);
    const QByteArray sent = write();
    QCOMPARE(sent.size(), 41);
    QCOMPARE(sent.mid(10).toHex(' '), configuration.mid(10).toHex(' '));
}

void TestOldTenzo::refusals_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("edit");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");
    const QString period = QStringLiteral("\tChamp période d'échantillonnage non configuré.\n");
    const QString hour2 = QStringLiteral("\tChamp heure     de l'heure n°2 non configuré.\n");
    const QString statementMinutes = QStringLiteral("\tChamp minutes de relevé non configuré.\n");
    QTest::newRow("Y1 equal to Y2") << 0x222 << 0 << QStringList{"\tValeur minimum et valeur maximum identiques.\n"}
                                    << QStringList{};
    QTest::newRow("no period") << 0x222 << 1 << QStringList{period} << QStringList{};
    // The second generation's warning names no field.
    QTest::newRow("r20 no period, never 2 hours") << 0x293 << 1 << QStringList{} << QStringList{period};
    // Send time 2 without hour and statement 00 h --: the lines of the reporting
    // type shown, the other type refusing with no line of its own.
    QTest::newRow("on threshold") << 0x222 << 2 << QStringList{hour2} << QStringList{statementMinutes};
    QTest::newRow("periodic") << 0x222 << 3 << QStringList{statementMinutes} << QStringList{hour2};
    QTest::newRow("periodic, only a send time unset") << 0x222 << 4 << QStringList{} << QStringList{hour2};
    QTest::newRow("r20 names no field") << 0x293 << 2 << QStringList{} << QStringList{hour2, statementMinutes};
}

void TestOldTenzo::refusals()
{
    QFETCH(int, productId);
    QFETCH(int, edit);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    attach(quint16(productId), image(0, 1000));
    switch (edit) {
    case 0:
        w<QDoubleSpinBox>("doubleSpinBox_Y1")->setValue(100.0);
        break;
    case 1:
        w<QComboBox>("comboBox_Periode_mesure")->setCurrentIndex(0);
        break;
    default:
        w<QComboBox>("comboBox_Periode_mesure")->setCurrentIndex(3);
        w<QCheckBox>("checkBox_envoi_T2")->click();
        if (edit != 4) {
            w<QComboBox>("comboBox_heures_releve")->setCurrentIndex(1);
            w<QComboBox>("comboBox_minutes_releve")->setCurrentIndex(1);
        }
        if (edit >= 3)
            formWidget<QSlider>(window, "horizontalSlider_Type_releve_TENZO")->setValue(1);
        break;
    }
    ModalHelper modal;
    window->pageCycle()->measure();
    const int before = device->requests().size();
    w<QPushButton>("pushButton_Configurer")->click();
    QCOMPARE(device->requests().size(), before);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Configuration invalide"));
    const QString text = modal.last().text;
    QVERIFY2(text.startsWith(QStringLiteral("CONFIGURATION INVALIDE.\n\n")), qPrintable(text));
    for (const QString &line : lines)
        QVERIFY2(text.contains(line), qPrintable(text));
    for (const QString &line : absent)
        QVERIFY2(!text.contains(line), qPrintable(text));
    // No line at all: the header, then at once the closing.
    if (lines.isEmpty())
        QVERIFY2(text.contains(QStringLiteral(":\n\n\nPour continuer")), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("\"Configurer\"\n")));
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QString());
}

// A send time read at HH:00 on an hourly period, then the period changed: its
// minute shows "--" and must not go out as the 00 the read left.
void TestOldTenzo::periodChangeEndsHeldSendTime_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("periodBits"); // 2: 1 h, 3: 2 h
    QTest::addColumn<int>("newPeriod");  // combo index: 1 15 min, 2 30 min
    QTest::newRow("TENZO 1 h to 15 min") << 0x222 << 2 << 1;
    QTest::newRow("TENZO 2 h to 30 min") << 0x222 << 3 << 2;
    QTest::newRow("TENZO_r20 1 h to 30 min") << 0x293 << 2 << 2;
}

void TestOldTenzo::periodChangeEndsHeldSendTime()
{
    QFETCH(int, productId);
    QFETCH(int, periodBits);
    QFETCH(int, newPeriod);
    QByteArray config = image(0, 1000);
    config[10] = char(0x10 | periodBits); // send time 1 in use
    if (productId == 0x293)
        config[11] = char(0xDD);
    config[16] = char(0x00);
    config[17] = char(0x12);
    attach(quint16(productId), config);
    w<QComboBox>("comboBox_Periode_mesure")->setCurrentIndex(newPeriod);
    w<QComboBox>("comboBox_heures_T1")->setCurrentIndex(9);
    QCOMPARE(w<QComboBox>("comboBox_minutes_T1")->currentText(), QStringLiteral("--"));
    ModalHelper modal;
    window->pageCycle()->measure();
    const int before = device->requests().size();
    w<QPushButton>("pushButton_Configurer")->click();
    QCOMPARE(device->requests().size(), before);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QString());
}

void TestOldTenzo::edgeButtonCycles()
{
    QByteArray config = image(0, 1000);
    config[11] = char(0x11); // both inputs on, no edge yet
    attach(0x222, config);
    QPushButton *button = formWidget<QPushButton>(window, "pushButton_Front_entree_numerique1_TENZO");
    QVERIFY(button->icon().isNull());
    QList<int> bytes;
    for (int click = 0; click < 4; ++click) {
        button->click();
        QVERIFY(!button->icon().isNull());
        const QByteArray sent = write();
        bytes << ((quint8(sent.at(11)) >> 2) & 3);
    }
    QCOMPARE(bytes, (QList<int>{1, 2, 3, 1}));
}

// The unit is kept in Latin-1 bytes: a character they cannot carry is not
// taken; one they can is.
void TestOldTenzo::unitTakesOnlyLatin1()
{
    attach(0x293, image(0, 1000));
    auto *unit = w<QLineEdit>("lineEdit_Unite");
    // Typed as a keyboard that has the characters sends them.
    const auto type = [unit](const QString &text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(unit, &press);
        }
    };
    unit->selectAll();
    type(QStringLiteral("k\u03a9"));
    QCOMPARE(unit->text(), QStringLiteral("k"));
    type(QStringLiteral("\u00b0C"));
    QCOMPARE(unit->text(), QStringLiteral("k\u00b0C"));
    const QByteArray sent = write();
    QCOMPARE(sent.mid(30, 5).toHex(' '), QByteArray("6b b0 43 00 00"));
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
}

void TestOldTenzo::unitIsPlainText()
{
    QByteArray config = image(0, 1000);
    memcpy(config.data() + 30, "<b>x", 4);
    config[34] = 'y'; // no terminating zero: the field ends the text
    attach(0x293, config);
    QLabel *unit = formWidget<QLabel>(window, "label_Unite_1_TENZO_r20");
    QCOMPARE(unit->text(), QStringLiteral("<b>x"));
    QCOMPARE(unit->textFormat(), Qt::PlainText);
}

void TestOldTenzo::silentDevice()
{
    product = 0x222;
    device = new OldGenHidDevice(0x222, 5);
    device->setConfiguration(image(0, 1000));
    device->setSilent(true);
    window->Connexion();
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    // The set-up's values, not stale bytes.
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Seuil_haut")->value(), 24.5);
    QCOMPARE(w<QComboBox>("comboBox_Periode_mesure")->currentIndex(), 0);
    w<QComboBox>("comboBox_Periode_mesure")->setCurrentIndex(3);
    w<QComboBox>("comboBox_heures_releve")->setCurrentIndex(2);
    w<QComboBox>("comboBox_minutes_releve")->setCurrentIndex(2);
    window->pageCycle()->setClock([] { return QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)); });
    // Not read: nothing is written, and a box says why.
    ModalHelper boxes;
    QVERIFY(write().isEmpty());
    QCOMPARE(boxes.count(), 1);
    QVERIFY(w<QLabel>("label_Resultat_configurer")->text() != QLatin1String("OK"));
}

void TestOldTenzo::r20SignalTypeRescalesFromTheRead()
{
    QByteArray config = image(0, 1000);
    put16(config, 12, 32120);
    put16(config, 14, 64240);
    attach(0x293, config); // voltage
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Seuil_bas")->value(), 50.0);
    // A measurement answer now fills the receive image.
    QByteArray answer(41, char(0x77));
    device->setMeasurement(answer);
    window->pageCycle()->measure();

    QComboBox *signal = w<QComboBox>("comboBox_Analog");
    QTest::keyClick(signal, Qt::Key_Down); // "Current", as the user picks it
    QCOMPARE(signal->currentIndex(), 1);
    QCOMPARE(w<QLabel>("label_X1")->text(), QStringLiteral("pour I = 4mA"));
    // 32120 on the current scale: (32120 - 11984) x 100 / 47744.
    QVERIFY(qAbs(w<QDoubleSpinBox>("doubleSpinBox_Seuil_bas")->value() - 42.2) < 0.05);
    const QByteArray sent = write();
    QCOMPARE(get16(sent, 12), 32120);
    QVERIFY(quint8(sent.at(10)) & 0x04);
}

void TestOldTenzo::r20WritesItsFixedBytes()
{
    QByteArray config = image(0, 1000);
    config[11] = 0x00;
    attach(0x293, config);
    formWidget<QToolBox>(window, "toolBox_Type_releve_TENZO_r20")->setCurrentIndex(1);
    const QByteArray sent = write();
    QCOMPARE(int(quint8(sent.at(11))), 0xDD);
    QCOMPARE(int(quint8(sent.at(10))), 0x0A); // 1 hour, periodic, voltage
}

void TestOldTenzo::resolutionKeepsItsSign_data()
{
    QTest::addColumn<int>("y1x10");
    QTest::addColumn<int>("y2x10");
    QTest::addColumn<QString>("resolution");
    QTest::newRow("rising 0..100") << 0 << 1000 << "0.0021";
    QTest::newRow("falling 100..0") << 1000 << 0 << "-0.0021";
    QTest::newRow("falling 80..-20") << 800 << -200 << "-0.0021";
    // The calibration held, not the one the Y boxes can show.
    QTest::newRow("rising 0..2000") << 0 << 20000 << "0.0419";
    QTest::newRow("falling 2000..-2000") << 20000 << -20000 << "-0.0838";
}

// (Y2 - Y1) / span: a scale that falls has a negative resolution.
void TestOldTenzo::resolutionKeepsItsSign()
{
    QFETCH(int, y1x10);
    QFETCH(int, y2x10);
    QFETCH(QString, resolution);
    attach(0x222, image(y1x10, y2x10));
    QCOMPARE(w<QLabel>("label_Calc_Resolution")->text(), resolution);
}

void TestOldTenzo::writeButtonIcon()
{
    product = 0x222;
    const QIcon icon = w<QPushButton>("pushButton_Configurer")->icon();
    QVERIFY(!icon.isNull());
    auto picture = [](const QIcon &i) { return i.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); };
    QCOMPARE(picture(icon), picture(QIcon(QStringLiteral(":/MainWindow/img/Commun/usb_h10px.png"))));
}

// A threshold shown rounded goes back as read until edited; once an edit was
// written the device holds it, and the box edited back writes what it shows,
// as a page that read the first write does.
void TestOldTenzo::thresholdEditedBackAfterWrite_data()
{
    QTest::addColumn<int>("productId");
    QTest::newRow("TENZO") << 0x222;
    QTest::newRow("TENZO_r20") << 0x293;
}

void TestOldTenzo::thresholdEditedBackAfterWrite()
{
    QFETCH(int, productId);
    QByteArray configuration(41, '\0');
    const std::pair<int, int> bytes[] = {{10, 0x71}, {11, 0x5D}, {13, 0x10}, {15, 0x30}, {17, 0x08}, {18, 0x30},
                                         {19, 0x12}, {20, 0x10}, {21, 0x18}, {22, 30}, {23, 2}, {24, 5}, {28, 0xE8},
                                         {29, 0x03}, {30, 'b'}, {31, 'a'}, {32, 'r'}};
    for (const auto &b : bytes)
        configuration[b.first] = char(b.second);
    attach(quint16(productId), configuration);
    auto *high = w<QDoubleSpinBox>("doubleSpinBox_Seuil_haut");
    const double shown = high->value();
    QTest::keyClick(high, Qt::Key_Down);
    QVERIFY(high->value() != shown);
    const QByteArray first = write();
    QVERIFY(!first.isEmpty());
    QTest::keyClick(high, Qt::Key_Up);
    QCOMPARE(high->value(), shown);
    const QByteArray second = write();
    QByteArray written = first;
    written[1] = 0;
    delete device;
    device = nullptr;
    window->Connexion();
    attach(quint16(productId), written);
    QTest::keyClick(high, Qt::Key_Up);
    QCOMPARE(high->value(), shown);
    QCOMPARE(second.mid(14, 2).toHex(' '), write().mid(14, 2).toHex(' '));
}

// An edited threshold or offset goes out as a code a read of the bytes written
// shows as the box did: the box's grid may be finer than the code's, and a
// calibration the Y boxes cannot show still scales what is written.
void TestOldTenzo::scaledBoxWritesWhatItShows_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QByteArray coarse = image(0, 1000); // 0.0021 (current) or 0.0016 (voltage) a code
    put16(coarse, 12, 0x1000);
    put16(coarse, 14, 0x3000);
    put16(coarse, 24, 5);
    QByteArray wide = image(-26004, 16709); // beyond the Y boxes' -1000..1000
    put16(wide, 12, 56861);
    put16(wide, 14, 61743);
    put16(wide, 24, 7000);
    QByteArray r20 = coarse;
    r20[10] = char(0x06); // current signal
    for (int productId : {0x222, 0x235}) {
        const QString variant = productId == 0x222 ? QStringLiteral("4-20 mA") : QStringLiteral("0-10 V");
        QTest::addRow("%s, offset up on a coarse code", qPrintable(variant))
            << productId << coarse << "doubleSpinBox_Offset" << int(Qt::Key_Up) << 2;
        QTest::addRow("%s, offset down on a coarse code", qPrintable(variant))
            << productId << coarse << "doubleSpinBox_Offset" << int(Qt::Key_Down) << 3;
        QTest::addRow("%s, offset on a calibration the boxes clamp", qPrintable(variant))
            << productId << wide << "doubleSpinBox_Offset" << int(Qt::Key_Up) << 1;
        QTest::addRow("%s, high threshold on a calibration the boxes clamp", qPrintable(variant))
            << productId << wide << "doubleSpinBox_Seuil_haut" << int(Qt::Key_Down) << 1;
        QTest::addRow("%s, low threshold on a calibration the boxes clamp", qPrintable(variant))
            << productId << wide << "doubleSpinBox_Seuil_bas" << int(Qt::Key_Down) << 1;
    }
    QTest::newRow("r20, offset up on a coarse code") << 0x293 << r20 << "doubleSpinBox_Offset" << int(Qt::Key_Up) << 2;
    r20 = wide;
    r20[10] = char(0x06);
    QTest::newRow("r20, high threshold on a calibration the boxes clamp")
        << 0x293 << r20 << "doubleSpinBox_Seuil_haut" << int(Qt::Key_Down) << 1;
}

void TestOldTenzo::scaledBoxWritesWhatItShows()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, configuration);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, presses);
    ModalHelper modal; // a refusal's box is answered, not waited on
    attach(quint16(productId), configuration);
    auto *spin = formWidget<QDoubleSpinBox>(window, (box + suffix()).toLatin1().constData());
    const QString before = spin->text();
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(spin, Qt::Key(key));
    const QString shown = spin->text();
    QVERIFY(shown != before);
    QByteArray written = write();
    QCOMPARE(written.size(), 41);
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
    written[1] = 0;
    replug(written);
    spin = formWidget<QDoubleSpinBox>(window, (box + suffix()).toLatin1().constData());
    QCOMPARE(spin->text(), shown);
}

// Typing is left alone: the box takes the code's value when the user is done.
void TestOldTenzo::typedOffsetSnapsWhenDone()
{
    QByteArray configuration = image(0, 1000);
    put16(configuration, 24, 5);
    ModalHelper modal;
    attach(0x222, configuration);
    auto *spin = w<QDoubleSpinBox>("doubleSpinBox_Offset");
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QStringLiteral("1.5"));
    QCOMPARE(spin->text(), QStringLiteral("1.5"));
    QTest::keyClick(spin, Qt::Key_Return);
    const QString shown = spin->text();
    QVERIFY2(qAbs(spin->value() - 1.5) < 0.002, qPrintable(shown));
    QByteArray written = write();
    QCOMPARE(written.size(), 41);
    written[1] = 0;
    replug(written);
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Offset")->text(), shown);
}

// A box edited, written and edited back sends what a page that read the bytes
// written and got the same keys sends: after a write the page keeps what it
// sent, thresholds and their limits as a read of it shows them.
void TestOldTenzo::editedBackAsAFreshRead_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QByteArray falling = image(8840, -28702); // Y2 below Y1: the limits cross
    put16(falling, 12, 28829);
    put16(falling, 14, 23363);
    put16(falling, 24, 5);
    QByteArray rising = image(0, 1000);
    put16(rising, 12, 0x1000);
    put16(rising, 14, 0x3000);
    put16(rising, 24, 5);
    for (int productId : {0x222, 0x235, 0x293}) {
        // The second generation's limits leave no room to move on this scale.
        if (productId != 0x293)
            QTest::addRow("%x, low threshold, falling scale", productId)
                << productId << falling << "doubleSpinBox_Seuil_bas" << int(Qt::Key_Down);
        QTest::addRow("%x, offset", productId) << productId << rising << "doubleSpinBox_Offset" << int(Qt::Key_Up);
        QTest::addRow("%x, Y1", productId) << productId << rising << "doubleSpinBox_Y1" << int(Qt::Key_Up);
    }
}

void TestOldTenzo::editedBackAsAFreshRead()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, configuration);
    QFETCH(QString, box);
    QFETCH(int, key);
    const Qt::Key back = key == Qt::Key_Up ? Qt::Key_Down : Qt::Key_Up;
    ModalHelper modal; // a refusal's box is answered, not waited on
    attach(quint16(productId), configuration);
    const QByteArray name = (box + suffix()).toLatin1();
    auto *spin = formWidget<QDoubleSpinBox>(window, name.constData());
    const QString shown = spin->text();
    QTest::keyClick(spin, Qt::Key(key));
    QVERIFY(spin->text() != shown);
    QByteArray first = write();
    QCOMPARE(first.size(), 41);
    QTest::keyClick(spin, back);
    QCOMPARE(spin->text(), shown);
    const QByteArray second = write();
    QCOMPARE(second.size(), 41);
    first[1] = 0;
    replug(first);
    spin = formWidget<QDoubleSpinBox>(window, name.constData());
    QTest::keyClick(spin, back);
    QCOMPARE(spin->text(), shown);
    const QByteArray fresh = write();
    QCOMPARE(fresh.size(), 41);
    QCOMPARE(second.mid(10).toHex(' '), fresh.mid(10).toHex(' '));
}

// Y1 or Y2 edited, written, and edited back: thresholds and offset keep their
// values in the scale's units, so their codes come back to those read.
void TestOldTenzo::calibrationEditedBackKeepsCodes_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("box");
    for (int productId : {0x222, 0x235, 0x293}) {
        for (const char *box : {"doubleSpinBox_Y1", "doubleSpinBox_Y2"})
            QTest::addRow("%x, %s", productId, box) << productId << QString::fromLatin1(box);
    }
}

void TestOldTenzo::calibrationEditedBackKeepsCodes()
{
    QFETCH(int, productId);
    QFETCH(QString, box);
    QByteArray configuration = image(0, 1000);
    put16(configuration, 12, 0x5000);
    put16(configuration, 14, 0x9000);
    put16(configuration, 24, 5);
    ModalHelper modal; // a refusal's box is answered, not waited on
    attach(quint16(productId), configuration);
    auto *spin = formWidget<QDoubleSpinBox>(window, (box + suffix()).toLatin1().constData());
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    QVERIFY(!write().isEmpty());
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
    QTest::keyClick(spin, Qt::Key_Down);
    QTest::keyClick(spin, Qt::Key_Down);
    const QByteArray back = write();
    QCOMPARE(back.size(), 41);
    QCOMPARE(back.mid(12, 4).toHex(' '), configuration.mid(12, 4).toHex(' '));
    QCOMPARE(back.mid(24, 6).toHex(' '), configuration.mid(24, 6).toHex(' '));
}

// A unit the box could not show goes back as read until edited; once an edit
// was written, the text typed back is what goes out.
void TestOldTenzo::unitEditedBackAfterWrite_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("shownBack");
    QTest::newRow("TENZO, a digit the mask drops") << 0x222 << QByteArray("mA3") << QByteArray("mA\0", 3);
    QTest::newRow("TENZO, five letters, no end") << 0x235 << QByteArray("VOLTS") << QByteArray("VOLT\0", 5);
    QTest::newRow("TENZO_r20, five letters, no end") << 0x293 << QByteArray("VOLTS") << QByteArray("VOLT\0", 5);
}

void TestOldTenzo::unitEditedBackAfterWrite()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, shownBack);
    QByteArray configuration = image(0, 1000);
    configuration.replace(30, unit.size(), unit);
    ModalHelper modal; // a refusal's box is answered, not waited on
    attach(quint16(productId), configuration);
    auto *line = w<QLineEdit>("lineEdit_Unite");
    const QString shown = line->text();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, QStringLiteral("K"));
    QVERIFY(!write().isEmpty());
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Delete);
    line->insert(shown);
    QCOMPARE(line->text(), shown);
    const QByteArray back = write();
    QCOMPARE(back.size(), 41);
    QCOMPARE(back.mid(30, shownBack.size()).toHex(' '), shownBack.toHex(' '));
}

// What a read shows and writes back depends on the image only, not on the
// device the window held before.
void TestOldTenzo::readAfterAnotherDevice_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("configuration");
    QByteArray falling = image(8840, -28702);
    put16(falling, 12, 28829);
    put16(falling, 14, 23363);
    put16(falling, 24, 7);
    QByteArray high = image(0, 1000); // thresholds high up, offset at its limit
    put16(high, 12, 60000);
    put16(high, 14, 64000);
    put16(high, 24, 32767);
    QByteArray low = image(-500, -400); // thresholds at the low end, offset at the other limit
    put16(low, 12, 0);
    put16(low, 14, 100);
    put16(low, 24, -32768);
    QByteArray flat = image(300, 300); // no scale at all
    put16(flat, 12, 1234);
    put16(flat, 14, 4321);
    put16(flat, 24, 55);
    const QList<QPair<const char *, QByteArray>> images = {
        {"falling", falling}, {"high", high}, {"low", low}, {"flat", flat}};
    for (int productId : {0x222, 0x235, 0x293}) {
        for (const auto &a : images) {
            for (const auto &b : images) {
                if (a.first == b.first)
                    continue;
                QByteArray first = a.second;
                QByteArray second = b.second;
                if (productId == 0x293)
                    first[11] = second[11] = char(0xDD);
                QTest::addRow("%x, %s then %s", productId, a.first, b.first) << productId << first << second;
            }
        }
    }
}

void TestOldTenzo::readAfterAnotherDevice()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, configuration);
    attach(quint16(productId), before);
    replug(configuration);
    const QByteArray sent = write();
    QCOMPARE(sent.size(), 41);
    QCOMPARE(sent.mid(10).toHex(' '), configuration.mid(10).toHex(' '));
}

// A box stepped away and back, nothing else touched: the write sends the image
// read, also where the step had the limits clamp another box for a while.
void TestOldTenzo::editedAndBackMovesNothing_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QByteArray ends = image(0, 1000); // thresholds at the scale's ends
    put16(ends, 12, 0);
    put16(ends, 24, 30);
    for (int productId : {0x222, 0x235, 0x293}) {
        const OldTenzoScale s = productId == 0x222 ? OldTenzoScale::current(0, 100) : OldTenzoScale::voltage(0, 100);
        put16(ends, 12, s.zero);
        put16(ends, 14, s.zero + s.span);
        QByteArray a = ends;
        if (productId == 0x293)
            a[11] = char(0xDD);
        QTest::addRow("%x, Y1 up and back, low threshold at Y1", productId)
            << productId << a << "doubleSpinBox_Y1" << int(Qt::Key_Up) << 3;
        QTest::addRow("%x, Y2 down and back, high threshold at Y2", productId)
            << productId << a << "doubleSpinBox_Y2" << int(Qt::Key_Down) << 3;
    }
    QByteArray coarse = image(-32768, 32767); // a code is more than the boxes' step
    put16(coarse, 12, 0x8123);
    put16(coarse, 14, 0x8321);
    put16(coarse, 24, -77);
    for (int productId : {0x222, 0x235, 0x293}) {
        QByteArray c = coarse;
        if (productId == 0x293)
            c[11] = char(0xDD);
        for (const char *box : {"doubleSpinBox_Seuil_bas", "doubleSpinBox_Seuil_haut", "doubleSpinBox_Offset"}) {
            QTest::addRow("%x, coarse scale, %s up and back", productId, box)
                << productId << c << box << int(Qt::Key_Up) << 3;
            QTest::addRow("%x, coarse scale, %s down and back", productId, box)
                << productId << c << box << int(Qt::Key_Down) << 3;
        }
    }
    QByteArray limit = image(0, 1000); // offset at the end of its range
    put16(limit, 12, 20000);
    put16(limit, 14, 40000);
    put16(limit, 24, 32767);
    QTest::newRow("222, Y2 down and back, offset at its limit")
        << 0x222 << limit << "doubleSpinBox_Y2" << int(Qt::Key_Down) << 3;
    QTest::newRow("235, Y1 up and back, offset at its limit")
        << 0x235 << limit << "doubleSpinBox_Y1" << int(Qt::Key_Up) << 3;
}

void TestOldTenzo::editedAndBackMovesNothing()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, configuration);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, presses);
    const Qt::Key back = key == Qt::Key_Up ? Qt::Key_Down : Qt::Key_Up;
    attach(quint16(productId), configuration);
    auto *spin = formWidget<QDoubleSpinBox>(window, (box + suffix()).toLatin1().constData());
    const QString shown = spin->text();
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(spin, Qt::Key(key));
    QVERIFY(spin->text() != shown);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(spin, back);
    QCOMPARE(spin->text(), shown);
    const QByteArray sent = write();
    QCOMPARE(sent.size(), 41);
    QCOMPARE(sent.mid(10).toHex(' '), configuration.mid(10).toHex(' '));
}

// Typed with a decimal comma, the value takes its code's value when typing ends.
void TestOldTenzo::typedValueInFrench()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
    // Widgets take the language in force when they are made.
    delete window;
    window = newQuickOldWindow();
    QByteArray configuration = image(-32768, 32767); // about 0.1 a code: values typed snap
    put16(configuration, 12, 0x8000);
    put16(configuration, 14, 0x9000);
    put16(configuration, 24, 5);
    for (quint16 productId : {quint16(0x222), quint16(0x293)}) {
        attach(productId, configuration);
        for (const char *name : {"doubleSpinBox_Offset", "doubleSpinBox_Seuil_bas"}) {
            auto *spin = w<QDoubleSpinBox>(name);
            const double wanted = spin == w<QDoubleSpinBox>("doubleSpinBox_Offset") ? 1.5 : 40.5;
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, QLocale().toString(wanted, 'f', 1));
            QTest::keyClick(spin, Qt::Key_Return);
            QVERIFY2(qAbs(spin->value() - wanted) < 0.15, qPrintable(spin->text()));
            QCOMPARE(spin->text(), spin->textFromValue(spin->value()));
            QVERIFY2(spin->text().contains(QLatin1Char(',')), qPrintable(spin->text()));
        }
        const QString low = w<QDoubleSpinBox>("doubleSpinBox_Seuil_bas")->text();
        const QString offset = w<QDoubleSpinBox>("doubleSpinBox_Offset")->text();
        QByteArray written = write();
        QCOMPARE(written.size(), 41);
        QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
        written[1] = 0;
        replug(written);
        QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Seuil_bas")->text(), low);
        QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Offset")->text(), offset);
        delete device;
        device = nullptr;
        window->Connexion();
    }
}

// A write the device refuses, or the page refuses, leaves the boxes as they
// were and the held bytes as read: the edits taken back write the image read.
// A Y value typed digit by digit clamps the thresholds for a while; they come
// back, edited or not, when the limits allow.
void TestOldTenzo::failedWriteAndTypedYKeepValues_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<bool>("deviceRefuses");
    for (int productId : {0x222, 0x235, 0x293}) {
        QTest::addRow("%x, refused by the device", productId) << productId << true;
        QTest::addRow("%x, refused by the page", productId) << productId << false;
    }
}

void TestOldTenzo::failedWriteAndTypedYKeepValues()
{
    QFETCH(int, productId);
    QFETCH(bool, deviceRefuses);
    // Device: a coarse scale beyond the Y boxes. Page: Y1 typed into Y2, digit by
    // digit, the limits following each one.
    QByteArray configuration = deviceRefuses ? image(-32768, 32767) : image(-500, 500);
    put16(configuration, 12, 0x8123);
    put16(configuration, 14, 0x8321);
    put16(configuration, 24, -77);
    if (productId == 0x293)
        configuration[11] = char(0xDD);
    ModalHelper modal;
    attach(quint16(productId), configuration);
    const char *const names[] = {"doubleSpinBox_Y1", "doubleSpinBox_Y2", "doubleSpinBox_Seuil_bas",
                                 "doubleSpinBox_Seuil_haut", "doubleSpinBox_Offset"};
    auto texts = [&] {
        QStringList out;
        for (const char *name : names)
            out << w<QDoubleSpinBox>(name)->text();
        return out;
    };
    auto *y2 = w<QDoubleSpinBox>("doubleSpinBox_Y2");
    auto *low = w<QDoubleSpinBox>("doubleSpinBox_Seuil_bas");
    const QString y2Read = y2->text();
    QTest::keyClick(low, Qt::Key_Up);
    QTest::keyClick(low, Qt::Key_Up);
    if (deviceRefuses) {
        QTest::keyClick(y2, Qt::Key_Down);
        device->setAcknowledge(1, 5);
    } else {
        QTest::keyClick(y2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(y2, w<QDoubleSpinBox>("doubleSpinBox_Y1")->text());
        QTest::keyClick(y2, Qt::Key_Return);
    }
    const QStringList edited = texts();
    const QByteArray sent = write();
    QCOMPARE(sent.isEmpty(), !deviceRefuses);
    QVERIFY(w<QLabel>("label_Resultat_configurer")->text() != QStringLiteral("OK"));
    QCOMPARE(texts(), edited);
    device->setAcknowledge(1, 0);
    QTest::keyClick(y2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(y2, y2Read);
    QTest::keyClick(y2, Qt::Key_Return);
    QTest::keyClick(low, Qt::Key_Down);
    QTest::keyClick(low, Qt::Key_Down);
    const QByteArray back = write();
    QCOMPARE(back.size(), 41);
    QCOMPARE(w<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
    QCOMPARE(back.mid(10).toHex(' '), configuration.mid(10).toHex(' '));
}

// The signal type changed and changed back, with a Y step away and back in
// between: what goes out is what was read.
void TestOldTenzo::r20SignalTypeAndBack_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QByteArray falling = image(8840, -28702);
    put16(falling, 12, 28829);
    put16(falling, 14, 23363);
    put16(falling, 24, 7);
    falling[11] = char(0xDD);
    QByteArray current = image(-500, 500);
    current[10] = char(0x06);
    current[11] = char(0xDD);
    put16(current, 12, 11984);
    put16(current, 14, 59728);
    put16(current, 24, -32768);
    QTest::newRow("voltage, falling scale") << falling;
    QTest::newRow("current, thresholds at the ends, offset at its limit") << current;
}

void TestOldTenzo::r20SignalTypeAndBack()
{
    QFETCH(QByteArray, configuration);
    attach(0x293, configuration);
    QComboBox *signal = w<QComboBox>("comboBox_Analog");
    const int read = signal->currentIndex();
    QTest::keyClick(signal, read == 0 ? Qt::Key_Down : Qt::Key_Up);
    QVERIFY(signal->currentIndex() != read);
    QTest::keyClick(w<QDoubleSpinBox>("doubleSpinBox_Y1"), Qt::Key_Up);
    QTest::keyClick(w<QDoubleSpinBox>("doubleSpinBox_Y1"), Qt::Key_Down);
    QTest::keyClick(signal, read == 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(signal->currentIndex(), read);
    const QByteArray sent = write();
    QCOMPARE(sent.size(), 41);
    QCOMPARE(sent.mid(10).toHex(' '), configuration.mid(10).toHex(' '));
}

// Typing, then Tab to the next box: the value typed takes its code's value.
void TestOldTenzo::typedThenLeftByTab()
{
    QByteArray configuration = image(-32768, 32767); // about 0.1 a code
    put16(configuration, 12, 0x8000);
    put16(configuration, 14, 0x9000);
    put16(configuration, 24, 5);
    attach(0x235, configuration);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *spin = w<QDoubleSpinBox>("doubleSpinBox_Offset");
    auto *tab = formWidget<QTabWidget>(window, "tabWidget");
    tab->setCurrentWidget(formWidget<QWidget>(window, "tab_Configuration_A"));
    spin->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(spin->hasFocus(), 5000);
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QStringLiteral("1.5"));
    QCOMPARE(spin->text(), QStringLiteral("1.5"));
    QTest::keyClick(spin, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(!spin->hasFocus(), 5000);
    const QString shown = spin->text();
    QVERIFY2(shown != QStringLiteral("1.5") && qAbs(spin->value() - 1.5) < 0.15, qPrintable(shown));
    QByteArray written = write();
    QCOMPARE(written.size(), 41);
    written[1] = 0;
    replug(written);
    QCOMPARE(w<QDoubleSpinBox>("doubleSpinBox_Offset")->text(), shown);
}

// Every read gives the tab widget its style sheet and the look it brings, also where
// something changed the sheet or the tab's enabling since the last read: one
// device, another, the first again.
void TestOldTenzo::tabStyleAtEveryRead()
{
    const QString sheet = QStringLiteral(
        "QTabWidget,QTabWidget::pane,QTabBar { background: transparent; border: 1px; color: rgb(190, 190, 190); }");
    QByteArray other = image(-200, 800);
    other[10] = char(0x8A);
    struct Read
    {
        quint16 product;
        QByteArray configuration;
        QString sheetMeanwhile; // null: left alone
        bool enabledMeanwhile;
    };
    const QList<Read> reads = {{0x222, image(0, 1000), QString(), true},
                               {0x235, other, QString(), false},
                               {0x222, image(0, 1000), QStringLiteral("QTabBar { color: red; }"), true},
                               {0x235, other, QStringLiteral(""), true}};
    for (int i = 0; i < reads.size(); ++i) {
        const Read &read = reads.at(i);
        const QString step = QStringLiteral("read %1 of %2").arg(i + 1).arg(read.product, 0, 16);
        // The serial bridge's embedded page has a tab widget of the same name.
        auto *tabs = formWidget<QTabWidget>(formWidget(window, "page_ORQ_TENZO"), "tabWidget");
        if (!read.sheetMeanwhile.isNull())
            tabs->setStyleSheet(read.sheetMeanwhile);
        tabs->setEnabled(read.enabledMeanwhile);
        if (device) {
            delete device;
            device = nullptr;
            window->Connexion();
        }
        attach(read.product, read.configuration);
        tabs->setEnabled(true);
        QVERIFY2(tabs->styleSheet() == sheet, qPrintable(step + ": " + tabs->styleSheet()));
        QTabBar *bar = tabs->tabBar();
        bar->ensurePolished();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled})
            QVERIFY2(bar->palette().color(group, QPalette::ButtonText) == QColor(190, 190, 190),
                     qPrintable(step + ": " + bar->palette().color(group, QPalette::ButtonText).name()));
    }
}

QTEST_MAIN(TestOldTenzo)
#include "tst_oldtenzo.moc"
