#include "model/float_section.h"

#include "model/kept_object.h"
#include "model/report.h"
#include "toolkit/resource_strings.h"
#include "workspace/band_container_wnd.h"
#include "workspace/kx_designer.h"

#include <QWidget>

#if __has_include("model/band_cell.h")
#include "model/band_cell.h"
#define KX_HAS_BAND_CELL 1
#else
#define KX_HAS_BAND_CELL 0
#endif

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 532;
constexpr UINT kChineseName = 23038;
} // namespace

CDSFloatSection::CDSFloatSection(CDSObject* owner, CKXDesigner* designer) : CDSSection(owner, designer, false)
{
#if KX_HAS_BAND_CELL
    AddCell(std::make_unique<CDSFloatCell>(this, designer));
#endif
    SetInitialHeightPixels(0);
}

QString CDSFloatSection::GetDisplayName() const { return KXReuse::GetResString(kEnglishName); }
QString CDSFloatSection::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSFloatSection::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSFloatSection::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSFloatSection::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    for (const auto& cell : m_cells)
        cell->AddChildrenToExplorer(item);
}

void CDSFloatSection::AddChildrenToObjectList()
{
    for (const auto& cell : m_cells)
        cell->AddChildrenToObjectList();
}

void CDSFloatSection::Select(bool addToSelection)
{
    if (CDSReport* report = GetReport())
        report->Select(addToSelection);
}

void CDSFloatSection::MoveTo(int)
{
    if (m_designer == nullptr || !m_designer->GetViewFloatSection())
        return;
    IBandContainer* container = GetContainer();
    QWidget* window = container ? container->GetContainerWindow() : nullptr;
    if (window == nullptr)
        return;
    setGeometry(window->rect());
    setVisible(IsExpanded());
}

void CDSFloatSection::LayoutCells(bool keepRelative)
{
#if KX_HAS_BAND_CELL
    if (!m_cells.empty())
        static_cast<CDSBandCell*>(m_cells.front().get())->SetRect(RECT{0, 0, width(), height()}, keepRelative);
#else
    (void)keepRelative;
#endif
}

size_t CDSFloatSection::ControlCount() const
{
#if KX_HAS_BAND_CELL
    return m_cells.empty() ? 0 : size_t(static_cast<CDSBandCell*>(m_cells.front().get())->GetControlCount());
#else
    return m_keptControls.size();
#endif
}

void CDSFloatSection::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    // The engine report is the report object's: the section has no fields of its own there.
#if KX_HAS_BAND_CELL
    if (!m_cells.empty())
        m_cells.front()->LoadWithLinks(engine, full);
#else
    (void)full;
    m_keptControls.clear();
    ComPtr<KXEngine::IEngineCollection> items;
    if (FAILED(engine->GetCollection(u"FloatControls", items.GetAddressOf())) || !items)
        return;
    LONG count = 0;
    items->get_Count(&count);
    for (LONG i = 1; i <= count; ++i) {
        CComVariant index(i);
        ComPtr<KXEngine::IEngineObject> item;
        if (SUCCEEDED(items->Item(&index, item.GetAddressOf())) && item)
            m_keptControls.emplace_back(EngineClassName(item.Get()), CaptureEngineObject(item.Get()));
    }
#endif
}

void CDSFloatSection::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
#if KX_HAS_BAND_CELL
    if (!m_cells.empty())
        m_cells.front()->Save(engine, full);
#else
    (void)full;
    ComPtr<KXEngine::IEngineCollection> items;
    if (FAILED(engine->GetCollection(u"FloatControls", items.GetAddressOf())) || !items)
        return;
    for (const auto& [className, text] : m_keptControls) {
        ComPtr<KXEngine::IEngineObject> item;
        const std::u16string name = className.toStdU16String();
        if (SUCCEEDED(items->AddOfClass(name.c_str(), item.GetAddressOf())) && item)
            RestoreEngineObject(item.Get(), text);
    }
#endif
}

} // namespace KXDesign
