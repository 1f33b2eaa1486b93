/*
 * Ties a group's footer to its cell, engine object, path and selection. The constructor adds the
 * one cell the base section works with. Loading and saving both run CDSGroupSection first, which
 * also handles the cell, and then deal with the PrintAtBottom flag.
 */
#include "model/group_footer.h"

#include "model/group.h"
#include "model/group_footer_cell.h"
#include "toolkit/resource_strings.h"

namespace KXDesign {

namespace {
constexpr UINT kEnglishName = 310;
constexpr UINT kChineseName = 23012;
} // namespace

CDSGroupFooter::CDSGroupFooter(CDSGroup* group, CDSDetailGrid* grid, IDesignHost* designer)
    : CDSGroupSection(group, grid, designer)
{
    AddCell(std::make_unique<CDSGroupFooterCell>(this, designer));
}

KXEngine::IEngineObject* CDSGroupFooter::CreateEngineObject() { return CreateGroupChildEngineObject(u"Footer"); }

void CDSGroupFooter::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::GroupFooter, GetGroupIndex()); }

QString CDSGroupFooter::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSGroupFooter::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSGroupFooter::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

// The argument is ignored: selecting goes through SelectAs, where false takes the footer branch.
void CDSGroupFooter::Select(bool) { SelectAs(false); }

void CDSGroupFooter::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSGroupSection::LoadFromEngine(engine, full);
    // Seeded with the current value, so a call that succeeds without writing changes nothing; a
    // failed read skips the assignment.
    VARIANT_BOOL flag = m_printAtBottom ? VARIANT_TRUE : VARIANT_FALSE;
    if (SUCCEEDED(engine->GetBool(u"PrintAtBottom", &flag)))
        m_printAtBottom = flag != VARIANT_FALSE ? 1 : 0;
}

void CDSGroupFooter::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSGroupSection::SaveToEngine(engine, full);
    engine->PutBool(u"PrintAtBottom", m_printAtBottom ? VARIANT_TRUE : VARIANT_FALSE);
}

} // namespace KXDesign
