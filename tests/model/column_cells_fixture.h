#pragma once
// A designer with a blank report holding a detail grid, for the tests of the
// grid's rows, cells and title tree.
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/detail_grid.h"
#include "model/kept_object.h"
#include "model/report.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <memory>

class ColumnCellsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer = std::make_unique<KXDesign::CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        Bind();
    }

    void Bind()
    {
        report = designer->GetReport();
        if (report->DetailGrid() == nullptr)
            report->InsertDetailGrid();
        grid = dynamic_cast<KXDesign::CDSDetailGrid*>(report->DetailGrid());
        ASSERT_NE(grid, nullptr);
        content = grid->GetContent();
        title = grid->GetTitle();
    }

    void AddColumns(int count)
    {
        for (int i = 0; i < count; ++i)
            grid->AddColumn(false);
    }

    // Moves a title cell under a group (at the end of its children).
    void Adopt(KXDesign::CDSColumnTitleCell* group, KXDesign::CDSColumnTitleCell* cell)
    {
        KXDesign::CDSColumnTitle::RemoveTitleCellFromTree(title->TopCells(), cell);
        group->Children().push_back(cell);
        cell->SetParentCell(group);
    }

    // Saves the design into a new engine report.
    ComPtr<KXEngine::IEngineReport> SaveDesign()
    {
        ComPtr<KXEngine::IEngineReport> saved;
        KXEngine::CreateEngineReport(saved.GetAddressOf());
        report->Save(saved.Get(), true);
        return saved;
    }

    // Saves, reloads the design from the saved report and answers its engine text.
    QByteArray SaveAndReload()
    {
        saved = SaveDesign();
        designer->LoadDesign(saved.Get());
        Bind();
        return KXDesign::CaptureEngineObject(saved.Get());
    }

    static QString Names(const KXDesign::CDSColumnTitle::CellList& list)
    {
        QStringList names;
        for (const KXDesign::CDSColumnTitleCell* cell : list)
            names << cell->GetName();
        return names.join(u',');
    }

    ComPtr<KXEngine::IEngineReport> blank;
    ComPtr<KXEngine::IEngineReport> saved;
    std::unique_ptr<KXDesign::CKXDesigner> designer;
    KXDesign::CDSReport* report = nullptr;
    KXDesign::CDSDetailGrid* grid = nullptr;
    KXDesign::CDSColumnContent* content = nullptr;
    KXDesign::CDSColumnTitle* title = nullptr;
};
