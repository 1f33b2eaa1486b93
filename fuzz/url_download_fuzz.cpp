// Feeds arbitrary URLs, page addresses and raw HTTP responses to the URL
// handling: the input is "<url>\n<page address>\n<response bytes>". The URL is
// resolved against the page, then downloaded through the HTTP request object
// with every request going through a proxy on a loopback port that answers
// the response bytes and closes, so that no address reaches the network.
#include "toolkit/url_download.h"
#include "fuzz_support.h"
#include "platform/net/http_request.h"
#include "platform/win/message_box.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>

using namespace KXPlatform;

namespace {

constexpr qint64 kFuzzBodyLimit = 64 * 1024;

// Answers every request (or CONNECT) with the current response and closes.
class CannedProxy {
public:
    CannedProxy()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_seen[socket] += socket->readAll();
                    if (!m_seen[socket].contains("\r\n\r\n"))
                        return;
                    m_seen.remove(socket);
                    socket->write(m_response);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_seen.remove(socket);
                    socket->deleteLater();
                });
            }
        });
        KXFuzz::Check(m_server.listen(QHostAddress::LocalHost, 0), "proxy listens");
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server.serverPort()));
    }
    void SetResponse(const QByteArray& response) { m_response = response; }

private:
    QTcpServer m_server;
    QByteArray m_response;
    QHash<QTcpSocket*, QByteArray> m_seen;
};

CannedProxy& Proxy()
{
    static CannedProxy* proxy = [] {
        KXFuzz::EnsureWidgetsApplication();
        SetMessageBoxService(std::make_unique<CScriptableMessageBoxService>());
        SetDefaultHttpLimits(HttpLimits{300, kFuzzBodyLimit});
        return new CannedProxy();
    }();
    return *proxy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CannedProxy& proxy = Proxy();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype urlEnd = input.indexOf('\n');
    const qsizetype pageEnd = urlEnd < 0 ? -1 : input.indexOf('\n', urlEnd + 1);
    const QString url = QString::fromUtf8(urlEnd < 0 ? input : input.left(urlEnd));
    const QString page = QString::fromUtf8(urlEnd < 0 ? QByteArray() : input.mid(urlEnd + 1, pageEnd - urlEnd - 1));
    proxy.SetResponse(pageEnd < 0 ? QByteArray() : input.mid(pageEnd + 1));

    QString resolved;
    QString method = QStringLiteral("GET");
    const bool any = KXDesign::ResolveUrlOnPage(page, url, &resolved, &method);
    KXFuzz::Check(any == !url.isEmpty(), "only an empty URL resolves to nothing");
    KXFuzz::Check(!any || !resolved.isEmpty() || url.contains(QLatin1String("::")), "a URL resolves to a text");

    // The resolved address, and a fixed one that always reaches the proxy.
    KXDesign::DownloadBuffer buffer;
    const int32_t count = KXDesign::DownloadURL(nullptr, resolved, &buffer);
    KXFuzz::Check(count == buffer.count && (count > 0) == (buffer.data != nullptr), "count and buffer agree");
    KXFuzz::Check(count <= kFuzzBodyLimit, "a download stays within the limit");
    buffer.Free();

    std::unique_ptr<CHttpRequest> request = CHttpRequest::Create();
    KXFuzz::Check(request->Open(HttpMethod::Get, QStringLiteral("http://fuzz.test/r")) == S_OK, "open");
    const HRESULT sent = request->Send();
    KXFuzz::Check(SUCCEEDED(sent) == (request->Status() > 0), "a response has a status");
    KXFuzz::Check(SUCCEEDED(sent) || request->ResponseBody().isEmpty(), "a failed exchange keeps no body");
    KXFuzz::Check(request->ResponseBody().size() <= kFuzzBodyLimit, "the body stays within the limit");
    KXFuzz::Check(IsHttpUrl(request->FinalUrl()) && request->FinalUrl().scheme() == QLatin1String("http"),
                  "redirects keep the scheme");
    return 0;
}
