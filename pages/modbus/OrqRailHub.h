#ifndef ORQRAILHUB_H
#define ORQRAILHUB_H

#include <QMap>
#include <QSet>
#include <QString>

#include <memory>

#include "pages/common/OrqPage.h"

class RsParameters;

namespace Ui {
class OrqRailHub;
}

// Page of the LoRa hub (model 30): its serial line, Modbus slave address, radio
// configuration and allow list of concentrated devices; the deny list and the hub's
// register table read by a poll every 10 s while the page is loaded.
//
// The poll runs one exchange at a time: a tick is skipped while the page or a box is
// busy, and what the user asks meanwhile (an apply after an edit of the allow list,
// clearing the deny list) waits for the cycle to end.
class OrqRailHub : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    static constexpr int PollPeriodMs = 10000;
    static constexpr quint32 ExchangeTimeoutMs = 1000;

    void setValues(QList<OrqParam> &params) override;
    void getValues() override;
    // One cycle of the register poll.
    void updateValues() override;

    // Period of the poll the page starts after a load and an apply.
    void setPollPeriod(int ms);
    int pollPeriod() const { return m_pollPeriod; }
    bool isPolling() const { return m_pollTimer.isActive(); }

    OrqParam encodeRsParameters() const;
    int decodeRsParameters(const OrqParam &param);

public slots:
    void onClearBlackList();
    void onUpdateConf();
    void on_cfgApplyToDeviceEnd();
    void on_cfgLoadFromDevice();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void decodeValue(const OrqParam &param) override;
    // The list and table wired together once the first values are shown.
    void afterSetUp() override;

private:
    enum class Cycle { Done, Ended, Gone };

    void restartPoll();
    // Allow-list slots of a configuration over the rows shown.
    void showAllowList(const QMap<int, quint32> &ids);
    Cycle pollCycle();
    Cycle readDenyList(bool showErrors);
    void addProduct(const QString &id);
    // What the user asked while a cycle was under way.
    void runPending();
    void clearDenyList();

    Ui::OrqRailHub *ui = nullptr;
    std::unique_ptr<RsParameters> m_rs;
    int m_pollPeriod = PollPeriodMs;
    bool m_polling = false;
    bool m_settingValues = false;
    bool m_applyPending = false;
    bool m_clearDenyPending = false;
    // A failed cycle showed its device error; the next ones do not show it again.
    bool m_errorShown = false;
    // Products the allow list refused, warned about once.
    QSet<QString> m_refusedProducts;
    // Allow-list slots the hub gave in another size than four bytes: written back as
    // given while their row shows what they were shown as.
    struct KeptSlot
    {
        QByteArray bytes;
        quint32 shown = 0;
    };
    QMap<int, KeptSlot> m_keptSlots;
};

#endif
