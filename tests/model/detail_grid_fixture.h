/*
 * Prepares a live design for each test and gives it a way out to the engine and back. Tests change
 * the model through the report and grid pointers, then read the observer's events or save and look
 * at the engine objects by property name. Loading a design replaces both pointers and the
 * observer, so anything taken from the old grid has to be fetched again afterwards. The static
 * helpers need no design and work on any engine object.
 */
#pragma once
// A designer with a blank report holding a new detail grid, an observer that
// records the notifications, and helpers that save and reload through the
// engine stand-in.
#include "model/column.h"
#include "model/column_content.h"
#include "model/column_content_cell.h"
#include "model/column_title.h"
#include "model/column_title_cell.h"
#include "model/detail_grid.h"
#include "model/kept_object.h"
#include "model/recordset.h"
#include "model/report.h"
#include "platform/win/message_box.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "../support/test_environment.h"

#include "kx/engine/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Only the two overridden notifications are recorded, so Count gives 0 for any other code,
// whatever happened. The event list is public so that a test can clear it before the step it
// measures.
class GridObserver : public KXDesign::CObserverBase {
public:
    explicit GridObserver(KXDesign::CDesignController* controller) : m_controller(controller) {}
    void OnChildObjectsChanged() override { Record(KXDesign::kChangeChildObjects); }
    void OnObjectNameChanged() override { Record(KXDesign::kChangeObjectName); }
    int Count(int32_t code, const KXDesign::CDSObject* object) const
    {
        int n = 0;
        for (const auto& [c, o] : events)
            n += c == code && o == object ? 1 : 0;
        return n;
    }
    std::vector<std::pair<int32_t, const KXDesign::CDSObject*>> events;

private:
    // The notification does not say which object changed, so the controller is asked at once,
    // before a later change can replace its answer.
    void Record(int32_t code) { events.emplace_back(code, m_controller->GetLastChangedObject()); }
    KXDesign::CDesignController* m_controller;
};

class DetailGridFixture : public ::testing::Test {
protected:
    // The observer is attached last, so inserting the grid leaves no event and the counts in a
    // test start from zero.
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        designer = std::make_unique<KXDesign::CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
        grid = static_cast<KXDesign::CDSDetailGrid*>(report->InsertDetailGrid());
        Observe();
    }

    // The controller holds a plain pointer to the observer. Members are destroyed in reverse
    // order, the observer before the designer, so it has to be taken off the list while both
    // exist.
    void TearDown() override
    {
        if (observer)
            designer->GetController()->RemoveObserver(observer.get());
    }

    void Observe()
    {
        if (observer)
            designer->GetController()->RemoveObserver(observer.get());
        observer = std::make_unique<GridObserver>(designer->GetController());
        designer->GetController()->AddObserver(observer.get(), KXDesign::kAllChanges);
    }

    // Paper 800 pixels wide with 50-pixel side margins.
    void SetPaper(int32_t width = 800, int32_t margin = 50)
    {
        report->PaperWidth().SetPixelsX(width, *report);
        report->LeftMargin().SetPixelsX(margin, *report);
        report->RightMargin().SetPixelsX(margin, *report);
    }

    // The design saved into a new engine report.
    ComPtr<KXEngine::IEngineReport> SaveDesign()
    {
        ComPtr<KXEngine::IEngineReport> engine;
        KXEngine::CreateEngineReport(engine.GetAddressOf());
        report->Save(engine.Get(), true);
        return engine;
    }

    // Loads the engine report as the design; the grid is the loaded one.
    void LoadDesign(KXEngine::IEngineReport* engine)
    {
        // The old observer goes before the load and a new one comes after it. Events recorded
        // earlier are lost, and the load itself is not recorded.
        if (observer)
            designer->GetController()->RemoveObserver(observer.get());
        observer.reset();
        designer->LoadDesign(engine);
        report = designer->GetReport();
        // Null when the loaded report has no detail grid, so a test that cannot be sure checks it
        // first.
        grid = dynamic_cast<KXDesign::CDSDetailGrid*>(report->DetailGrid());
        Observe();
    }

    static ComPtr<KXEngine::IEngineObject> EngineGrid(KXEngine::IEngineReport* engine)
    {
        ComPtr<KXEngine::IEngineObject> engineGrid;
        engine->GetDetailGrid(engineGrid.GetAddressOf());
        return engineGrid;
    }

    // The index counts from one, as in the engine's collections. The result is null when the owner
    // has no collection of that name.
    static ComPtr<KXEngine::IEngineObject> Item(KXEngine::IEngineObject* owner, const OLECHAR* collection, LONG index)
    {
        ComPtr<KXEngine::IEngineCollection> items;
        owner->GetCollection(collection, items.GetAddressOf());
        ComPtr<KXEngine::IEngineObject> item;
        CComVariant at(index);
        if (items)
            items->Item(&at, item.GetAddressOf());
        return item;
    }

    static ComPtr<KXEngine::IEngineObject> Add(KXEngine::IEngineObject* owner, const OLECHAR* collection)
    {
        ComPtr<KXEngine::IEngineCollection> items;
        owner->GetCollection(collection, items.GetAddressOf());
        ComPtr<KXEngine::IEngineObject> item;
        if (items)
            items->Add(item.GetAddressOf());
        return item;
    }

    static LONG CountOf(KXEngine::IEngineObject* owner, const OLECHAR* collection)
    {
        ComPtr<KXEngine::IEngineCollection> items;
        owner->GetCollection(collection, items.GetAddressOf());
        // Stays -1 when there is no such collection, which tells that case from an empty one.
        LONG count = -1;
        if (items)
            items->get_Count(&count);
        return count;
    }

    // The message of the exception the call throws, empty when none.
    static QString MessageOf(const std::function<void()>& call)
    {
        // Catches only the toolkit's own exception. Anything else passes through and fails the
        // test, so an empty result means that the call was accepted.
        try {
            call();
        } catch (const KXReuse::CKXException& error) {
            return error.GetMessage();
        }
        return {};
    }

    ComPtr<KXEngine::IEngineReport> blank;
    std::unique_ptr<KXDesign::CKXDesigner> designer;
    std::unique_ptr<GridObserver> observer;
    KXDesign::CDSReport* report = nullptr;
    KXDesign::CDSDetailGrid* grid = nullptr;
};
