#pragma once
// The layout frame of a design of its own, created in a shown 640 by 480
// host, and the test paper of 800 by 1000 pixels.
#include "model/report.h"
#include "workspace/band_container_wnd.h"
#include "workspace/layout_frame_wnd.h"
#include "workspace/layout_panel_wnd.h"
#include "workspace/kx_designer.h"

#include "kx/engine/engine.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace KXTest {

// 800 by 1000 pixel paper, margins 40 left and right, 60 top and bottom.
inline void SetTestPaper(KXDesign::CDSReport& report)
{
    report.PaperWidth().SetPixelsX(800, report);
    report.PaperLength().SetPixelsY(1000, report);
    report.LeftMargin().SetPixelsX(40, report);
    report.RightMargin().SetPixelsX(40, report);
    report.TopMargin().SetPixelsY(60, report);
    report.BottomMargin().SetPixelsY(60, report);
}

class LayoutFrameTest : public ::testing::Test {
protected:
    // A new design over a new engine report, not loaded yet.
    void MakeDesigner()
    {
        designer = std::make_unique<KXDesign::CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
    }
    // Shows the host and creates the frame over the whole of it.
    void ShowFrame()
    {
        host.resize(640, 480);
        host.show();
        frame = std::make_unique<KXDesign::CLayoutFrameWnd>(designer.get());
        ASSERT_TRUE(frame->Create(&host, QRect(0, 0, 640, 480)));
        panel = frame->GetLayoutPanel();
        container = frame->GetBandContainer();
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        frame.reset();
    }

    QWidget host;
    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<KXDesign::CKXDesigner> designer;
    KXDesign::CDSReport* report = nullptr;
    std::unique_ptr<KXDesign::CLayoutFrameWnd> frame;
    KXDesign::CLayoutPanelWnd* panel = nullptr;
    KXDesign::CBandContainerWnd* container = nullptr;
};

} // namespace KXTest
