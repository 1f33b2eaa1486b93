#pragma once
// The fixture of a designer made from its ProgID and activated over a
// report in a shown host window, and a folder for the files a test writes.
#include "tests/support/designer_window.h"
#include "workspace/kx_designer.h"

#include "kx/designer.h"
#include "kx/engine/engine_interfaces.h"

#include <QSize>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace KXTest {

// A folder of the test's own. Listed as a base before the designer fixture,
// it outlives the designer.
struct TestFolder {
    QTemporaryDir folder;
};

class DesignerFixture : public ::testing::Test {
protected:
    // Makes the designer and activates it over report in the host.
    void OpenDesigner(KXEngine::IEngineReport* report, QSize size = QSize(900, 700))
    {
        designer = CreateDesignerByProgId();
        window = ActivateDesigner(designer.Get(), report, host, size);
        ASSERT_NE(window, nullptr);
        impl = static_cast<KXDesign::CKXDesigner*>(designer.Get());
    }
    void TearDown() override
    {
        if (designer)
            designer.As<IKXControl>()->Deactivate();
    }
    // Real input goes through the top-level window, as the window system delivers it.
    QWindow* Top() const { return host.windowHandle(); }

    ComPtr<KXEngine::IEngineReport> engine;
    ComPtr<IKXDesigner> designer;
    QWidget host;
    QWidget* window = nullptr;
    KXDesign::CKXDesigner* impl = nullptr;
};

} // namespace KXTest
