#pragma once
// A designer with a blank report and one report header whose cell is laid
// out at a known place, for the control and band cell tests.
#include "model/band_cell.h"
#include "model/control.h"
#include "model/control_factory.h"
#include "model/report.h"
#include "model/report_header.h"
#include "platform/gdi/gdi.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/engine/engine.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

class ControlFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = std::make_unique<KXDesign::CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        header = static_cast<KXDesign::CDSReportSection*>(report->AddReportHeader());
        cell = header->GetCell(0);
        cell->SetRect(RECT{0, 0, 400, 200}, false);
    }

    KXDesign::CDSControl* Add(int16_t type, RECT bounds)
    {
        KXDesign::CDSControl* control = cell->CreateControl(type, true);
        control->SetBoundsRect(bounds);
        return control;
    }

    // Paints the cell into a white image through the designer's paint context.
    QImage PaintCell(int width = 400, int height = 200)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            KXPlatform::CImageDC dc(image);
            designer->SetCurrentPaintDC(dc);
            cell->Paint();
            designer->SetCurrentPaintDC(nullptr);
        }
        return image;
    }

    static QRgb Rgb(COLORREF color)
    {
        return qRgb(KXPlatform::GetRValue(color), KXPlatform::GetGValue(color), KXPlatform::GetBValue(color));
    }

    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<KXDesign::CKXDesigner> designer;
    KXDesign::CDSReport* report = nullptr;
    KXDesign::CDSReportSection* header = nullptr;
    KXDesign::CDSBandCell* cell = nullptr;
};
