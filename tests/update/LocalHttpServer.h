#ifndef LOCALHTTPSERVER_H
#define LOCALHTTPSERVER_H

#include <QHash>
#include <QList>
#include <QPair>
#include <QTcpServer>

class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for the update check: canned answers by
// path, redirects, a silent mode, and a log of what each request carried.
// With TLS on it serves https with a self-signed certificate for 127.0.0.1
// that trustTestCertificate() adds to the process's trusted authorities.
class LocalHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool silent = false; // accept the request, never answer
    };
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray userAgent;
    };

    explicit LocalHttpServer(bool tls = false, QObject *parent = nullptr);

    bool start();
    QString url(const QString &path) const;

    void route(const QByteArray &path, const Response &response) { m_routes.insert(path, response); }
    void json(const QByteArray &path, const QByteArray &body, int status = 200);
    void redirect(const QByteArray &path, const QByteArray &location, int status = 302);
    void silent(const QByteArray &path);

    const QList<Request> &requests() const { return m_requests; }
    QList<QByteArray> paths() const;

    static bool tlsAvailable();
    static void trustTestCertificate();
    // A loopback port on which nothing listens.
    static quint16 closedPort();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void onReadyRead(QTcpSocket *socket);

    bool m_tls;
    QHash<QByteArray, Response> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};

#endif
