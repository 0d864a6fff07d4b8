#include "LocalHttpServer.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

// Self-signed, for IP 127.0.0.1 only, valid 2020 to 2120. Made for these tests.
const char TestCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBXDCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABHyyBmyv0eXtMNSb
KqdSBFW0OoT/gPqKdCFB5/3hYzSjdorC8hUguo0LdBw1zikU1ppK5w4+eLyoDbij
eRF7z5SjQzBBMA8GA1UdEwEB/wQFMAMBAf8wDwYDVR0RBAgwBocEfwAAATAdBgNV
HQ4EFgQUONu8MC9Wxw2aUJcsC2H/kSa0jYUwCgYIKoZIzj0EAwIDSAAwRQIgcuHs
WHCQNgtk2vwv29vQkPN9clFI3+b/Gros39OIouQCIQDrcwPVgRDj6S9IW5nEyP2N
l6X70kRoCbirEt5vTaVQ4A==
-----END CERTIFICATE-----
)";

const char TestKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg/XiOWrxgOUhC3HVV
RY2+6nxZZSuOpOfyMO15W95jXvWhRANCAAR8sgZsr9Hl7TDUmyqnUgRVtDqE/4D6
inQhQef94WM0o3aKwvIVILqNC3QcNc4pFNaaSucOPni8qA24o3kRe8+U
-----END PRIVATE KEY-----
)";

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer(bool tls, QObject *parent) : QTcpServer(parent), m_tls(tls)
{
}

bool LocalHttpServer::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(serverPort())
        .arg(path);
}

void LocalHttpServer::json(const QByteArray &path, const QByteArray &body, int status)
{
    Response r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    route(path, r);
}

void LocalHttpServer::redirect(const QByteArray &path, const QByteArray &location, int status)
{
    Response r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Location"), location));
    route(path, r);
}

void LocalHttpServer::silent(const QByteArray &path)
{
    Response r;
    r.silent = true;
    route(path, r);
}

QList<QByteArray> LocalHttpServer::paths() const
{
    QList<QByteArray> out;
    for (const Request &r : m_requests)
        out << r.path;
    return out;
}

bool LocalHttpServer::tlsAvailable()
{
    return QSslSocket::supportsSsl();
}

void LocalHttpServer::trustTestCertificate()
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    const QSslCertificate cert(QByteArray(TestCertificate), QSsl::Pem);
    if (!conf.caCertificates().contains(cert)) {
        conf.addCaCertificate(cert);
        QSslConfiguration::setDefaultConfiguration(conf);
    }
}

quint16 LocalHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket;
    if (m_tls) {
        auto *ssl = new QSslSocket(this);
        ssl->setSocketDescriptor(descriptor);
        ssl->setLocalCertificate(QSslCertificate(QByteArray(TestCertificate), QSsl::Pem));
        ssl->setPrivateKey(QSslKey(QByteArray(TestKey), QSsl::Ec, QSsl::Pem));
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        m_buffers.remove(socket);
        socket->deleteLater();
    });
}

void LocalHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;

    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "user-agent")
            request.userAgent = line.mid(colon + 1).trimmed();
    }
    m_requests.append(request);

    Response response;
    if (m_routes.contains(request.path)) {
        response = m_routes.value(request.path);
    } else {
        response.status = 404;
        response.body = "not found";
    }
    if (response.silent)
        return;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    for (const auto &h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    socket->disconnectFromHost();
}
