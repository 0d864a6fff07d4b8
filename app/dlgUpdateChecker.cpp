#include "app/dlgUpdateChecker.h"
#include "ui_dlgUpdateChecker.h"

#include "generated/UpdateAddress.h"
#include "link/LogCategories.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {

// Redirects already followed to reach a request, carried by the request itself
// so that each check counts its own.
const QNetworkRequest::Attribute RedirectsAttribute = QNetworkRequest::User;

// A redirect may raise security (http to https) but never lower it, and never
// leaves the web (file:, custom schemes).
bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    if (!to.isValid() || to.host().isEmpty())
        return false;
    const QString scheme = to.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && from.scheme().toLower() == QLatin1String("http");
}

// Parts are compared as decimal numbers of any length (a part that is not a number
// counts as 0), so that no part overflows into a smaller one.
int compareDecimal(const QString &x, const QString &y)
{
    const auto digits = [](const QString &part) {
        const QString t = part.trimmed();
        if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            }))
            return QString();
        int lead = 0;
        while (lead < t.size() && t.at(lead) == QLatin1Char('0'))
            ++lead;
        return t.mid(lead);
    };
    const QString a = digits(x);
    const QString b = digits(y);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

dlgUpdateChecker::dlgUpdateChecker(QWidget *parent)
    : QDialog(parent), ui(new Ui::dlgUpdateChecker)
{
    ui->setupUi(this);
    ui->label->setText(QStringLiteral("The current version is already the latest!"));

    m_downloadUrl = QStringLiteral("\"\"");
    m_latestVersion = QString();
    m_currentVersion = QCoreApplication::applicationVersion();
    m_url = QString::fromUtf8(ORQ_UPDATE_URL);
    m_userCheck = false;
    m_updateAvailable = false;

    manager = new QNetworkAccessManager;
    m_platform = QStringLiteral("windows");
    m_userAgent = QStringLiteral("%1/%2 (Qt)")
                      .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());

    connect(manager, &QNetworkAccessManager::finished, this, &dlgUpdateChecker::onReply);
}

dlgUpdateChecker::~dlgUpdateChecker()
{
    // Replies still under way go with the manager; none may reach the form afterwards.
    manager->disconnect(this);
    delete manager;
    delete ui;
}

void dlgUpdateChecker::checkForUpdates()
{
    if (m_url.trimmed().isEmpty()) {
        // Nothing to ask: the check ends at once, from the event loop as a reply would.
        QTimer::singleShot(0, this, [this]() {
            setUpdateAvailable(false);
            ui->label->setText(tr("No update address is configured."));
            emit checkingFinished();
        });
        return;
    }
    get(QUrl(m_url, QUrl::TolerantMode), 0);
}

void dlgUpdateChecker::setUrl(QString url)
{
    m_url = url;
}

void dlgUpdateChecker::setUserAgentString(QString agent)
{
    m_userAgent = agent;
}

void dlgUpdateChecker::setUserCheck(bool userCheck)
{
    m_userCheck = userCheck;
}

void dlgUpdateChecker::isUpdateAvailable(QString x, QString y)
{
    const bool newer = isUpdateNewer(x, y);
    if (newer) {
        ui->label->setText(tr("A new version is available online, check the ORQ-CFG download page :<br/>")
                           + QStringLiteral("<center><a href=") + m_downloadUrl
                           + QStringLiteral(">ORQ-CONFIGURATOR download page</a></center>"));
    } else {
        ui->label->setText(tr("The current version is already the latest!"));
    }
    setUpdateAvailable(newer);
}

void dlgUpdateChecker::get(const QUrl &url, int redirects)
{
    QNetworkRequest request(url);
    if (!m_userAgent.isEmpty())
        request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    // Redirects are followed here, one checked hop at a time.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(RedirectsAttribute, redirects);
    qCDebug(lcShell) << "update check: GET" << url.toString();
    QNetworkReply *reply = manager->get(request);
    // A server that accepts and then stays silent, or trickles, must not hold the check open.
    QTimer::singleShot(m_timeoutMs, Qt::PreciseTimer, reply, [reply]() {
        if (reply->isRunning())
            reply->abort();
    });
}

void dlgUpdateChecker::onReply(QNetworkReply *reply)
{
    reply->deleteLater();

    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (target.isValid()) {
        const QUrl from = reply->url();
        const QUrl to = from.resolved(target.toUrl());
        const int redirects = reply->request().attribute(RedirectsAttribute).toInt() + 1;
        if (redirects > MaxRedirects) {
            qCDebug(lcShell) << "update check: too many redirects";
            fail(tr("Network error ") + QString::number(QNetworkReply::TooManyRedirectsError));
            return;
        }
        if (!redirectAllowed(from, to)) {
            qCDebug(lcShell) << "update check: redirect refused" << from.scheme() << "->" << to.scheme();
            fail(tr("Network error ") + QString::number(QNetworkReply::InsecureRedirectError));
            return;
        }
        m_url = to.toString();
        get(to, redirects);
        return;
    }

    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcShell) << "update check:" << reply->errorString();
        fail(tr("Network error ") + QString::number(reply->error()));
        return;
    }

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || doc.isNull()) {
        fail(tr("JSON error"));
        return;
    }

    // A document that names no version taught nothing: it is not an answer that the
    // running version is the latest.
    const QJsonObject entry = doc.object().value(QStringLiteral("updates")).toObject().value(m_platform).toObject();
    const QJsonValue version = entry.value(QStringLiteral("latest-version"));
    if (!version.isString() || !version.toString().contains(QRegularExpression(QStringLiteral("[0-9]")))) {
        qCDebug(lcShell) << "update check: no version in the reply";
        fail(tr("JSON error"));
        return;
    }
    m_downloadUrl = QLatin1Char('"') + linkAttribute(entry.value(QStringLiteral("download-url")).toString())
                    + QLatin1Char('"');
    m_latestVersion = version.toString();

    isUpdateAvailable(m_latestVersion, m_currentVersion);
    emit checkingFinished();
}

void dlgUpdateChecker::fail(const QString &error)
{
    setUpdateAvailable(false);
    setError(error);
    emit checkingFinished();
}

void dlgUpdateChecker::on_pushButton_ok_clicked()
{
    hide();
}

void dlgUpdateChecker::setUpdateAvailable(bool available)
{
    m_updateAvailable = available;
}

void dlgUpdateChecker::setError(QString error)
{
    ui->label->setText(tr("An error occurs when trying to fetch for updates<br/>")
                       + QStringLiteral("More details : ") + error);
}

// The address comes from the network and ends up in rich text: only a web address
// is kept, percent-encoded and HTML-escaped so that it cannot leave the attribute.
QString dlgUpdateChecker::linkAttribute(const QString &text)
{
    const QUrl link(text.trimmed(), QUrl::TolerantMode);
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || link.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return link.toString(QUrl::FullyEncoded).toHtmlEscaped();
}

bool dlgUpdateChecker::isUpdateNewer(const QString &x, const QString &y)
{
    const QStringList xs = x.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QStringList ys = y.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const int shared = qMin(xs.size(), ys.size());
    for (int i = 0; i < shared; ++i) {
        const int order = compareDecimal(xs.at(i), ys.at(i));
        if (order != 0)
            return order > 0;
    }
    return xs.size() > ys.size();
}

