/*
 * Serves one request per connection from the Qt event loop, so nothing is answered until the
 * server's thread processes events. Accept gives each new socket an empty buffer in m_pending;
 * Read adds to it until headers and body are complete, records the request, drops the buffer and
 * answers by path. A socket missing from m_pending has therefore had its request read or is
 * closed.
 */
#include "test_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace KXTest {

TestHttpServer::TestHttpServer() : m_server(std::make_unique<QTcpServer>()) {}

TestHttpServer::~TestHttpServer()
{
    // Open connections go with the server; none may call back into this object.
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>())
        socket->disconnect(this);
    m_server->close();
    m_server.reset();
}

bool TestHttpServer::Start()
{
    QObject::connect(m_server.get(), &QTcpServer::newConnection, this, [this] { Accept(); });
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 TestHttpServer::Port() const { return m_server->serverPort(); }

QString TestHttpServer::Url(const QString& path) const
{
    // The port goes in first and path last, so a sequence such as %20 in path is not taken for a
    // place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

void TestHttpServer::Serve(const QByteArray& path, const Response& response) { m_responses[path] = response; }

TestHttpServer::Response TestHttpServer::Redirect(int status, const QByteArray& location)
{
    Response response;
    response.status = status;
    response.reason = "Moved";
    response.headers.append({"Location", location});
    return response;
}

void TestHttpServer::Accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(m_server.get());
        m_pending.insert(socket, QByteArray());
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::Read(QTcpSocket* socket)
{
    if (!m_pending.contains(socket))
        return;
    QByteArray& data = m_pending[socket];
    data += socket->readAll();
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    qsizetype length = 0;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // The 4 is the blank line that ends the headers: with headerEnd 50 and a Content-Length of 10,
    // the request is complete at 64 bytes.
    if (data.size() < headerEnd + 4 + length)
        return;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request{requestLine.value(0), requestLine.value(1), data.mid(headerEnd + 4, length)};
    m_requests.append(request);
    // This destroys the buffer data refers to, so the body had to be copied into request first.
    m_pending.remove(socket);

    Response response;
    response.status = 404;
    response.reason = "Not Found";
    response.body = "not found";
    if (auto found = m_responses.constFind(request.path); found != m_responses.constEnd())
        response = *found;
    // The request is already recorded; the connection stays open until the client or the server
    // ends it.
    if (response.hang)
        return;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    reply += "Connection: close\r\n";
    if (response.sendLength)
        reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& header : response.headers)
        reply += header.first + ": " + header.second + "\r\n";
    reply += "\r\n" + response.body;
    socket->write(reply);
    // Closes only once the reply is written out. With sendLength off, this close marks the end of
    // the body.
    socket->disconnectFromHost();
}

} // namespace KXTest
