/*
 * Constructing a DesignerWindow shows the host, activates the designer in it and fetches its
 * window, so Open can follow at once; the destructor deactivates the designer while its host still
 * exists.
 */
#pragma once
// A designer activated in a shown offscreen window, for the benchmarks.
#include "bench/large_report.h"
#include "workspace/kx_designer.h"

#include <QApplication>
#include <QWidget>

namespace KXBench {

template <class T>
T* FindWindow(QWidget* parent)
{
    // findChildren descends through every level. The first match is returned, and the parent
    // itself is not tested.
    for (QWidget* child : parent->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

struct DesignerWindow {
    QWidget host;
    ComPtr<KXDesign::CKXDesigner> designer{new KXDesign::CKXDesigner()};
    QWidget* window = nullptr;

    DesignerWindow()
    {
        host.resize(1280, 900);
        host.show();
        if (FAILED(designer->Activate(&host)) || FAILED(designer->GetWindow(&window)) || !window)
            Fail("cannot activate the designer");
        // Lets pending show and layout events run before a benchmark starts.
        QApplication::processEvents();
    }
    ~DesignerWindow() { designer->Deactivate(); }

    void Open(IEngineReport* report)
    {
        if (FAILED(designer->put_Report(report)))
            Fail("put_Report failed");
    }
};

} // namespace KXBench
