// The HTTP request object against a server on a loopback port: methods,
// statuses, the time-out, the body limit and which redirects it follows.
#include "platform/net/http_request.h"

#include "tests/support/test_http_server.h"

#include <gtest/gtest.h>

#include <QTcpServer>

using namespace KXPlatform;
using KXTest::TestHttpServer;

namespace {

// The fixture is rebuilt for each test, so routes and the request log start empty and no test
// depends on the order they run in.
class HttpRequestTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // A request opened on the server's path.
    std::unique_ptr<CHttpRequest> Opened(const QString& path, HttpMethod method = HttpMethod::Get)
    {
        std::unique_ptr<CHttpRequest> request = CHttpRequest::Create();
        EXPECT_TRUE(request);
        // EXPECT is used because ASSERT returns without a value and compiles only in void
        // functions.
        EXPECT_EQ(request->Open(method, server.Url(path)), S_OK);
        return request;
    }

    TestHttpServer server;
};

TEST_F(HttpRequestTest, StartsWithTheDefaultLimits)
{
    const HttpLimits limits = DefaultHttpLimits();
    EXPECT_EQ(limits.timeoutMs, 30000);
    EXPECT_EQ(limits.maxBodyBytes, 64LL * 1024 * 1024);
    EXPECT_EQ(CHttpRequest::Create()->Limits().timeoutMs, 30000);
    // The defaults are shared by requests created later, so the old ones are kept and put back at
    // the end. The checks are EXPECTs, which carry on after a failure and so still reach that
    // restore.
    const HttpLimits previous = SetDefaultHttpLimits(HttpLimits{500, 10});
    EXPECT_EQ(CHttpRequest::Create()->Limits().maxBodyBytes, 10);
    SetDefaultHttpLimits(previous);
}

TEST_F(HttpRequestTest, OpensOnlyAbsoluteHttpAndHttpsAddresses)
{
    const struct {
        const char* url;
        HRESULT result;
    } cases[] = {
        {"http://127.0.0.1/x", S_OK},     {"HTTPS://example.test/a?b=1", S_OK},
        {"file:///etc/hostname", E_INVALIDARG}, {"ftp://example.test/x", E_INVALIDARG},
        {"/relative/path", E_INVALIDARG},  {"pic.png", E_INVALIDARG},
        {"http:///nohost", E_INVALIDARG},  {"javascript:alert(1)", E_INVALIDARG},
        {"", E_INVALIDARG},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CHttpRequest> request = CHttpRequest::Create();
        EXPECT_EQ(request->Open(HttpMethod::Get, QString::fromLatin1(c.url)), c.result) << c.url;
    }
    std::unique_ptr<CHttpRequest> unopened = CHttpRequest::Create();
    // Send needs a successful Open first; without one it reports E_UNEXPECTED.
    EXPECT_EQ(unopened->Send(), E_UNEXPECTED);
}

TEST_F(HttpRequestTest, GetAndPostReturnStatusAndBody)
{
    // The length 11 (5 + 1 + 5) is given because the body holds a zero byte; a plain C string
    // would end after "hello".
    server.Serve("/data", QByteArray("hello\0world", 11));
    auto get = Opened(QStringLiteral("/data"));
    ASSERT_EQ(get->Send(), S_OK);
    EXPECT_EQ(get->Status(), 200);
    EXPECT_EQ(get->ResponseBody(), QByteArray("hello\0world", 11));

    auto post = Opened(QStringLiteral("/data"), HttpMethod::Post);
    ASSERT_EQ(post->Send("a=1"), S_OK);
    // Fatal, because the lines below index both entries of the log.
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[1].method, "POST");
    EXPECT_EQ(server.Requests()[1].body, "a=1");

    // An error status is a response too.
    auto missing = Opened(QStringLiteral("/missing"));
    // Send's result tells only whether a response came back; the HTTP outcome is in Status.
    ASSERT_EQ(missing->Send(), S_OK);
    EXPECT_EQ(missing->Status(), 404);
    EXPECT_EQ(missing->ResponseBody(), "not found");
}

TEST_F(HttpRequestTest, NoAnswerWithinTheTimeOutFails)
{
    TestHttpServer::Response hang;
    hang.hang = true;
    server.Serve("/slow", hang);
    auto request = Opened(QStringLiteral("/slow"));
    // 100 ms instead of the default 30 seconds keeps the test short.
    request->SetLimits(HttpLimits{100, 1024});
    EXPECT_EQ(request->Send(), E_HTTP_TIMEOUT);
    EXPECT_EQ(request->Status(), 0);
    EXPECT_TRUE(request->ResponseBody().isEmpty());
}

TEST_F(HttpRequestTest, ABodyOverTheLimitIsRefused)
{
    TestHttpServer::Response big{200, "OK", {}, QByteArray(5000, 'x')};
    server.Serve("/big", big);
    // Set only after "/big" is registered, so that route announces its 5000 bytes and "/stream"
    // does not.
    big.sendLength = false;  // no announced length: counted while it streams in
    server.Serve("/stream", big);
    server.Serve("/fits", QByteArray(1000, 'y'));
    for (const char* path : {"/big", "/stream"}) {
        auto request = Opened(QString::fromLatin1(path));
        request->SetLimits(HttpLimits{30000, 1000});
        EXPECT_EQ(request->Send(), E_OUTOFMEMORY) << path;
        EXPECT_TRUE(request->ResponseBody().isEmpty());
    }
    auto fits = Opened(QStringLiteral("/fits"));
    fits->SetLimits(HttpLimits{30000, 1000});
    ASSERT_EQ(fits->Send(), S_OK);
    // The body is exactly as long as the limit, 1000 bytes, so the limit itself is still allowed.
    EXPECT_EQ(fits->ResponseBody().size(), 1000);
}

TEST_F(HttpRequestTest, FollowsRedirectsOnlyToTheSameScheme)
{
    server.Serve("/target", "arrived");
    server.Serve("/moved", TestHttpServer::Redirect(302, "/target"));
    server.Serve("/to-file", TestHttpServer::Redirect(301, "file:///etc/hostname"));
    // Only the scheme differs from an address that would answer, so nothing but the scheme change
    // can stop this redirect.
    server.Serve("/to-https", TestHttpServer::Redirect(307, server.Url(QStringLiteral("/target")).replace("http:", "https:").toLatin1()));
    server.Serve("/loop", TestHttpServer::Redirect(302, "/loop"));

    auto moved = Opened(QStringLiteral("/moved"), HttpMethod::Post);
    ASSERT_EQ(moved->Send("x"), S_OK);
    EXPECT_EQ(moved->Status(), 200);
    EXPECT_EQ(moved->ResponseBody(), "arrived");
    EXPECT_EQ(moved->FinalUrl(), QUrl(server.Url(QStringLiteral("/target"))));
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[1].method, "GET");  // a 302 after a POST fetches with GET

    for (const char* path : {"/to-file", "/to-https"}) {
        // The log grows across requests; clearing it makes the count of 1 below mean that the
        // redirect was not followed.
        server.ClearRequests();
        auto request = Opened(QString::fromLatin1(path));
        // A redirect that is not followed is no failure: the caller gets the redirect response
        // itself, and the final address stays the one opened.
        ASSERT_EQ(request->Send(), S_OK) << path;
        EXPECT_NE(request->Status(), 200) << path;
        EXPECT_EQ(request->FinalUrl(), QUrl(server.Url(QString::fromLatin1(path))));
        EXPECT_EQ(server.Requests().size(), 1) << path;
    }

    server.ClearRequests();
    auto loop = Opened(QStringLiteral("/loop"));
    EXPECT_EQ(loop->Send(), E_FAIL);
    // The first request plus each redirect followed: a limit of 5 would give 6 requests before
    // Send gives up.
    EXPECT_EQ(server.Requests().size(), CHttpRequest::kMaxRedirects + 1);
}

TEST_F(HttpRequestTest, ARefusedConnectionFails)
{
    // Listening on port 0 lets the system pick a free port; once closed, nothing listens there and
    // a connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    std::unique_ptr<CHttpRequest> request = CHttpRequest::Create();
    ASSERT_EQ(request->Open(HttpMethod::Get, QStringLiteral("http://127.0.0.1:%1/x").arg(port)), S_OK);
    EXPECT_EQ(request->Send(), E_FAIL);
    EXPECT_EQ(request->Status(), 0);
}

} // namespace
