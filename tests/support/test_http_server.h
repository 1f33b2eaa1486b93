#pragma once
// A small HTTP server on a loopback port that answers fixed responses by path
// and records every request it gets.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class QTcpServer;
class QTcpSocket;

namespace KXTest {

class TestHttpServer : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool sendLength = true;  // without it the body ends when the connection closes
        bool hang = false;       // read the request and never answer
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    TestHttpServer();
    ~TestHttpServer() override;

    // Listens on 127.0.0.1 at a free port.
    bool Start();
    quint16 Port() const;
    // "http://127.0.0.1:<port>" followed by path.
    QString Url(const QString& path) const;

    // Paths without a response answer 404.
    void Serve(const QByteArray& path, const Response& response);
    void Serve(const QByteArray& path, const QByteArray& body) { Serve(path, Response{200, "OK", {}, body}); }
    static Response Redirect(int status, const QByteArray& location);

    const QList<Request>& Requests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }

private:
    void Accept();
    void Read(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    QMap<QByteArray, Response> m_responses;
    QMap<QTcpSocket*, QByteArray> m_pending;
    QList<Request> m_requests;
};

} // namespace KXTest
