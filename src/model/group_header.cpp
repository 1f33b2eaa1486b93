/*
 * Keeps a group's header section and its links to the columns it occupies. m_occupied holds plain
 * column pointers in order, and Register tells each column's attacher about the header so that
 * OnAttacherGone can drop a column that goes away. A load needs the order BeforeLoadLinks,
 * LoadFromEngine, AfterLoadLinks: old links dropped, names resolved to columns, new links made.
 * Unregister works from the current list, so it has to run before the list is replaced or cleared.
 */
#include "model/group_header.h"

#include "model/column.h"
#include "model/detail_grid.h"
#include "model/group.h"
#include "model/group_header_cell.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include <algorithm>

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 308;
constexpr UINT kChineseName = 23011;
} // namespace

CDSGroupHeader::CDSGroupHeader(CDSGroup* group, CDSDetailGrid* grid, IDesignHost* designer)
    : CDSGroupSection(group, grid, designer), CObjectAttachee(kReferrerGroupHeader, this)
{
    AddCell(std::make_unique<CDSGroupHeaderCell>(this, designer));
}

// Unregisters from the columns' attachers, which would otherwise keep a pointer to a destroyed
// header.
CDSGroupHeader::~CDSGroupHeader() { DetachAll(); }

KXEngine::IEngineObject* CDSGroupHeader::CreateEngineObject() { return CreateGroupChildEngineObject(u"Header"); }

void CDSGroupHeader::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::GroupHeader, GetGroupIndex()); }

QString CDSGroupHeader::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSGroupHeader::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSGroupHeader::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSGroupHeader::Select(bool) { SelectAs(true); }

bool CDSGroupHeader::IsOccupyingColumns() const
{
    const CDSGroup* group = GetGroup();
    // The stored flag survives while the group is a page group; it just has no effect then. With
    // m_occupyColumn 1 and a page group the result is false.
    return m_occupyColumn != 0 && !(group && group->GetPageGroup());
}

// ---- fields

void CDSGroupHeader::SetOccupyColumn(bool on)
{
    // Brought to 0 or 1 first so that it compares directly with the stored flag; an equal value
    // causes no notification or repaint.
    const int16_t value = on ? 1 : 0;
    if (value == m_occupyColumn)
        return;
    m_occupyColumn = value;
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangePropertyList, this);
    update();
}

void CDSGroupHeader::SetSameAsColumn(bool on)
{
    const int16_t value = on ? 1 : 0;
    if (value == m_sameAsColumn)
        return;
    m_sameAsColumn = value;
    update();
}

bool CDSGroupHeader::IsColumnOccupied(const CDSObject* column) const
{
    return std::find(m_occupied.begin(), m_occupied.end(), column) != m_occupied.end();
}

QString CDSGroupHeader::GetOccupiedColumnsText() const
{
    QStringList names;
    // Names are asked of the columns on each call, so the text follows the linked columns rather
    // than the text that was last set.
    for (const CDSObject* column : m_occupied)
        names.push_back(column->GetName());
    return names.join(u';');
}

std::vector<CDSObject*> CDSGroupHeader::ResolveColumns(const QString& text) const
{
    std::vector<CDSObject*> columns;
    // Splitting an empty string would give one empty name, which would then be looked up as a
    // column; no text has to mean no columns.
    if (text.isEmpty())
        return columns;
    // Empty parts are kept by split, so "A;" asks for "A" and then for an empty name. The result
    // follows the order of the text.
    for (const QString& name : text.split(u';')) {
        CDSColumn* column = m_grid ? m_grid->GetColumn(m_grid->FindColumnIndexByName(name)) : nullptr;
        if (column == nullptr)
            throw KXReuse::CKXException(kMsgNoSuchColumn, {name});
        columns.push_back(column);
    }
    return columns;
}

void CDSGroupHeader::SetOccupiedColumnsText(const QString& text)
{
    // Resolved before anything is touched: an unknown name throws here, while the old list and its
    // links are still whole.
    std::vector<CDSObject*> columns = ResolveColumns(text);
    // The comparison counts order, so "B;A" replaces "A;B" even though the same columns are
    // occupied.
    if (columns == m_occupied)
        return;
    Unregister();
    m_occupied = std::move(columns);
    Register();
    update();
}

// ---- links

void CDSGroupHeader::Register()
{
    for (CDSObject* column : m_occupied)
        if (CObjectAttacher* attacher = AttacherOf(column))
            attacher->Register(this);
}

void CDSGroupHeader::Unregister()
{
    for (CDSObject* column : m_occupied)
        if (CObjectAttacher* attacher = AttacherOf(column))
            attacher->Unregister(this);
}

void CDSGroupHeader::OnAttacherGone(CObjectAttacher* attacher)
{
    // Matches by attacher rather than by column, and does not unregister, since the attacher
    // itself is the one leaving.
    std::erase_if(m_occupied, [attacher](CDSObject* column) { return AttacherOf(column) == attacher; });
    update();
}

void CDSGroupHeader::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    CDSObject* column = attacher->AttacherObject();
    // Takes columns only, and a column already in the list is not added or registered again.
    if (attacherKind != PathKind::Column || column == nullptr || IsColumnOccupied(column))
        return;
    m_occupied.push_back(column);
    attacher->Register(this);
}

// Links the columns now in the list; the list itself is not rebuilt.
void CDSGroupHeader::ReattachAll() { Register(); }

void CDSGroupHeader::DetachAll()
{
    // The list must still be filled here, as Unregister finds the attachers through it.
    Unregister();
    m_occupied.clear();
}

void CDSGroupHeader::BeforeLoadLinks() { DetachAll(); }
void CDSGroupHeader::AfterLoadLinks() { Register(); }

// ---- load and save

void CDSGroupHeader::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSGroupSection::LoadFromEngine(engine, full);
    // Both readers start from the member's current value and assign only on success, so a property
    // the engine does not give keeps its old setting.
    auto readLong = [engine](const OLECHAR* name, int32_t& member) {
        LONG value = member;
        if (SUCCEEDED(engine->GetLong(name, &value)))
            member = value;
    };
    auto readBool = [engine](const OLECHAR* name, int16_t& member) {
        VARIANT_BOOL flag = member ? VARIANT_TRUE : VARIANT_FALSE;
        if (SUCCEEDED(engine->GetBool(name, &flag)))
            member = flag != VARIANT_FALSE ? 1 : 0;
    };
    readLong(u"VAlign", m_vAlign);
    readLong(u"GroupKeepTogether", m_groupKeepTogether);
    readBool(u"RepeatOnPage", m_repeatOnPage);
    readBool(u"IncludeFooter", m_includeFooter);
    readLong(u"NewPageColumn", m_newPageColumn);
    readBool(u"OccupyColumn", m_occupyColumn);
    readBool(u"SameAsColumn", m_sameAsColumn);
    CComBSTR occupied;
    engine->GetText(u"OccupiedColumns", &occupied.m_str);
    // Linked by AfterLoadLinks; an unknown name leaves the list empty.
    std::vector<CDSObject*> columns = ResolveColumns(occupied.ToQString());
    // Reached only when every name was resolved. The old columns are released while the list still
    // names them; the new ones stay unregistered until AfterLoadLinks.
    Unregister();
    m_occupied = std::move(columns);
}

void CDSGroupHeader::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSGroupSection::SaveToEngine(engine, full);
    engine->PutLong(u"VAlign", m_vAlign);
    engine->PutLong(u"GroupKeepTogether", m_groupKeepTogether);
    engine->PutBool(u"RepeatOnPage", m_repeatOnPage ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"IncludeFooter", m_includeFooter ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutLong(u"NewPageColumn", m_newPageColumn);
    engine->PutBool(u"OccupyColumn", m_occupyColumn ? VARIANT_TRUE : VARIANT_FALSE);
    engine->PutBool(u"SameAsColumn", m_sameAsColumn ? VARIANT_TRUE : VARIANT_FALSE);
    // Held in a named variable because utf16() points into the string's own buffer, which has to
    // last through PutText.
    const QString occupied = GetOccupiedColumnsText();
    engine->PutText(u"OccupiedColumns", reinterpret_cast<const OLECHAR*>(occupied.utf16()));
}

} // namespace KXDesign
