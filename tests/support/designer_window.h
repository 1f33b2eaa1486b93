#pragma once
// The designer the way a host application embeds it: made from its ProgID,
// given a report and activated in a top-level host window, so that tests
// reach it through the product's own wiring and real window events.
#include "kx/com/comptr.h"
#include "kx/designer.h"
#include "kx/engine/engine_interfaces.h"

#include <QApplication>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace KXTest {

inline ComPtr<IKXDesigner> CreateDesignerByProgId()
{
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"kxpro.KXDesigner", &clsid), S_OK);
    ComPtr<IKXDesigner> designer;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IKXDesigner::kIID, designer.ReleaseAndGetVoidAddress()),
              S_OK);
    return designer;
}

// Gives the designer the report (unless null), shows the host at the size and
// activates the designer in it. The control window, or null after a failure.
inline QWidget* ActivateDesigner(IKXDesigner* designer, KXEngine::IEngineReport* report, QWidget& host,
                                 QSize size = QSize(900, 700))
{
    if (!designer)
        return nullptr;
    if (report && designer->put_Report(report) != S_OK)
        return nullptr;
    host.resize(size);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
        return nullptr;
    QApplication::setActiveWindow(&host);
    ComPtr<IKXControl> control = ComPtr<IKXDesigner>(designer).As<IKXControl>();
    QWidget* window = nullptr;
    if (!control || control->Activate(&host) != S_OK || control->GetWindow(&window) != S_OK)
        return nullptr;
    host.activateWindow();
    QApplication::processEvents();
    return window;
}

// The first child window of a C++ type; the designer's windows have no
// meta-object of their own, so findChild cannot tell them apart.
template <class T>
T* FindDesignerWindow(QWidget* parent)
{
    for (QWidget* child : parent->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

} // namespace KXTest
