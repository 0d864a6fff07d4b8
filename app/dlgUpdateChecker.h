#ifndef DLGUPDATECHECKER_H
#define DLGUPDATECHECKER_H

#include <QDialog>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace Ui {
class dlgUpdateChecker;
}

// Asks the web server whether a newer version of the tool exists and words the
// answer in a small dialog with a link to the download page. The caller decides
// when the dialog is shown (after checkingFinished).
class dlgUpdateChecker : public QDialog
{
    Q_OBJECT
public:
    explicit dlgUpdateChecker(QWidget *parent = nullptr);
    ~dlgUpdateChecker() override;

    bool userCheck() const { return m_userCheck; }
    bool updateAvailable() const { return m_updateAvailable; }

    // True when dotted version x is newer than y.
    static bool isUpdateNewer(const QString &x, const QString &y);

    // Longest time one request may take before it is given up.
    void setTimeout(int ms) { m_timeoutMs = ms; }

    static constexpr int MaxRedirects = 5;
    static constexpr int DefaultTimeoutMs = 20000;

signals:
    void checkingFinished();

public slots:
    void checkForUpdates();
    void setUrl(QString url);
    void setUserAgentString(QString agent);
    void setUserCheck(bool userCheck);
    void isUpdateAvailable(QString x, QString y);

private slots:
    void onReply(QNetworkReply *reply);
    void on_pushButton_ok_clicked();

public slots:
    void setUpdateAvailable(bool available);

private slots:
    void setError(QString error);

private:
    void get(const QUrl &url, int redirects);
    void fail(const QString &error);
    static QString linkAttribute(const QString &text);

    QString m_downloadUrl;
    QString m_latestVersion;
    QString m_currentVersion;
    QString m_platform;
    QString m_url;
    QString m_userAgent;
    bool m_userCheck = false;
    bool m_updateAvailable = false;
    Ui::dlgUpdateChecker *ui = nullptr;
    QNetworkAccessManager *manager = nullptr;
    int m_timeoutMs = DefaultTimeoutMs;
};

#endif
