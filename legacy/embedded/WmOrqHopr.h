#ifndef WMORQHOPR_H
#define WMORQHOPR_H

#include <QTimer>

#include "legacy/embedded/OldEmbeddedPage.h"

namespace Ui {
class WmOrqHopr;
}
class QSpinBox;

// The page of the gateway that relays 868 MHz radio to Sigfox (five-report
// images): frames per day, the SF8 mode with the identifiers of up to six
// devices or the 868 mode with the gateway's modem address and radio, the
// device's defaults, and its firmware version and Sigfox identifier.
class WmOrqHopr : public OldEmbeddedPage
{
    Q_OBJECT
public:
    static constexpr int Reports = 5;
    static constexpr int InformationDelayMs = 3500;
    // Information reads in a row before the page gives up until the next attach.
    static constexpr int InformationTries = 3;

    explicit WmOrqHopr(QWidget *parent = nullptr);
    ~WmOrqHopr() override;

    void readConfiguration() override;

    bool isInformationPending() const { return m_informationTimer.isActive(); }

public slots:
    void Update();
    void enableModbus();
    void enableSfx();

private slots:
    void on_pushButton_Configurer_ORQ_HOPR_r00_clicked();
    void on_pushButton_DefaultConfiguration_ORQ_HOPR_r00_clicked();
    void on_groupBox_868_clicked(bool checked);
    void on_groupBox_sf8_clicked(bool checked);

protected:
    QLabel *resultLabel() const override;
    // The information a little after the configuration; none once detached.
    void attached() override;
    void detached() override;
    void operationEnded() override;

private:
    QSpinBox *identifierByte(int device, int byte) const;
    void applyConfiguration(const quint8 *image);
    void build(quint8 *image) const;
    bool markDuplicates();

    Ui::WmOrqHopr *ui;
    QTimer m_informationTimer;
    // The information's turn came while an operation of the page ran.
    bool m_informationDeferred = false;
    int m_informationFailures = 0;
};

#endif
