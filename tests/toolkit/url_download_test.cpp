// Resolving URLs as the control on a hosting page does, and loading pictures
// and texts by file name or URL from a server on a loopback port: absolute
// and relative addresses, failures with their messages, the time-out, the
// body limit and a redirect to a local file.
#include "toolkit/url_download.h"

#include "platform/net/http_request.h"
#include "platform/richedit/code_page.h"
#include "platform/win/message_box.h"
#include "tests/support/page_site.h"
#include "tests/support/test_environment.h"
#include "tests/support/test_http_server.h"
#include "toolkit/resource_strings.h"

#include "kx/com/service_provider.h"
#include "kx/designer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

using namespace KXDesign;
using KXTest::TestHttpServer;

namespace {

// Creates a designer control and, unless the address is null, puts it on a PageSite that reports
// the address. The test is isNull, not isEmpty: a null QString means no SetClientSite call at all,
// while an empty but non-null one would still attach a site. The local site pointer goes away on
// return, yet callers still read the page address through the control.
ComPtr<IUnknown> DesignerOnPage(const QString& address, bool browser = true)
{
    ComPtr<IKXControl> control;
    EXPECT_EQ(CoCreateInstance(CLSID_KXDesigner, nullptr, CLSCTX_ALL, IKXControl::kIID,
                               control.ReleaseAndGetVoidAddress()),
              S_OK);
    if (!address.isNull()) {
        ComPtr<KXTest::PageSite> site(new KXTest::PageSite(address, browser));
        control->SetClientSite(site.Get());
    }
    return control.As<IUnknown>();
}

// Encodes a solid red picture in memory. Only the size matters to the tests, since they tell one
// picture from another by its width.
QByteArray PngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Gives the width in HIMETRIC, hundredths of a millimetre with 2540 to the inch. At 96 dpi 4
// pixels are 4 * 2540 / 96 = 105.8, so 106, and 8 pixels are 211.7, so 212. A null picture gives
// 0, so a failed load shows up as a wrong number and not as a crash.
LONG PictureWidth(IPicture* picture)
{
    OLE_XSIZE_HIMETRIC width = 0;
    if (picture)
        picture->get_Width(&width);
    return width;
}

// Each row names the page, the address as written, the address expected and the verb expected. A
// null page stands for a control on no page, and "-" for a verb the resolver must leave untouched.
TEST(ResolveUrl, TableOfAddressesAndPages)
{
    const QString page = QStringLiteral("http://host:8080/dir/sub/page.html?a=1/2");
    const struct {
        QString page;
        const char* url;
        const char* resolved;
        const char* method;
    } cases[] = {
        {QString(), "POST::http://a.b/x", "http://a.b/x", "POST"},
        {QString(), "GET::pic.png", "pic.png", "GET"},
        {QString(), "AB::http://a.b/x", "AB::http://a.b/x", "-"},  // a prefix is 3 to 9 letters
        {QString(), "//cdn.test/pic.png", "http://cdn.test/pic.png", "-"},
        {QString(), "HTTP://Host/p", "HTTP://Host/p", "-"},
        {QString(), "https://secure.test/p", "https://secure.test/p", "-"},
        {page, "https://secure.test/p", "https://secure.test/p", "-"},  // https is absolute too
        {QString(), "www.example.test/a.png", "http://www.example.test/a.png", "-"},
        {QString(), "a..b/c.png", "a..b/c.png", "-"},
        {QString(), "pic.png", "pic.png", "-"},
        {QString(), "/home/ann/pic.png", "/home/ann/pic.png", "-"},
        {page, "pic.png", "http://host:8080/dir/sub/pic.png", "-"},
        {page, "/img/pic.png", "http://host:8080/img/pic.png", "-"},
        {page, "../up.png", "http://host:8080/dir/sub/../up.png", "-"},
        {QStringLiteral("http://host"), "p.png", "http://host/p.png", "-"},
        {QStringLiteral("http://host"), "/p.png", "http://host/p.png", "-"},
        {QStringLiteral("http://host?x=a/b"), "p.png", "http://host/p.png", "-"},
        {QStringLiteral("https://host/dir/page"), "/p.png", "https://host/p.png", "-"},
        {QStringLiteral("https://host/dir/page"), "p.png", "https://host/dir/p.png", "-"},
        {page, "POST::data.txt", "http://host:8080/dir/sub/data.txt", "POST"},
    };
    for (const auto& c : cases) {
        QString resolved;
        // Preset so that a row without a verb prefix proves the call did not write to the method,
        // not even an empty string.
        QString method = QStringLiteral("-");
        ASSERT_TRUE(ResolveUrlOnPage(c.page, QString::fromUtf8(c.url), &resolved, &method)) << c.url;
        EXPECT_EQ(resolved, QString::fromUtf8(c.resolved)) << c.url << " on " << c.page.toStdString();
        EXPECT_EQ(method, QString::fromUtf8(c.method)) << c.url;
    }
    QString resolved;
    // An empty address is the one input here that fails, even with a page to resolve against.
    EXPECT_FALSE(ResolveUrlOnPage(page, QString(), &resolved, nullptr));
}

TEST(ResolveUrl, PageAddressComesFromTheControlsSite)
{
    const QString page = QStringLiteral("http://host/app/index.html");
    // The flag is passed on to PageSite, and both kinds of site must yield the same page address
    // and the same resolved URL.
    for (const bool browser : {true, false}) {
        ComPtr<IUnknown> control = DesignerOnPage(page, browser);
        EXPECT_EQ(PageAddressOfSite(control.Get()), page);
        QString resolved;
        ASSERT_TRUE(ResolveUrl(control.Get(), QStringLiteral("pic.png"), &resolved, nullptr));
        EXPECT_EQ(resolved, QStringLiteral("http://host/app/pic.png"));
    }
    // Without a site, or with a site that offers no page, nothing is relative.
    ComPtr<IUnknown> bare = DesignerOnPage(QString());
    EXPECT_EQ(PageAddressOfSite(bare.Get()), QString());
    EXPECT_EQ(PageAddressOfSite(nullptr), QString());
    QString resolved;
    // A null control is no error: the call succeeds and hands the relative name back unchanged.
    // The method pointer may be null as well.
    ASSERT_TRUE(ResolveUrl(nullptr, QStringLiteral("pic.png"), &resolved, nullptr));
    EXPECT_EQ(resolved, QStringLiteral("pic.png"));
}

// Gives each test its own server with one picture and one text. The server's request list and the
// list of shown message boxes are the evidence the tests read, so a test that counts entries has
// to clear them between its steps.
class UrlDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests assert exact numbers of shown messages, so none from an earlier test may be
        // left when one starts.
        KXTest::ResetScriptableServices();
        ASSERT_TRUE(server.Start());
        png = PngBytes(4, 2);
        server.Serve("/pics/back.png", png);
        // Served in code page 936, whose bytes for the Chinese characters differ from UTF-8.
        // Getting the same text back therefore shows that the loader decodes the body and does not
        // just take it as UTF-8.
        server.Serve("/docs/readme.txt", KXPlatform::EncodeCodePage(QStringLiteral("说明 text"), 936));
    }
    // The limits are a default shared by the whole process. Restoring them here also covers a test
    // that a failed ASSERT ends early, so small limits can't leak into the next one.
    void TearDown() override { KXPlatform::SetDefaultHttpLimits(KXPlatform::HttpLimits()); }

    KXPlatform::CScriptableMessageBoxService& Boxes() { return KXTest::MessageBoxes(); }
    // The one message shown: the URL's failure with the reason of reasonId.
    void ExpectFailureShown(const QString& url, UINT reasonId)
    {
        // Exactly one box must have been shown since the last Reset. A failed ASSERT leaves only
        // this helper, which keeps Last() from being read when there is no box.
        ASSERT_EQ(Boxes().Shown().size(), 1);
        // 16 is MB_ICONERROR with the plain OK button.
        EXPECT_EQ(Boxes().Last()->flags, 16u);
        // The two-argument arg() fills both places in one pass, so a percent sequence inside the
        // URL is not mistaken for the second placeholder.
        EXPECT_EQ(Boxes().Last()->text, QStringLiteral("未能从'%1'载入报表数据，检查此URL及响应数据，错误提示：%2。")
                                            .arg(url, KXReuse::GetResString(reasonId)));
    }

    TestHttpServer server;
    QByteArray png;
};

TEST_F(UrlDownload, PicturesAndTextsByAbsoluteAndRelativeUrl)
{
    ComPtr<IPicture> picture;
    ASSERT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), server.Url(QStringLiteral("/pics/back.png")),
                                       nullptr),
              S_OK);
    EXPECT_EQ(PictureWidth(picture.Get()), 106);  // 4 pixels at 96 dpi in HIMETRIC
    EXPECT_EQ(LoadTextFromFileOrUrl(server.Url(QStringLiteral("/docs/readme.txt")), nullptr),
              QStringLiteral("说明 text"));

    // The page lies in /pics/ and its query again holds a slash, so "back.png" must resolve to
    // /pics/back.png.
    ComPtr<IUnknown> control = DesignerOnPage(server.Url(QStringLiteral("/pics/page.html?from=test/1")));
    // Drops the two absolute downloads above, so that indexes 0 and 1 below are the two relative
    // ones in the order they are made.
    server.ClearRequests();
    ASSERT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), QStringLiteral("back.png"), control.Get()),
              S_OK);
    EXPECT_EQ(PictureWidth(picture.Get()), 106);
    // A leading slash counts from the server's root and not from the page's directory /pics/.
    EXPECT_EQ(LoadTextFromFileOrUrl(QStringLiteral("/docs/readme.txt"), control.Get()), QStringLiteral("说明 text"));
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[0].path, "/pics/back.png");
    EXPECT_EQ(server.Requests()[1].path, "/docs/readme.txt");
    EXPECT_TRUE(Boxes().Shown().isEmpty());

    // A download keeps every byte; a file is read up to its first NUL.
    server.Serve("/nul.txt", QByteArray("ab\0cd", 5));
    // The explicit length 5 is needed on both sides, because a NUL-terminated reading would stop
    // after "ab".
    EXPECT_EQ(LoadTextFromUrl(server.Url(QStringLiteral("/nul.txt")), nullptr), QString::fromUtf16(u"ab\0cd", 5));

    // DownloadURL returns the number of bytes and leaves them in the buffer, which the caller must
    // Free. The comparison copies the bytes out before that, as Free resets data to null.
    DownloadBuffer buffer;
    ASSERT_EQ(DownloadURL(nullptr, server.Url(QStringLiteral("/pics/back.png")), &buffer), png.size());
    EXPECT_EQ(QByteArray(static_cast<const char*>(buffer.data), buffer.count), png);
    buffer.Free();
    EXPECT_EQ(buffer.data, nullptr);
}

TEST_F(UrlDownload, FileOrUrlOrderDependsOnTheSite)
{
    const QString file = KXTest::TempDir() + QStringLiteral("/local.png");
    {
        // The inner scope closes the file, which flushes it to disk before the first load. It is 8
        // pixels wide, so its 212 can't be confused with the 106 of the served picture.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(PngBytes(8, 8));
    }
    // Without a site the file comes first; a file path is never requested.
    ComPtr<IPicture> picture;
    ASSERT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), file, nullptr), S_OK);
    EXPECT_EQ(PictureWidth(picture.Get()), 212);
    // With a site on no page the path stays a path: no request, no message.
    ComPtr<IUnknown> bare = DesignerOnPage(QString());
    ASSERT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), file, bare.Get()), S_OK);
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(Boxes().Shown().isEmpty());

    // With a site on a page the URL comes first, then the file.
    ComPtr<IUnknown> control = DesignerOnPage(server.Url(QStringLiteral("/pics/page.html")));
    // The path starts with a slash and so resolves to the server's root, where nothing is served
    // under it. That request fails with a message, then the local file loads: S_OK and one shown
    // box go together here.
    ASSERT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), file, control.Get()), S_OK);
    EXPECT_EQ(PictureWidth(picture.Get()), 212);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].path, file.toUtf8());
    ExpectFailureShown(server.Url(file), kMsgDownloadBadStatus);

    // No name, and a bare name that is neither a file nor a reachable URL.
    Boxes().Reset();
    EXPECT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), QString(), nullptr), E_FAIL);
    EXPECT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), QStringLiteral("nothing.png"), nullptr),
              E_FAIL);
    // ReleaseAndGetAddressOf dropped the picture loaded before, so null shows that the failed
    // loads put nothing in its place.
    EXPECT_EQ(picture.Get(), nullptr);
    EXPECT_EQ(LoadTextFromFileOrUrl(QString(), nullptr), QString());
    EXPECT_TRUE(Boxes().Shown().isEmpty());
}

TEST_F(UrlDownload, NotFoundShowsTheStatusReason)
{
    const QString url = server.Url(QStringLiteral("/pics/missing.png"));
    ComPtr<IPicture> picture;
    // With no control the name is tried as a file first, and only the failed download that follows
    // may show a box.
    EXPECT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), url, nullptr), E_FAIL);
    EXPECT_EQ(picture.Get(), nullptr);
    ExpectFailureShown(url, kMsgDownloadBadStatus);

    // A body that is no picture loads nothing, without a message of its own.
    Boxes().Reset();
    // The request itself succeeds here; the load fails because the text can't be read as a
    // picture.
    EXPECT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), server.Url(QStringLiteral("/docs/readme.txt")),
                                       nullptr),
              E_FAIL);
    EXPECT_TRUE(Boxes().Shown().isEmpty());
}

TEST_F(UrlDownload, SlowAnswerAndLargeBodyAndRedirectToAFileFail)
{
    TestHttpServer::Response hang;
    hang.hang = true;
    server.Serve("/slow.txt", hang);
    server.Serve("/big.txt", QByteArray(4096, 'b'));
    const QString local = KXTest::TempDir() + QStringLiteral("/secret.png");
    {
        // A valid picture is written, so following the redirect to it would succeed and be noticed
        // by the checks below.
        QFile out(local);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(png);
    }
    server.Serve("/to-file.png", TestHttpServer::Redirect(302, "file://" + local.toUtf8()));
    KXPlatform::SetDefaultHttpLimits(KXPlatform::HttpLimits{150, 1024});

    const struct {
        const char* path;
        UINT reason;
    } cases[] = {
        {"/slow.txt", kMsgDownloadSendFailed},
        {"/big.txt", kMsgDownloadNoMemory},
        {"/to-file.png", kMsgDownloadBadStatus},
    };
    for (const auto& c : cases) {
        // ExpectFailureShown wants a single box, so each case has to start from none.
        Boxes().Reset();
        const QString url = server.Url(QString::fromLatin1(c.path));
        DownloadBuffer buffer;
        // A failed download returns 0 and leaves data null, so there is nothing to Free.
        EXPECT_EQ(DownloadURL(nullptr, url, &buffer), 0) << c.path;
        EXPECT_EQ(buffer.data, nullptr);
        ExpectFailureShown(url, c.reason);
    }
    Boxes().Reset();
    ComPtr<IPicture> picture;
    // The same redirect through the picture loader, which must not reach the local file by its own
    // route either.
    EXPECT_EQ(LoadPictureFromFileOrUrl(picture.ReleaseAndGetAddressOf(), server.Url(QStringLiteral("/to-file.png")),
                                       nullptr),
              E_FAIL);
    EXPECT_EQ(picture.Get(), nullptr);
}

TEST_F(UrlDownload, OnlyGetOrPostAndOnlyHttpSchemesAreSent)
{
    server.Serve("/form", "posted");
    // The prefix picks the verb and is cut off before sending; the POST goes out with an empty
    // body.
    EXPECT_EQ(LoadTextFromUrl(QStringLiteral("POST::") + server.Url(QStringLiteral("/form")), nullptr),
              QStringLiteral("posted"));
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].method, "POST");
    EXPECT_TRUE(server.Requests()[0].body.isEmpty());

    // Any other verb or scheme is refused before anything is sent.
    server.ClearRequests();
    const QString deleteUrl = server.Url(QStringLiteral("/form"));
    EXPECT_EQ(LoadTextFromUrl(QStringLiteral("DELETE::") + deleteUrl, nullptr), QString());
    // The message names the address without its "DELETE::" prefix.
    ExpectFailureShown(deleteUrl, kMsgDownloadCannotOpen);
    for (const char* url : {"ftp://files.test/a.txt", "file:///etc/hostname"}) {
        Boxes().Reset();
        EXPECT_EQ(LoadTextFromUrl(QString::fromLatin1(url), nullptr), QString()) << url;
        ExpectFailureShown(QString::fromLatin1(url), kMsgDownloadCannotOpen);
    }
    // Covers the DELETE above too, since the list was cleared just before it.
    EXPECT_TRUE(server.Requests().isEmpty());

    // A path or a Windows file name is no URL: nothing is sent or shown.
    Boxes().Reset();
    for (const char* name : {"/tmp/none.txt", "C:\\none.txt", "none.txt"})
        EXPECT_EQ(LoadTextFromUrl(QString::fromLatin1(name), nullptr), QString()) << name;
    EXPECT_TRUE(Boxes().Shown().isEmpty());
}

} // namespace
