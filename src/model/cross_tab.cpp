/*
 * Keeps the cross-table values and its links to fields, columns and date parameters, and moves
 * them between the design model and the engine as plain values and names. Loading resolves names
 * to objects, and registration with those objects follows separately through ReattachAll. When a
 * linked object goes away, OnAttacherGone records which links held it; when an object of that name
 * and kind is offered again, AttachTo uses the record to restore just those links. The link
 * numbers tie this together, serving as loop index, switch case and bit position.
 */
#include "model/cross_tab.h"
#include "model/engine_values.h"

#include "model/detail_grid.h"
#include "model/report.h"
#include "model/selection_set.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include <algorithm>

namespace KXDesign {

namespace {

constexpr UINT kCrossTabEnglish = 494;
constexpr UINT kCrossTabChinese = 23037;
// Enough for the deletes an undo history holds; the oldest go first.
constexpr size_t kGoneLinksKept = 64;

// The flags are held as 0 or 1, but a COM boolean is true as -1, so they are converted before they
// reach the engine.
VARIANT_BOOL VBool(int16_t value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

void PutText(KXEngine::IEngineObject* engine, const OLECHAR* name, const QString& text)
{
    // The pointer refers to the text's own UTF-16 buffer, so it is valid only while the text
    // lives, which covers this call.
    engine->PutText(name, reinterpret_cast<const OLECHAR*>(text.utf16()));
}

// Relies on the order of the Link values: 0 and 1 are fields, 2 to 5 columns, 6 and 7 parameters.
// A new link must go inside the range of its kind, and these bounds must follow.
int32_t KindOfLink(int link)
{
    if (link <= CDSCrossTab::VCrossFieldsLink)
        return PathKind::Field;
    if (link <= CDSCrossTab::TotalVPercentColumnsLink)
        return PathKind::Column;
    return PathKind::Parameter;
}

} // namespace

// The lists take m_report as an argument, so it must stay declared before them in the class:
// members are initialised in declaration order, not in the order written here.
CDSCrossTab::CDSCrossTab(CDSObject* owner, IDesignHost* designer)
    : CDSObject(owner, designer), CObjectAttachee(kReferrerCrossTab, this), m_report(RootReportOf(owner)),
      m_percentFormat(u"0.##%"), m_beginDate(this), m_endDate(this), m_hCrossFields(m_report, this, false),
      m_vCrossFields(m_report, this, false), m_hPercentColumns(m_report, this), m_vPercentColumns(m_report, this),
      m_totalHPercentColumns(m_report, this), m_totalVPercentColumns(m_report, this)
{
}

// Detaches while the link members still exist, so that the linked objects are not left with a
// reference to a destroyed setting.
CDSCrossTab::~CDSCrossTab() { DetachAll(); }

// Gives null when there is no controller, scratch report, grid or cross-table child. The result
// carries no reference of its own, since the local pointer releases its reference on return; the
// caller must not release it without adding one.
KXEngine::IEngineObject* CDSCrossTab::CreateEngineObject()
{
    IDesignHost* controller = GetController();
    KXEngine::IEngineReport* scratch = controller ? controller->GetScratchReport() : nullptr;
    ComPtr<KXEngine::IEngineObject> grid = EngineDetailGridOf(scratch);
    if (!grid)
        return nullptr;
    // The grid is switched to cross-table mode before its CrossTab child is requested.
    grid->PutBool(u"IsCrossTab", VARIANT_TRUE);
    // The scratch report's grid keeps its setting alive.
    ComPtr<KXEngine::IEngineObject> crossTab;
    if (FAILED(grid->GetChild(u"CrossTab", crossTab.GetAddressOf())) || !crossTab)
        return nullptr;
    return crossTab.Get();
}

void CDSCrossTab::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::CrossTab); }

QString CDSCrossTab::GetTypeDisplayName() const { return GetTypeDisplayText(kCrossTabEnglish, kCrossTabChinese); }
QString CDSCrossTab::GetTypeNameEnglish() const { return KXReuse::GetResString(kCrossTabEnglish); }
QString CDSCrossTab::GetTypeNameLocal() const { return KXReuse::GetResString(kCrossTabChinese); }

void CDSCrossTab::Select(bool)
{
    IDesignHost* controller = GetController();
    if (CSelectionSet* selection = controller ? controller->GetSelectionSet() : nullptr)
        selection->SelectCrossTab(this);
}

void CDSCrossTab::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    // A full load comes with a rebuilt grid: what its old objects held is moot.
    if (full)
        m_gone.clear();
    // The engine writes straight into the raw string pointer, so the old string is freed first;
    // otherwise it would leak.
    m_percentFormat.Empty();
    engine->GetText(u"PercentFormat", &m_percentFormat.m_str);
    m_hTotalAtFirst = ReadBool(engine, u"HTotalAtFirst", m_hTotalAtFirst);
    m_hResort = ReadBool(engine, u"HResort", m_hResort);
    m_hSortAsc = ReadBool(engine, u"HSortAsc", m_hSortAsc);
    m_vSortAsc = ReadBool(engine, u"VSortAsc", m_vSortAsc);
    m_groupAutoSum = ReadBool(engine, u"GroupAutoSum", m_groupAutoSum);
    m_listCols = int16_t(ReadLong(engine, u"ListCols", m_listCols));
    m_totalCols = int16_t(ReadLong(engine, u"TotalCols", m_totalCols));
    m_subtotalCols = int16_t(ReadLong(engine, u"SubtotalCols", m_subtotalCols));
    m_hCrossPeriodType = ReadLong(engine, u"HCrossPeriodType", m_hCrossPeriodType);

    m_hCrossFields.LoadByNames(ReadText(engine, u"HCrossFields"));
    m_vCrossFields.LoadByNames(ReadText(engine, u"VCrossFields"));
    m_hPercentColumns.Parse(ReadText(engine, u"HPercentColumns"));
    m_vPercentColumns.Parse(ReadText(engine, u"VPercentColumns"));
    m_totalHPercentColumns.Parse(ReadText(engine, u"TotalHPercentColumns"));
    m_totalVPercentColumns.Parse(ReadText(engine, u"TotalVPercentColumns"));

    // Registration follows in AfterLoadLinks; unknown names leave the link alone.
    auto loadParameter = [this, engine](CSingleLink& link, const OLECHAR* key) {
        const QString name = ReadText(engine, key);
        if (name.isEmpty() || m_report == nullptr)
            return;
        if (CDSObject* parameter = m_report->FindParameterByName(name))
            link.SetDirect(parameter);
    };
    loadParameter(m_beginDate, u"BeginDateParameter");
    loadParameter(m_endDate, u"EndDateParameter");
}

void CDSCrossTab::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::SaveToEngine(engine, full);
    // A null string is written as an empty one, so the engine is not passed a null pointer.
    engine->PutText(u"PercentFormat", m_percentFormat.m_str ? m_percentFormat.m_str : u"");
    engine->PutBool(u"HTotalAtFirst", VBool(m_hTotalAtFirst));
    engine->PutBool(u"HResort", VBool(m_hResort));
    engine->PutBool(u"HSortAsc", VBool(m_hSortAsc));
    engine->PutBool(u"VSortAsc", VBool(m_vSortAsc));
    engine->PutBool(u"GroupAutoSum", VBool(m_groupAutoSum));
    engine->PutLong(u"ListCols", m_listCols);
    engine->PutLong(u"TotalCols", m_totalCols);
    engine->PutLong(u"SubtotalCols", m_subtotalCols);
    engine->PutLong(u"HCrossPeriodType", m_hCrossPeriodType);
    PutText(engine, u"HCrossFields", m_hCrossFields.GetNames());
    PutText(engine, u"VCrossFields", m_vCrossFields.GetNames());
    PutText(engine, u"HPercentColumns", m_hPercentColumns.GetNames());
    PutText(engine, u"VPercentColumns", m_vPercentColumns.GetNames());
    PutText(engine, u"TotalHPercentColumns", m_totalHPercentColumns.GetNames());
    PutText(engine, u"TotalVPercentColumns", m_totalVPercentColumns.GetNames());
    PutText(engine, u"BeginDateParameter", m_beginDate.TargetName());
    PutText(engine, u"EndDateParameter", m_endDate.TargetName());
}

void CDSCrossTab::AttachDateParameter(CSingleLink& link, const QString& name)
{
    CDSObject* target = nullptr;
    if (!name.isEmpty()) {
        const int index = m_report ? m_report->IndexOfParameterByName(name) : -1;
        // The throw comes before the link is touched, which is what keeps the old target in place.
        // An empty name skips the lookup and sets a null target.
        if (index < 0)
            throw KXReuse::CKXException(kMsgNoSuchParameter, {name});
        target = m_report->Parameters()[size_t(index)].get();
    }
    link.Set(target); // no repaint: the setting draws nothing
}

// Null for the two date links, which OnAttacherGone uses to tell single links from lists. Callers
// that don't test the result must stop at TotalVPercentColumnsLink.
CNameListLink* CDSCrossTab::ListAt(int link)
{
    switch (link) {
    case HCrossFieldsLink: return &m_hCrossFields;
    case VCrossFieldsLink: return &m_vCrossFields;
    case HPercentColumnsLink: return &m_hPercentColumns;
    case VPercentColumnsLink: return &m_vPercentColumns;
    case TotalHPercentColumnsLink: return &m_totalHPercentColumns;
    case TotalVPercentColumnsLink: return &m_totalVPercentColumns;
    default: return nullptr;
    }
}

bool CDSCrossTab::AttachToList(int link, CObjectAttacher* attacher, int32_t kind)
{
    switch (link) {
    case HCrossFieldsLink: return m_hCrossFields.AttachTo(attacher, kind);
    case VCrossFieldsLink: return m_vCrossFields.AttachTo(attacher, kind);
    case HPercentColumnsLink: return m_hPercentColumns.AttachTo(attacher, kind);
    case VPercentColumnsLink: return m_vPercentColumns.AttachTo(attacher, kind);
    case TotalHPercentColumnsLink: return m_totalHPercentColumns.AttachTo(attacher, kind);
    case TotalVPercentColumnsLink: return m_totalVPercentColumns.AttachTo(attacher, kind);
    case BeginDateLink:
    case EndDateLink: {
        CSingleLink& single = link == BeginDateLink ? m_beginDate : m_endDate;
        // A date link that is already set refuses the offer, so attaching never displaces an
        // existing parameter. AttachTo depends on this refusal to move on to the end date.
        if (kind != PathKind::Parameter || single.IsSet())
            return false;
        return single.Set(attacher->AttacherObject());
    }
    default: return false;
    }
}

void CDSCrossTab::OnAttacherGone(CObjectAttacher* attacher)
{
    if (attacher == nullptr)
        return;
    CDSObject* gone = attacher->AttacherObject();
    unsigned held = 0;
    int32_t kind = 0;
    for (int link = 0; link < LinkCount; ++link) {
        bool holds = false;
        if (CNameListLink* list = ListAt(link)) {
            const auto& targets = list->Targets();
            // Membership is checked before the list is told, because afterwards the object may no
            // longer be among its targets and the loss would go unrecorded.
            holds = std::find(targets.begin(), targets.end(), gone) != targets.end();
            list->OnAttacherGone(attacher);
        } else {
            holds = (link == BeginDateLink ? m_beginDate : m_endDate).ClearIf(attacher);
        }
        if (holds) {
            // One bit per link: a field held by both cross lists gives 1 | 2 = 3, and a parameter
            // used for both dates gives 64 | 128 = 192.
            held |= 1u << link;
            kind = KindOfLink(link);
        }
    }
    // An object that no link held leaves no record, so it does not push useful entries out of the
    // limited history.
    if (held != 0 && gone != nullptr) {
        if (m_gone.size() >= kGoneLinksKept)
            m_gone.erase(m_gone.begin());
        m_gone.push_back({gone->GetName(), kind, held});
    }
}

void CDSCrossTab::AttachTo(CObjectAttacher* attacher, int32_t attacherKind)
{
    if (attacher == nullptr || attacher->AttacherObject() == nullptr)
        return;
    // An object this setting lost goes back into the links it held, the latest loss first.
    const QString name = attacher->AttacherObject()->GetName();
    // Runs from the newest record to the oldest; the decrement inside the condition makes three
    // records visit 2, 1, 0 and ends cleanly on an empty history.
    for (size_t i = m_gone.size(); i-- > 0;) {
        // Copied rather than referenced, because the erase below would invalidate a reference
        // while its links are still needed.
        const GoneLinks gone = m_gone[i];
        if (gone.kind != attacherKind || gone.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        m_gone.erase(m_gone.begin() + std::ptrdiff_t(i));
        bool taken = false;
        for (int link = 0; link < LinkCount; ++link)
            if (gone.links & (1u << link))
                taken = AttachToList(link, attacher, attacherKind) || taken;
        if (taken)
            return;
        // The matching record is used up even if no link accepted the object, which is then
        // treated like a new one below.
        break;
    }
    // Several lists may take the same object, so the results are ignored here. The dates differ: a
    // parameter goes to the begin date if that is free, otherwise it is offered to the end date.
    for (int link = HCrossFieldsLink; link <= TotalVPercentColumnsLink; ++link)
        AttachToList(link, attacher, attacherKind);
    if (attacherKind == PathKind::Parameter && !AttachToList(BeginDateLink, attacher, attacherKind))
        AttachToList(EndDateLink, attacher, attacherKind);
}

// Counterpart of DetachAll: loading detaches before the links change and reattaches once they are
// resolved, so registrations match the targets held. Both cover the six lists and the two date
// links, and a new link needs adding to both.
void CDSCrossTab::ReattachAll()
{
    for (int link = HCrossFieldsLink; link <= TotalVPercentColumnsLink; ++link)
        ListAt(link)->ReattachAll();
    m_beginDate.Reattach();
    m_endDate.Reattach();
}

void CDSCrossTab::DetachAll()
{
    for (int link = HCrossFieldsLink; link <= TotalVPercentColumnsLink; ++link)
        ListAt(link)->DetachAll();
    m_beginDate.Detach();
    m_endDate.Detach();
}

} // namespace KXDesign
