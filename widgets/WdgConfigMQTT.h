#ifndef WDGCONFIGMQTT_H
#define WDGCONFIGMQTT_H

#include <QByteArray>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace Ui {
class WdgConfigMQTT;
}

// The values of the modem's "device.conf", one per key.
struct sim7070_mqttConfig_t
{
    QString ClientId;
    QString UserName;
    QString Password;
    QString Host;
    QString PublishTopic;
    QString SubscribeTopic;
    QString PORT;
    QString TLS_Version;
    QString APN;
};

// Editor of the cellular modem's MQTT files: device.conf as fields, the
// certificates and the key as text boxes. The certificates and the key go between
// disk, editor and modem as bytes: a box the user has not edited gives back exactly
// the bytes it was filled with, also those it cannot show (a binary DER file).
class WdgConfigMQTT : public QWidget
{
    Q_OBJECT
public:
    // Longest token that device.conf may hold, in bytes after its escapes.
    static constexpr int MaxTokenBytes = 254;

    explicit WdgConfigMQTT(QWidget *parent = nullptr);
    ~WdgConfigMQTT() override;

    static int parseDeviceConf(const QString &text, sim7070_mqttConfig_t *record);
    static QString escapeValue(const QString &value);
    void loadFileInto(QPlainTextEdit *box);
    void saveFileFrom(QPlainTextEdit *box);

    // True once the modem's files were pulled into the editor.
    bool isPulled() const { return m_pulled; }

    // Builds the texts to push and emits confTerminated; run by signal_PushInSimcom.
    // Not a slot: its name would read as an automatic connection to a child
    // "PushInSimcom".
    void on_PushInSimcom_signal();

signals:
    void signal_PushInSimcom();
    void confTerminated(QString deviceConfiguration, QByteArray authorityCertificate,
                        QByteArray deviceCertificate, QByteArray deviceKey);

public slots:
    void on_confSet(QString deviceConfiguration, QByteArray authorityCertificate,
                    QByteArray deviceCertificate, QByteArray deviceKey);
    void on_pushButton_Load_AuthorityCertificate_clicked();
    void on_pushButton_Load_ClientCertificate_clicked();
    void on_pushButton_Load_ClientKey_clicked();
    void on_pushButton_Save_AuthorityCertificate_clicked();
    void on_pushButton_Save_ClientCertificate_clicked();
    void on_pushButton_Save_ClientKey_clicked();
    void updateProgressBar(int percent);

private:
    QPlainTextEdit *box(int file) const;
    int fileOf(const QPlainTextEdit *box) const;
    // Fills a box with a file's bytes: as text when they are text, else as a note
    // that stands for them.
    void showFile(int file, const QByteArray &bytes);
    // The bytes a box stands for: those it was filled with until the user edits it,
    // then its text in UTF-8.
    QByteArray fileBytes(int file) const;

    Ui::WdgConfigMQTT *ui;
    // device.conf as last pulled.
    QString m_pulledConf;
    // The authority certificate, the client certificate and the client key as last
    // pulled.
    QByteArray m_pulledFiles[3];
    // What each box was last filled with, and the text it then showed.
    QByteArray m_filled[3];
    QString m_shown[3];
    bool m_pulled = false;
    bool m_confParsed = false;
    // A "TLS_Version" that no item of the list shows; kept until the user picks one.
    QString m_unlistedTls;
};

#endif
