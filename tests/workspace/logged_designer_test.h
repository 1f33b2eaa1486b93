#pragma once
// A designer made from its ProgID over a test's report, with a log of the
// events it fires, activated in a shown 900 by 600 host window.
#include "model/report.h"
#include "model/selection_set.h"
#include "tests/support/designer_window.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/com/connection_point.h"
#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace KXTest {

// The host's event sink: the ids of the events in the order they came.
class EventLog final : public ComObjectImpl<IDispatch> {
public:
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT*) override
    {
        ids.push_back(id);
        return S_OK;
    }
    std::vector<DISPID> ids;
};

class LoggedDesignerTest : public ::testing::Test {
protected:
    // Opens the designer on report; activeHost makes the host the active
    // window before the designer is activated in it.
    void Open(ComPtr<KXEngine::IEngineReport> report, bool activeHost)
    {
        engine = std::move(report);
        designer = CreateDesignerByProgId();
        ASSERT_TRUE(designer);
        ASSERT_EQ(designer->put_Report(engine.Get()), S_OK);
        log = ComPtr<EventLog>(new EventLog);
        ASSERT_EQ(AtlAdvise(designer.Get(), log.Get(), DIID__IKXDesignerEvents, &cookie), S_OK);
        host.resize(900, 600);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        if (activeHost)
            QApplication::setActiveWindow(&host);
        ASSERT_EQ(designer.As<IKXControl>()->Activate(&host), S_OK);
        QApplication::processEvents();
        impl = static_cast<KXDesign::CKXDesigner*>(designer.Get());
    }
    void TearDown() override
    {
        if (cookie)
            AtlUnadvise(designer.Get(), DIID__IKXDesignerEvents, cookie);
        if (designer)
            designer.As<IKXControl>()->Deactivate();
    }
    KXDesign::CDSReport* Report() const { return impl->GetReport(); }
    KXDesign::CSelectionSet* Selection() const { return impl->GetController()->GetSelectionSet(); }
    QWindow* Top() const { return host.windowHandle(); }

    ComPtr<KXEngine::IEngineReport> engine;
    ComPtr<IKXDesigner> designer;
    ComPtr<EventLog> log;
    DWORD cookie = 0;
    QWidget host;
    KXDesign::CKXDesigner* impl = nullptr;
};

} // namespace KXTest
