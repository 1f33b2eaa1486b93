/*
 * Keeps a detail grid's group together with its header and footer, which it creates, lists, saves
 * and destroys along with itself. Registrations made at start-up resolve an object path through
 * the report's grid to the live group, section or cell, and can add a group at a given index.
 * ByFields is a list of links to fields: attach and detach events are forwarded to it, and a load
 * fills it from names after the sections. Deletion goes through the grid.
 */
#include "model/group.h"
#include "model/engine_values.h"

#include "model/detail_grid.h"
#include "model/group_footer.h"
#include "model/group_footer_cell.h"
#include "model/group_header.h"
#include "model/group_header_cell.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "model/band_container.h"
#include "model/design_host.h"

#include <exception>

namespace KXDesign {

namespace {

constexpr UINT kEnglishName = 312;
constexpr UINT kChineseName = 23013;

CDSDetailGrid* GridOf(CDSReport& report) { return dynamic_cast<CDSDetailGrid*>(report.DetailGrid()); }

CDSGroup* GroupAt(CDSReport& report, int32_t index)
{
    CDSDetailGrid* grid = GridOf(report);
    return grid ? grid->GetGroup(index) : nullptr;
}

// The lambda runs once, during static initialization, and its registrations are what counts; the
// bool itself carries no information.
const bool kPathsRegistered = [] {
    RegisterPathKind(
        PathKind::Group,
        [](CDSReport& report, const ObjectPath& path) -> CDSObject* { return GroupAt(report, path.index); },
        [](CDSReport& report, const ObjectPath& path) {
            // The new group is added first and then moved, so that it ends up at the index the
            // path names.
            if (CDSDetailGrid* grid = GridOf(report))
                grid->MoveGroup(grid->AddGroup(), path.index);
        });
    // The sections live exactly as long as their group.
    RegisterPathKind(
        PathKind::GroupHeader,
        [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
            // The index in a section's path is that of its group; the path kind tells header from
            // footer.
            CDSGroup* group = GroupAt(report, path.index);
            return group ? group->GetHeader() : nullptr;
        },
        nullptr);
    RegisterPathKind(
        PathKind::GroupFooter,
        [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
            CDSGroup* group = GroupAt(report, path.index);
            return group ? group->GetFooter() : nullptr;
        },
        nullptr);
    // For a control the group is found by ownerIndex, not index, and the answer is the section's
    // cell rather than the control.
    RegisterControlPathKind(PathKind::GroupHeaderControl, [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
        CDSGroup* group = GroupAt(report, path.ownerIndex);
        return group ? group->GetHeader()->GetSectionCell() : nullptr;
    });
    RegisterControlPathKind(PathKind::GroupFooterControl, [](CDSReport& report, const ObjectPath& path) -> CDSObject* {
        CDSGroup* group = GroupAt(report, path.ownerIndex);
        return group ? group->GetFooter()->GetSectionCell() : nullptr;
    });
    return true;
}();

void ReadText(KXEngine::IEngineObject* engine, const OLECHAR* key, CComBSTR& member)
{
    // GetText writes over the raw pointer, so the old string must be freed first or it would leak.
    // A failed read therefore leaves no old text behind, unlike PageGroup, which keeps its value.
    member.Empty();
    engine->GetText(key, &member.m_str);
}

} // namespace

// The ByFields links are given the root report, or the grid's own report when there is no root, or
// null when there is no grid either.
CDSGroup::CDSGroup(CDSDetailGrid* grid, IDesignHost* designer)
    : CDSObject(grid, designer), CObjectAttachee(kReferrerGroup, this),
      m_byFields(RootReportOf(grid) ? RootReportOf(grid) : (grid ? grid->GetReport() : nullptr), this, false)
{
    (void)kPathsRegistered;
    m_header = std::make_unique<CDSGroupHeader>(this, grid, designer);
    m_footer = std::make_unique<CDSGroupFooter>(this, grid, designer);
}

CDSGroup::~CDSGroup()
{
    // The links are dropped while the group and both sections still exist. The sections were given
    // this group's pointer, so they are destroyed next, before the body ends and the group's own
    // parts start to go.
    m_byFields.DetachAll();
    m_footer.reset();
    m_header.reset();
}

CDSDetailGrid* CDSGroup::GetGrid() const { return static_cast<CDSDetailGrid*>(GetOwner()); }

int CDSGroup::GetIndex() const
{
    const CDSDetailGrid* grid = GetGrid();
    return grid ? grid->IndexOfGroup(this) : -1;
}

// ---- CDSObject

KXEngine::IEngineObject* CDSGroup::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    ComPtr<KXEngine::IEngineObject> grid = EngineDetailGridOf(scratch);
    ComPtr<KXEngine::IEngineCollection> groups;
    ComPtr<KXEngine::IEngineObject> item;
    // The tests run from left to right: the collection is asked for only when there is a grid, and
    // Add is called only when there is a collection.
    if (!grid || FAILED(grid->GetCollection(u"Groups", groups.GetAddressOf())) || !groups ||
        FAILED(groups->Add(item.GetAddressOf())))
        return nullptr;
    return item.Get(); // the collection keeps it alive
}

void CDSGroup::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    m_header->AddToExplorer(item);
    m_footer->AddToExplorer(item);
}

void CDSGroup::AddChildrenToObjectList()
{
    // The casts give both entries one type, which a braced list in a range-for needs; the header
    // comes first, each section ahead of its children.
    for (CDSGroupSection* section : {static_cast<CDSGroupSection*>(m_header.get()),
                                     static_cast<CDSGroupSection*>(m_footer.get())}) {
        section->AddSelfToObjectList();
        section->AddChildrenToObjectList();
    }
}

void CDSGroup::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::Group, GetIndex()); }

void CDSGroup::SetName(const QString& name)
{
    CDSObject::SetName(name);
    // The sections show the group's name.
    if (IDesignHost* controller = GetController()) {
        // The new name is stored before this point, so a listener that asks for it finds the new
        // one.
        controller->NotifyChange(kChangeObjectName, m_header.get());
        controller->NotifyChange(kChangeObjectName, m_footer.get());
    }
    if (IBandContainer* container = (m_designer ? m_designer->GetBandContainer() : nullptr))
        container->InvalidateContainer(true);
}

QString CDSGroup::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSGroup::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSGroup::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSGroup::Select(bool addToSelection)
{
    IDesignHost* controller = GetController();
    if (CSelectionSet* selection = controller ? controller->GetSelectionSet() : nullptr)
        selection->SelectGroup(this, addToSelection);
}

// Neither this method nor its caller may use the group after the grid's call returns.
void CDSGroup::Delete()
{
    if (CDSDetailGrid* grid = GetGrid())
        grid->DeleteGroup(this); // destroys this group
}

// ---- fields

void CDSGroup::SetPageGroup(bool on)
{
    // The member holds just 0 or 1, here and after a load, so comparing the numbers compares the
    // flags. Setting true on a group that has it already returns without a repaint or a
    // notification.
    const int16_t value = on ? 1 : 0;
    if (value == m_pageGroup)
        return;
    m_pageGroup = value;
    m_header->update();
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangePropertyList, this);
}

// ---- links

void CDSGroup::OnAttacherGone(CObjectAttacher* attacher) { m_byFields.OnAttacherGone(attacher); }
void CDSGroup::AttachTo(CObjectAttacher* attacher, int32_t attacherKind) { m_byFields.AttachTo(attacher, attacherKind); }
void CDSGroup::ReattachAll() { m_byFields.ReattachAll(); }
void CDSGroup::DetachAll() { m_byFields.DetachAll(); }
void CDSGroup::BeforeLoadLinks() { m_byFields.DetachAll(); }
void CDSGroup::AfterLoadLinks() { m_byFields.ReattachAll(); }

// ---- load and save

void CDSGroup::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    ReadText(engine, u"Name", m_name);
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"PageGroup", &flag)))
        m_pageGroup = flag != VARIANT_FALSE ? 1 : 0;
    ReadText(engine, u"GroupBeginScript", m_groupBeginScript);
    ReadText(engine, u"GroupEndScript", m_groupEndScript);

    // A save without full leaves the engine sections at their defaults, so
    // only a full load reads them. An unknown occupied column stops the
    // header's load only: the rest of the group still loads before the
    // error goes on.
    std::exception_ptr error;
    // Without full the pointer stays null and the header is skipped.
    if (ComPtr<KXEngine::IEngineObject> header = full ? ChildOf(engine, u"Header") : nullptr) {
        try {
            m_header->LoadWithLinks(header.Get(), full);
        } catch (const KXReuse::CKXException&) {
            // Only a CKXException is held back. Any other exception leaves at once, before the
            // footer and ByFields are loaded.
            error = std::current_exception();
        }
    }
    if (ComPtr<KXEngine::IEngineObject> footer = full ? ChildOf(engine, u"Footer") : nullptr)
        m_footer->LoadWithLinks(footer.Get(), full);

    // The links are made from names, in one text such as Region;City. The local starts empty, so
    // no names from an earlier load can slip in.
    CComBSTR byFields;
    engine->GetText(u"ByFields", &byFields.m_str);
    m_byFields.LoadByNames(byFields.ToQString());
    if (error)
        std::rethrow_exception(error);
}

void CDSGroup::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    engine->PutText(u"Name", m_name.m_str ? m_name.m_str : u"");
    engine->PutBool(u"PageGroup", m_pageGroup ? VARIANT_TRUE : VARIANT_FALSE);
    const QString byFields = m_byFields.GetNames();
    // utf16() points into byFields, so that string must stay alive and unchanged until PutText
    // returns.
    engine->PutText(u"ByFields", reinterpret_cast<const OLECHAR*>(byFields.utf16()));
    engine->PutText(u"GroupBeginScript", m_groupBeginScript.m_str ? m_groupBeginScript.m_str : u"");
    engine->PutText(u"GroupEndScript", m_groupEndScript.m_str ? m_groupEndScript.m_str : u"");
    // The group's own values are written either way; only the sections depend on full.
    if (!full)
        return;
    if (ComPtr<KXEngine::IEngineObject> header = ChildOf(engine, u"Header"))
        m_header->Save(header.Get(), full);
    if (ComPtr<KXEngine::IEngineObject> footer = ChildOf(engine, u"Footer"))
        m_footer->Save(footer.Get(), full);
}

} // namespace KXDesign
