/*
 * Runs one blocking HTTP exchange at a time on a private event loop, network manager and timer
 * that live only as long as the call. Open validates the address and arms the object, and Send
 * then loops over redirect hops until a final response, a failure or the time-out. Status, body
 * and final address are reset at the start of Send and filled in only on success. Process-wide
 * default limits are kept in one static object, and a request copies them when it is created.
 */
#include "platform/net/http_request.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace KXPlatform {

namespace {

HttpLimits& StoredLimits()
{
    static HttpLimits limits;
    return limits;
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Errors below the HTTP layer: no response came at all.
bool IsTransportError(QNetworkReply::NetworkError error)
{
    // Qt numbers network and proxy errors below ContentAccessDenied, and HTTP content and server
    // errors from there up. A 404 therefore passes as a response with a status, while a refused
    // connection does not.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { delete reply; }
};

} // namespace

HttpLimits DefaultHttpLimits() { return StoredLimits(); }

HttpLimits SetDefaultHttpLimits(const HttpLimits& limits)
{
    // This has to be a copy, because StoredLimits returns a reference and the next line overwrites
    // what it refers to.
    const HttpLimits previous = StoredLimits();
    StoredLimits() = limits;
    return previous;
}

bool IsHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

std::unique_ptr<CHttpRequest> CHttpRequest::Create()
{
    if (!QCoreApplication::instance())
        return nullptr;
    return std::unique_ptr<CHttpRequest>(new CHttpRequest());
}

CHttpRequest::~CHttpRequest() = default;

HRESULT CHttpRequest::Open(HttpMethod method, const QString& url)
{
    // Cleared before the address is checked, so after a failed Open a Send returns E_UNEXPECTED
    // instead of using the earlier address.
    m_opened = false;
    m_status = 0;
    m_body.clear();
    const QUrl parsed(url, QUrl::StrictMode);
    if (!IsHttpUrl(parsed))
        return E_INVALIDARG;
    m_method = method;
    m_url = parsed;
    m_finalUrl = parsed;
    m_opened = true;
    return S_OK;
}

HRESULT CHttpRequest::Send(const QByteArray& body)
{
    if (!m_opened)
        return E_UNEXPECTED;
    m_status = 0;
    m_body.clear();
    m_finalUrl = m_url;

    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // Started once, outside the loop, so all hops share one time budget. A negative value becomes
    // 0, which fires as soon as the event loop runs.
    timer.start(std::max(0, m_limits.timeoutMs));
    const qint64 limit = std::max<qint64>(0, m_limits.maxBodyBytes);

    HttpMethod method = m_method;
    QUrl url = m_url;
    for (int redirects = 0;; ++redirects) {
        if (timedOut)
            return E_HTTP_TIMEOUT;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (method == HttpMethod::Post)
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        // Declared inside the loop, so each hop's reply is deleted before the next request and
        // before the manager that is its parent.
        std::unique_ptr<QNetworkReply, ReplyDeleter> reply(method == HttpMethod::Post ? manager.post(request, body)
                                                                                      : manager.get(request));
        // Starts empty on each hop, so the body of a followed redirect neither counts towards the
        // limit nor ends up in the result.
        QByteArray received;
        bool overLimit = false;
        // Collects what has arrived and stops once the total exceeds the limit. With a limit of
        // 10, a body of 10 bytes passes and the 11th byte ends the exchange.
        auto take = [&] {
            received += reply->readAll();
            if (received.size() > limit) {
                overLimit = true;
                loop.quit();
            }
        };
        // A declared length over the limit ends the exchange at the headers, before the body is
        // downloaded.
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limit) {
                overLimit = true;
                loop.quit();
            }
        });
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished will not emit finished again, so entering the loop
        // then would wait for the timer.
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Picks up bytes still unread when the reply finished. This can itself set overLimit, so
        // the check has to follow it.
        if (!timedOut && !overLimit)
            take();
        // The loop can also end with neither flag set and the reply unfinished, for instance when
        // the application quits; that is reported as a time-out.
        if (timedOut || overLimit || !reply->isFinished()) {
            // Disconnect first, because abort emits finished and would otherwise call back into
            // this loop.
            reply->disconnect(&loop);
            reply->abort();
            return overLimit ? E_OUTOFMEMORY : E_HTTP_TIMEOUT;
        }
        if (IsTransportError(reply->error()))
            return E_FAIL;
        // A missing attribute converts to 0, which the next check turns into a failure.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status <= 0)
            return E_FAIL;
        if (IsRedirect(status)) {
            const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location").trimmed());
            const QUrl target = url.resolved(location);
            // Only to the scheme the request was made with; otherwise the
            // redirect itself is the answer.
            if (!location.isEmpty() && target.isValid() && target.scheme() == url.scheme() && IsHttpUrl(target)) {
                // The counter holds the redirects already followed, so ten are followed and the
                // eleventh fails.
                if (redirects >= kMaxRedirects)
                    return E_FAIL;
                // 307 and 308 repeat the same method and body. After the others a POST continues
                // as a GET without its body.
                if (status != 307 && status != 308)
                    method = HttpMethod::Get;
                url = target;
                continue;
            }
        }
        m_status = status;
        m_body = received;
        m_finalUrl = url;
        return S_OK;
    }
}

} // namespace KXPlatform
