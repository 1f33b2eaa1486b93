#include "property/report_catalog.h"

#include "editing/section_height_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/report.h"
#include "model/report_band_section.h"
#include "model/report_footer.h"
#include "model/report_section.h"
#include "model/section.h"
#include "property/base_properties.h"
#include "property/catalog_rows.h"
#include "property/property_commands.h"
#include "property/property_states.h"
#include "property/string_property.h"
#include "property/vocabularies.h"

#include "kx/designer_enums.h"

namespace KXDesign::KXProperty {

namespace {

using Section = CDSSection;
using Band = CDSReportBandSection;
using Footer = CDSReportFooter;

void GetSectionHeightValue(CDSObject* object, double* value)
{
    if (auto* section = dynamic_cast<Section*>(object))
        *value = section->Height().units;
}

CDSBandCell* FirstCell(CDSObject* object)
{
    auto* section = dynamic_cast<CDSReportSection*>(object);
    return section ? section->GetCell(0) : nullptr;
}

// A report section keeps its colour and font in its first band cell.
void GetReportSectionBackColor(CDSObject* object, OLE_COLOR* value)
{
    if (CDSBandCell* cell = FirstCell(object))
        *value = cell->BackColor();
}

void SetReportSectionBackColor(CPropertyBase* property, CDSObject* object, const OLE_COLOR* value)
{
    CDSBandCell* cell = FirstCell(object);
    if (!cell || cell->BackColor() == *value)
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    cell->SetBackColor(*value);
}

bool ReportSectionBackColorIsDefault(CDSObject* object)
{
    CDSBandCell* cell = FirstCell(object);
    const CDSReport* report = object->GetReport();
    return cell && report && cell->BackColor() == report->BackColor();
}

void GetReportSectionFont(CDSObject* object, KXPlatform::LOGFONTW* value)
{
    if (CDSBandCell* cell = FirstCell(object))
        GetObjectFontValue(cell, value);
}

void SetReportSectionFont(CPropertyBase* property, CDSObject* object, const KXPlatform::LOGFONTW* value)
{
    CDSBandCell* cell = FirstCell(object);
    if (!cell || CFontProperty::ValueEquals(*value, KXPlatform::LogFontFromIFont(cell->GetFont())))
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    cell->SetFont(MakeFontObject(*value).Get());
}

bool BandCellFontIsDefault(CDSObject* object)
{
    auto* cell = dynamic_cast<CDSBandCell*>(object);
    return cell && KXPlatform::GetFontValues(cell->GetFont()) == KXPlatform::GetFontValues(cell->GetDefaultFont());
}

void AddHeaderFooterRows(CPropertyCatalog& catalog, ClassTypeCode key, bool printAtBottom)
{
    AddNameProperty(catalog, key);
    FlagRow<Band, &Band::KeepTogether, &Band::SetKeepTogether>(
        catalog, {key, u"KeepTogether", 22058, 24038, kCategoryAction, kRefreshLayout},
        &FieldIsDefault<Band, &Band::KeepTogether, true>);
    EnumRow<Band, &Band::NewPage, &Band::SetNewPage>(
        catalog, {key, u"NewPage", 22059, 24039, kCategoryAction, kRefreshLayout}, &FillNewPageEnum,
        &FieldIsDefault<Band, &Band::NewPage, 1>);
    if (printAtBottom)
        FlagRow<Footer, &Footer::PrintAtBottom, &Footer::SetPrintAtBottom>(
            catalog, {key, u"PrintAtBottom", 22060, 24040, kCategoryAction, kRefreshLayout},
            &FieldIsDefault<Footer, &Footer::PrintAtBottom, false>);
    FlagRow<Band, &Band::RepeatOnPage, &Band::SetRepeatOnPage>(
        catalog, {key, u"RepeatOnPage", 22061, 24041, kCategoryAction, kRefreshLayout},
        &FieldIsDefault<Band, &Band::RepeatOnPage, false>);
}

} // namespace

PropertyState StateSectionResizable(const InspectedObjects& objects)
{
    const CDSObject* first = objects.empty() ? nullptr : objects.front();
    const IDesignHost* host = first ? first->GetController() : nullptr;
    return host && (host->GetOptions() & kxdoCanResizeSection) != 0 ? kPropertyEditable : kPropertyReadOnly;
}

void SetSectionHeightValue(CPropertyBase*, CDSObject* object, const double* value)
{
    auto* section = dynamic_cast<Section*>(object);
    if (!section || section->Height().units == *value)
        return;
    // Recorded first: a refused height leaves a record that restores nothing.
    IDesignHost* host = section->GetController();
    if (host && host->GetUndoManager())
        host->GetUndoManager()->Push(std::make_unique<KXUndoRedo::CSectionHeightMemento>(section));
    section->SetHeight(*value);
}

void AddSectionProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::Section;
    AddRow<CFloatProperty>(catalog, {key, u"Height", 22019, 24027, kCategoryLayout, kRefreshMetrics, &StateSectionResizable})
        .SetAccessors(&SetSectionHeightValue, &GetSectionHeightValue);
    FlagRow<Section, &Section::IsVisible, &Section::SetVisible>(
        catalog, {key, u"Visible", 22005, 24008, kCategoryAction, kRefreshLayout},
        &FieldIsDefault<Section, &Section::IsVisible, true>);
    auto& bookmark =
        AddRow<CCommandStringProperty>(catalog, {key, u"BookmarkText", 22065, 24256, kCategoryData, kRefreshLayout});
    bookmark.SetAccessors(&WriteText<Section, &Section::BookmarkText, &Section::SetBookmarkText>,
                          &ReadText<Section, &Section::BookmarkText>);
    bookmark.SetCommandFn(&EditMemoTextCommand);
    auto& script =
        AddRow<CCommandStringProperty>(catalog, {key, u"FormatScript", 22064, 24204, kCategoryEvent, kRefreshLayout});
    script.SetAccessors(&WriteText<Section, &Section::FormatScript, &Section::SetFormatScript>,
                        &ReadText<Section, &Section::FormatScript>);
    script.SetCommandFn(&EditScriptCommand);
}

void AddBandCellFontProperty(CPropertyCatalog& catalog)
{
    auto& font = AddRow<CFontProperty>(catalog, {TypeCode::BandCell, u"Font", 22002, 24112, kCategoryAppearance, kRefreshLayout});
    font.SetAccessors(&SetObjectFontValue, &GetObjectFontValue);
    font.SetIsDefaultFn(&BandCellFontIsDefault);
}

void AddReportSectionProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::ReportSection;
    FlagRow<Section, &Section::CanGrow, &Section::SetCanGrow>(
        catalog, {key, u"CanGrow", 22062, 24042, kCategoryAction, kRefreshLayout},
        &FieldIsDefault<Section, &Section::CanGrow, false>);
    FlagRow<Section, &Section::CanShrink, &Section::SetCanShrink>(
        catalog, {key, u"CanShrink", 22063, 24043, kCategoryAction, kRefreshLayout},
        &FieldIsDefault<Section, &Section::CanShrink, false>);
    auto& color = AddRow<CColorProperty>(catalog, {key, u"BackColor", 22000, 24000, kCategoryAppearance, kRefreshLayout});
    color.SetAccessors(&SetReportSectionBackColor, &GetReportSectionBackColor);
    color.SetIsDefaultFn(&ReportSectionBackColorIsDefault);
    AddRow<CFontProperty>(catalog, {key, u"Font", 22002, 24112, kCategoryAppearance, kRefreshLayout})
        .SetAccessors(&SetReportSectionFont, &GetReportSectionFont);
}

void AddReportHeaderProperties(CPropertyCatalog& catalog) { AddHeaderFooterRows(catalog, TypeCode::ReportHeader, false); }

void AddReportFooterProperties(CPropertyCatalog& catalog) { AddHeaderFooterRows(catalog, TypeCode::ReportFooter, true); }

} // namespace KXDesign::KXProperty
