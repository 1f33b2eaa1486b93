// The report's background picture named by BackImageFile, loaded through the
// designer from a loopback server by absolute URL and relative to the page
// that hosts the control, and painted behind the bands in page view.
#include "workspace/kx_designer.h"

#include "model/report.h"
#include "platform/win/message_box.h"
#include "tests/support/page_site.h"
#include "tests/support/test_environment.h"
#include "tests/support/test_http_server.h"

#include "kx/designer.h"
#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QWidget>

using namespace KXDesign;
using KXTest::TestHttpServer;

namespace {

// Serves small one-colour PNGs from a loopback HTTP server and checks which of them the designer
// fetches and paints behind the bands. Open hands the picture name to an engine report, gives the
// control a client site when a page is passed, then sets the report and activates; Corner switches
// to page view and samples one pixel. Since each served path has its own colour, the sampled pixel
// tells which file was loaded, and the server's request log tells how often.
QByteArray PngBytes(QColor color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    // A solid fill makes the sampled colour the same wherever in the picture the pixel falls.
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

class BackgroundPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        ASSERT_TRUE(server.Start());
        server.Serve("/site/back.png", PngBytes(Qt::red));
        server.Serve("/other.png", PngBytes(Qt::blue));
        ASSERT_EQ(CoCreateInstance(CLSID_KXDesigner, nullptr, CLSCTX_ALL, IKXDesigner::kIID,
                                   designer.ReleaseAndGetVoidAddress()),
                  S_OK);
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        host.resize(500, 400);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, and then designer may still be
        // null.
        if (designer)
            designer.As<IKXControl>()->Deactivate();
    }

    // Activates the designer on a report whose background is file, on a page when given.
    CDSReport* Open(const QString& file, const QString& page = QString())
    {
        engine->PutText(u"BackImageFile", reinterpret_cast<LPCOLESTR>(file.utf16()));
        // Only a null string means no page. The site is set before the report and the activation,
        // so the page address is known by the time a relative name has to be resolved.
        if (!page.isNull()) {
            ComPtr<KXTest::PageSite> site(new KXTest::PageSite(page, true));
            designer.As<IKXControl>()->SetClientSite(site.Get());
        }
        designer->put_Report(engine.Get());
        designer.As<IKXControl>()->Activate(&host);
        return static_cast<CKXDesigner*>(designer.Get())->GetReport();
    }
    // The colour at the top left of the band container.
    QColor Corner()
    {
        designer->put_ViewMode(kViewModePage);
        auto* impl = static_cast<CKXDesigner*>(designer.Get());
        QWidget* container = impl->GetController()->GetSite()->GetBandContainerWindow();
        return container->grab().toImage().pixelColor(2, 2);
    }

    // Members are destroyed in reverse order, so host goes before designer and server goes last;
    // TearDown deactivates the control while host still exists.
    TestHttpServer server;
    ComPtr<IKXDesigner> designer;
    ComPtr<KXEngine::IEngineReport> engine;
    QWidget host;
};

TEST_F(BackgroundPicture, LoadsFromAnAbsoluteUrlAndPaintsInPageView)
{
    CDSReport* report = Open(server.Url(QStringLiteral("/site/back.png")));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->BackgroundPicture(), nullptr);
    EXPECT_EQ(Corner(), QColor(Qt::red));
    EXPECT_TRUE(KXTest::MessageBoxes().Shown().isEmpty());

    // A new name loads anew; an embedded picture takes its place without a download.
    report->SetBackImageFile(server.Url(QStringLiteral("/other.png")));
    EXPECT_EQ(Corner(), QColor(Qt::blue));
    // One request for each name: asking for the picture again and painting it twice added no
    // download.
    ASSERT_EQ(server.Requests().size(), 2);
    server.ClearRequests();
    // The argument is evaluated first, so the downloaded picture is still there to be passed in as
    // the embedded one.
    report->SetBackImage(report->BackgroundPicture());
    EXPECT_EQ(report->BackgroundPicture(), nullptr);
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(BackgroundPicture, ResolvesARelativeNameAgainstTheHostingPage)
{
    CDSReport* report = Open(QStringLiteral("back.png"), server.Url(QStringLiteral("/site/index.html?user=ann")));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->BackgroundPicture(), nullptr);
    ASSERT_EQ(server.Requests().size(), 1);
    // The page's last segment and its query are dropped: /site/index.html?user=ann with back.png
    // gives /site/back.png.
    EXPECT_EQ(server.Requests()[0].path, "/site/back.png");
    EXPECT_EQ(Corner(), QColor(Qt::red));
}

TEST_F(BackgroundPicture, AMissingPictureLeavesNoneAfterTheDownloadMessage)
{
    const QString url = server.Url(QStringLiteral("/site/missing.png"));
    CDSReport* report = Open(url);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->BackgroundPicture(), nullptr);
    ASSERT_EQ(KXTest::MessageBoxes().Shown().size(), 1);
    EXPECT_TRUE(KXTest::MessageBoxes().Last()->text.contains(url));
    // With no picture to paint, the corner shows plain white.
    EXPECT_EQ(Corner(), QColor(Qt::white));
}

} // namespace
