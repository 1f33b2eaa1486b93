#pragma once
// The HTTP request object: one synchronous GET or POST to an http or https
// address, with a time-out and a limit on the size of the response body.
#include "kx/com/hresult.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

namespace KXPlatform {

enum class HttpMethod { Get, Post };

// HRESULT_FROM_WIN32(ERROR_TIMEOUT): no complete answer within the time-out.
constexpr HRESULT E_HTTP_TIMEOUT = MakeHResult(0x800705B4u);

struct HttpLimits {
    int timeoutMs = 30000;                     // the whole exchange, redirects included
    qint64 maxBodyBytes = 64LL * 1024 * 1024;  // a longer body is refused
};
// The limits every new request starts with; Set returns the previous ones.
HttpLimits DefaultHttpLimits();
HttpLimits SetDefaultHttpLimits(const HttpLimits& limits);

// An absolute http or https address with a host.
bool IsHttpUrl(const QUrl& url);

class CHttpRequest {
public:
    // Null without an application object to run the exchange on.
    static std::unique_ptr<CHttpRequest> Create();
    ~CHttpRequest();
    CHttpRequest(const CHttpRequest&) = delete;
    CHttpRequest& operator=(const CHttpRequest&) = delete;

    void SetLimits(const HttpLimits& limits) { m_limits = limits; }
    const HttpLimits& Limits() const { return m_limits; }

    // E_INVALIDARG for anything but an absolute http or https address.
    HRESULT Open(HttpMethod method, const QString& url);
    // Runs the exchange, blocking (user input is held back meanwhile). S_OK
    // when a response came, whatever its status; E_HTTP_TIMEOUT past the
    // time-out; E_OUTOFMEMORY for a body over the limit; E_UNEXPECTED before
    // Open; E_FAIL when the connection or the transfer failed. Redirects are
    // followed only to the same scheme: another one leaves the redirect
    // response as the answer.
    HRESULT Send(const QByteArray& body = QByteArray());

    // The status of the last response (0 before one came).
    int Status() const { return m_status; }
    const QByteArray& ResponseBody() const { return m_body; }
    // The address the response came from, after the redirects followed.
    const QUrl& FinalUrl() const { return m_finalUrl; }

    // Redirects followed at most before the exchange fails.
    static constexpr int kMaxRedirects = 10;

private:
    CHttpRequest() = default;

    HttpLimits m_limits = DefaultHttpLimits();
    HttpMethod m_method = HttpMethod::Get;
    QUrl m_url;
    bool m_opened = false;
    int m_status = 0;
    QByteArray m_body;
    QUrl m_finalUrl;
};

} // namespace KXPlatform
