/*
 * Fills the property catalog with the rows for sections, band cells, the report, report sections
 * and the report header and footer. Each Add function registers its rows under one class type
 * code, and a row joins its names and ids with a getter, a setter and, for many rows, a test for
 * the default value. The getters written here cast the object and leave the output untouched when
 * the cast fails. The setters cast, return early when nothing would change, record the change
 * while the object still holds its old value, and only then write. Keep that order in new setters.
 */
#include "property/report_catalog.h"

#include "editing/section_height_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/image_list.h"
#include "model/report.h"
#include "model/report_band_section.h"
#include "model/report_footer.h"
#include "model/report_section.h"
#include "model/section.h"
#include "property/base_properties.h"
#include "property/bitset_property.h"
#include "property/catalog_rows.h"
#include "property/collection_members.h"
#include "property/custom_property.h"
#include "property/picture_property.h"
#include "property/property_commands.h"
#include "property/property_dialog_runners.h"
#include "property/property_states.h"
#include "property/string_property.h"
#include "property/script_chart_commands.h"
#include "property/vocabularies.h"

#include "kx/designer_enums.h"

namespace KXDesign::KXProperty {

namespace {

using Section = CDSSection;
using Band = CDSReportBandSection;
using Footer = CDSReportFooter;

// Writes nothing when the object is not a section, so the caller's value must already hold
// something sensible. It reads the same units field that SetSectionHeightValue compares against.
void GetSectionHeightValue(CDSObject* object, double* value)
{
    if (auto* section = dynamic_cast<Section*>(object))
        *value = section->Height().units;
}

// Gives null for an object that is not a report section, and otherwise passes on what GetCell(0)
// returns. The colour and font accessors below all test the result before they use it.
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

// The section is the inspected object, but the colour is written to its cell. The two stay
// separate here: the change is recorded through the section and applied to the cell.
void SetReportSectionBackColor(CPropertyBase* property, CDSObject* object, const OLE_COLOR* value)
{
    CDSBandCell* cell = FirstCell(object);
    // An equal colour returns before the record is made, so choosing the current colour again adds
    // no change record.
    if (!cell || cell->BackColor() == *value)
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    cell->SetBackColor(*value);
}

// The default is relative, not a fixed colour: the row counts as default while the cell's colour
// equals the report's. With both white the result is true; if the report turns grey and the cell
// stays white it becomes false, although the cell itself was not touched. A missing cell or report
// gives false.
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

// Follows the same path as the colour setter, but the row works with a LOGFONTW while the cell
// holds a font object. The value is therefore converted in both directions, once for the
// comparison and once for the write.
void SetReportSectionFont(CPropertyBase* property, CDSObject* object, const KXPlatform::LOGFONTW* value)
{
    CDSBandCell* cell = FirstCell(object);
    // The cell's font is turned into a LOGFONTW first so that the font descriptions are compared
    // and not the object pointers. A fresh font object with the same description is then no
    // change.
    if (!cell || CFontProperty::ValueEquals(*value, KXPlatform::LogFontFromIFont(cell->GetFont())))
        return;
    object->RecordPropertyChange(property->GetRefreshKind());
    cell->SetFont(MakeFontObject(*value).Get());
}

// Compares font values and not pointers, so a cell with its own font object still counts as
// default when that font has the same values as the default font. An object that is not a band
// cell gives false.
bool BandCellFontIsDefault(CDSObject* object)
{
    auto* cell = dynamic_cast<CDSBandCell*>(object);
    return cell && KXPlatform::GetFontValues(cell->GetFont()) == KXPlatform::GetFontValues(cell->GetDefaultFont());
}

// The report's own font; without one the row is default.
bool ReportFontIsDefault(CDSObject* object)
{
    // This is a pointer test, unlike the band cell's value comparison: once the report holds a
    // font object the row is no longer default, whatever that font looks like.
    auto* report = dynamic_cast<CDSReport*>(object);
    return report && report->GetFont() == nullptr;
}

// Pictures change only through their load dialog; the setter compares the
// interfaces.
template <IPicture* (CDSReport::*Get)() const, void (CDSReport::*Set)(IPicture*)>
void GetReportPicture(CDSObject* object, ComPtr<IPicture>* value)
{
    if (auto* report = dynamic_cast<CDSReport*>(object))
        *value = (report->*Get)();
}

// Get and Set must name the same picture of the report, because the setter uses Get to decide
// whether there is anything to write.
template <IPicture* (CDSReport::*Get)() const, void (CDSReport::*Set)(IPicture*)>
void SetReportPicture(CPropertyBase* property, CDSObject* object, const ComPtr<IPicture>* value)
{
    auto* report = dynamic_cast<CDSReport*>(object);
    // Identity decides, not image content. Loading the same file again into a new picture object
    // yields a different pointer and is recorded as a change, while clearing a picture that is
    // already null is not.
    if (!report || (report->*Get)() == value->Get())
        return;
    report->RecordPropertyChange(property->GetRefreshKind());
    (report->*Set)(value->Get());
}

// Passes one Get and Set pair to both accessors, so a row cannot read one picture and write
// another. No default test is set on these rows.
template <IPicture* (CDSReport::*Get)() const, void (CDSReport::*Set)(IPicture*)>
void PictureRow(CPropertyCatalog& catalog, const RowHeader& header)
{
    AddRow<CPictureProperty>(catalog, header).SetAccessors(&SetReportPicture<Get, Set>, &GetReportPicture<Get, Set>);
}

// The report's event scripts, one row per event.
template <CDSReport::Script Which>
void GetReportScript(CDSObject* object, CComBSTR* value)
{
    if (auto* report = dynamic_cast<CDSReport*>(object))
        *value = report->GetScript(Which);
}

// Which is fixed at compile time, so each event gets its own setter function and the plain
// function pointer stored in the row needs no extra data to know its script.
template <CDSReport::Script Which>
void SetReportScript(CPropertyBase* property, CDSObject* object, const CComBSTR* value)
{
    auto* report = dynamic_cast<CDSReport*>(object);
    const QString text = value->ToQString();
    // The texts are compared as a whole, so a script that comes back unchanged from editing leaves
    // no change record.
    if (!report || report->GetScript(Which) == text)
        return;
    report->RecordPropertyChange(property->GetRefreshKind());
    report->SetScript(Which, text);
}

// Registers one event script under the report's type code. The template argument picks the script
// that is read and written, while the English name and the ids are passed separately, so a caller
// must keep the two in step.
template <CDSReport::Script Which>
void ScriptRow(CPropertyCatalog& catalog, const WCHAR* english, int32_t displayId, int32_t descriptionId)
{
    auto& script =
        AddRow<CCommandStringProperty>(catalog, {TypeCode::Report, english, displayId, descriptionId, kCategoryEvent, kRefreshLayout});
    script.SetAccessors(&SetReportScript<Which>, &GetReportScript<Which>);
    script.SetCommandFn(&EditScriptCommand);
}

// The custom rows' actions on the first inspected object.
void ReportPaperSettingAction(CDSObject* object)
{
    // The runner is looked up at each call and may be empty, in which case the action does
    // nothing. It is given the inspected object itself, unlike the image list runner, which gets
    // the report.
    const auto& run = GetPropertyDialogRunners().reportPaperSetting;
    if (run && object)
        run(object);
}

void EditReportImageListAction(CDSObject* object)
{
    const auto& run = GetPropertyDialogRunners().editImageList;
    // The report is tested before the call because it, and not the inspected object, is what the
    // editor receives.
    if (run && object && object->GetReport())
        run(object->GetReport());
}

// True only for an existing list with no images. A report without a list, or with a list of
// another class, is not reported as default.
bool ImageListIsDefault(CDSObject* object)
{
    auto* report = dynamic_cast<CDSReport*>(object);
    auto* list = report ? dynamic_cast<CDSImageList*>(report->ImageList()) : nullptr;
    return list && list->Count() == 0;
}

// A report is at its default when it has no parameters; an object that is not a report gives
// false.
bool ParametersIsDefault(CDSObject* object)
{
    auto* report = dynamic_cast<CDSReport*>(object);
    return report && report->Parameters().empty();
}

// Custom rows have an action in place of value accessors. Rows without a meaningful default, such
// as Page Settings and BrowseScript, leave isDefault out and a null function is set.
void CustomRow(CPropertyCatalog& catalog, const RowHeader& header, PropertyCustomFn action,
               PropertyIsDefaultFn isDefault = nullptr)
{
    auto& custom = AddRow<CCustomProperty>(catalog, header);
    custom.SetCustomFn(action);
    custom.SetIsDefaultFn(isDefault);
}

// Shared by the header and the footer, which differ here in the type code and in one extra row.
// The other flags go through the common band class, so a new row that suits both belongs here and
// not in the two callers.
void AddHeaderFooterRows(CPropertyCatalog& catalog, ClassTypeCode key, bool printAtBottom)
{
    AddNameProperty(catalog, key);
    FlagRow<Band, &Band::KeepTogether, &Band::SetKeepTogether>(
        catalog, {key, u"KeepTogether", 22058, 24038, kCategoryAction, kRefreshLayout},
        &FieldIsDefault<Band, &Band::KeepTogether, true>);
    // The default 1 is None in the list that FillNewPageEnum supplies.
    EnumRow<Band, &Band::NewPage, &Band::SetNewPage>(
        catalog, {key, u"NewPage", 22059, 24039, kCategoryAction, kRefreshLayout}, &FillNewPageEnum,
        &FieldIsDefault<Band, &Band::NewPage, 1>);
    // PrintAtBottom is a member of the footer class only, so this row must not be added under the
    // header's type code. The condition covers just this one call; RepeatOnPage below is added for
    // both.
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
    // Only the first object decides for the whole selection. An empty selection, a null object or
    // an object without a controller falls through to read-only.
    const CDSObject* first = objects.empty() ? nullptr : objects.front();
    const IDesignHost* host = first ? first->GetController() : nullptr;
    return host && (host->GetOptions() & kxdoCanResizeSection) != 0 ? kPropertyEditable : kPropertyReadOnly;
}

// The property argument is unused because the height takes its own undo path and does not call
// RecordPropertyChange.
void SetSectionHeightValue(CPropertyBase*, CDSObject* object, const double* value)
{
    auto* section = dynamic_cast<Section*>(object);
    // The comparison is exact, with no tolerance, so even a tiny difference in the stored units
    // counts as a new height.
    if (!section || section->Height().units == *value)
        return;
    // Recorded first: a refused height leaves a record that restores nothing.
    IDesignHost* host = section->GetController();
    // Undo is optional: without a host or an undo manager the height is still set, just with no
    // record. The memento is built from the section before SetHeight runs, while the old height is
    // still there.
    if (host && host->GetUndoManager())
        host->GetUndoManager()->Push(std::make_unique<KXUndoRedo::CSectionHeightMemento>(section));
    section->SetHeight(*value);
}

// These rows are keyed to the general section type and use only members of the section class. Text
// rows get their accessors first and then the command that opens their editor.
void AddSectionProperties(CPropertyCatalog& catalog)
{
    constexpr ClassTypeCode key = TypeCode::Section;
    // Height is the one row here with a state function, which makes it read-only when the host
    // does not allow resizing. It also asks for a metrics refresh where the other rows ask for a
    // layout refresh.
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

// Uses the general object font accessors and adds a test against the cell's own default font, so
// the default may differ from cell to cell.
void AddBandCellFontProperty(CPropertyCatalog& catalog)
{
    auto& font = AddRow<CFontProperty>(catalog, {TypeCode::BandCell, u"Font", 22002, 24112, kCategoryAppearance, kRefreshLayout});
    font.SetAccessors(&SetObjectFontValue, &GetObjectFontValue);
    font.SetIsDefaultFn(&BandCellFontIsDefault);
}

// Registers the report's own rows. The ids, the refresh kind and the default are stated row by
// row, and the numeric defaults of enum rows refer to values in the matching Fill function's
// table. If a table is renumbered, the default here has to follow.
void AddReportProperties(CPropertyCatalog& catalog)
{
    using R = CDSReport;
    constexpr ClassTypeCode key = TypeCode::Report;
    constexpr uint32_t kDesign = kCategoryDesign;
    constexpr uint32_t kAction = kCategoryAction;
    constexpr uint32_t kLook = kCategoryAppearance;
    constexpr uint32_t kMisc = kCategoryMisc;
    // System colour 5 (Window).
    constexpr OLE_COLOR kWindow = 0x80000005;
    // 0x80000005 is a system colour index and not an RGB value. An explicit white, 0xFFFFFF, is
    // therefore a different value even on a desktop whose window colour is white.
    ColorRow<R, &R::BackColor, &R::SetBackColor>(catalog, {key, u"BackColor", 22000, 24000, kLook, kRefreshLayout},
                                                 &FieldIsDefault<R, &R::BackColor, kWindow>);
    auto& font = AddRow<CFontProperty>(catalog, {key, u"Font", 22002, 24112, kLook, kRefreshMetrics});
    font.SetAccessors(&SetObjectFontValue, &GetObjectFontValue);
    font.SetIsDefaultFn(&ReportFontIsDefault);
    PictureRow<&R::BackImage, &R::SetBackImage>(catalog, {key, u"BackImage", 22037, 24122, kLook, kRefreshMetrics});
    // The file name is a text row of its own beside the BackImage picture row; its command browses
    // for the file.
    auto& file = AddRow<CCommandStringProperty>(catalog, {key, u"BackImageFile", 22038, 24133, kLook, kRefreshMetrics});
    file.SetAccessors(&WriteText<R, &R::BackImageFile, &R::SetBackImageFile>, &ReadText<R, &R::BackImageFile>);
    file.SetCommandFn(&BrowseBackImageFileCommand);
    FlagRow<R, &R::BackImagePreview, &R::SetBackImagePreview>(
        catalog, {key, u"BackImagePreview", 22039, 24208, kLook, kRefreshLayout},
        &FieldIsDefault<R, &R::BackImagePreview, false>);
    PictureRow<&R::Watermark, &R::SetWatermark>(catalog, {key, u"Watermark", 22040, 24134, kLook, kRefreshLayout});
    // Default 3 is Center in the picture alignment list.
    EnumRow<R, &R::WatermarkAlignment, &R::SetWatermarkAlignment>(
        catalog, {key, u"WatermarkAlignment", 22041, 24135, kLook, kRefreshLayout}, &FillPictureAlignmentEnum,
        &FieldIsDefault<R, &R::WatermarkAlignment, 3>);
    // Default 1 is Clip in the size mode list.
    EnumRow<R, &R::WatermarkSizeMode, &R::SetWatermarkSizeMode>(
        catalog, {key, u"WatermarkSizeMode", 22042, 24136, kLook, kRefreshLayout}, &FillSizeModeEnum,
        &FieldIsDefault<R, &R::WatermarkSizeMode, 1>);
    FlagRow<R, &R::AlignToGrid, &R::SetAlignToGrid>(catalog, {key, u"AlignToGrid", 22024, 24029, kDesign, kRefreshLayout},
                                                    &FieldIsDefault<R, &R::AlignToGrid, true>);
    // The cast gives the default the 16-bit type used by the short rows instead of a plain int.
    ShortRow<R, &R::GridColsPerUnit, &R::SetGridColsPerUnit>(
        catalog, {key, u"GridColsPerUnit", 22025, 24030, kDesign, kRefreshMetrics},
        &FieldIsDefault<R, &R::GridColsPerUnit, int16_t(5)>);
    ShortRow<R, &R::GridRowsPerUnit, &R::SetGridRowsPerUnit>(
        catalog, {key, u"GridRowsPerUnit", 22026, 24031, kDesign, kRefreshMetrics},
        &FieldIsDefault<R, &R::GridRowsPerUnit, int16_t(5)>);
    // The report's SetUnit rescales every length of the design.
    EnumRow<R, &R::Unit, &R::SetUnit>(catalog, {key, u"Unit", 22021, 24028, kDesign, kRefreshMetrics}, &FillUnitEnum,
                                      &FieldIsDefault<R, &R::Unit, 1>);
    FlagRow<R, &R::ShowGrid, &R::SetShowGrid>(catalog, {key, u"ShowGrid", 22027, 24032, kDesign, kRefreshMetrics},
                                              &FieldIsDefault<R, &R::ShowGrid, true>);
    AddRow<CStringProperty>(catalog, {key, u"Title", 22028, 24033, kDesign, kRefreshLayout})
        .SetAccessors(&WriteText<R, &R::Title, &R::SetTitle>, &ReadText<R, &R::Title>);
    // Default 1 is JScript, with VBScript as 2.
    EnumRow<R, &R::ScriptType, &R::SetScriptType>(catalog, {key, u"ScriptType", 22022, 24205, kDesign, kRefreshLayout},
                                                  &FillScriptTypeEnum, &FieldIsDefault<R, &R::ScriptType, 1>);
    EnumRow<R, &R::StorageFormat, &R::SetStorageFormat>(
        catalog, {key, u"StorageFormat", 22023, 24212, kDesign, kRefreshLayout}, &FillStorageFormatEnum,
        &FieldIsDefault<R, &R::StorageFormat, 1>);
    // Default 2 is UTF-8; 1 would be ANSI and 3 Unicode.
    EnumRow<R, &R::TextEncode, &R::SetTextEncode>(catalog, {key, u"TextEncode", 22237, 24266, kDesign, kRefreshLayout},
                                                  &FillTextEncodeEnum, &FieldIsDefault<R, &R::TextEncode, 2>);
    ShortRow<R, &R::PageDivideCount, &R::SetPageDivideCount>(
        catalog, {key, u"PageDivideCount", 22029, 24034, kAction, kRefreshLayout},
        &FieldIsDefault<R, &R::PageDivideCount, int16_t(1)>);
    FloatRow<R, &R::PageDivideSpacing, &R::SetPageDivideSpacing>(
        catalog, {key, u"PageDivideSpacing", 22030, 24035, kAction, kRefreshLayout},
        &FieldIsDefault<R, &R::PageDivideSpacing, 0.0>);
    FlagRow<R, &R::PageDivideLine, &R::SetPageDivideLine>(
        catalog, {key, u"PageDivideLine", 22031, 24036, kAction, kRefreshLayout},
        &FieldIsDefault<R, &R::PageDivideLine, false>);
    FlagRow<R, &R::PrintAsDesignPaper, &R::SetPrintAsDesignPaper>(
        catalog, {key, u"PrintAsDesignPaper", 22032, 24117, kAction, kRefreshLayout},
        &FieldIsDefault<R, &R::PrintAsDesignPaper, false>);
    FlagRow<R, &R::PrintToStretch, &R::SetPrintToStretch>(
        catalog, {key, u"PrintToStretch", 22033, 24216, kAction, kRefreshLayout},
        &FieldIsDefault<R, &R::PrintToStretch, false>);
    FlagRow<R, &R::MonoPrint, &R::SetMonoPrint>(catalog, {key, u"MonoPrint", 22034, 24255, kAction, kRefreshLayout},
                                                &FieldIsDefault<R, &R::MonoPrint, false>);
    // The value is a set of flags held in one int32_t. For example, 5 is 1 + 4, which means
    // PaperMargin and PaperOrientation are shared and the other options are not.
    auto& share = AddRow<CBitsetProperty>(catalog, {key, u"SharePrintSetupOptions", 22035, 24121, kAction, kRefreshLayout});
    // The name and the display id 22035 are given a second time here, so a change to the row
    // header above must be repeated in this call.
    share.InitBitsetProperty(u"SharePrintSetupOptions", 22035,
                             &ReadField<int32_t, R, &R::SharePrintSetupOptions>,
                             &WriteField<int32_t, R, &R::SharePrintSetupOptions, &R::SetSharePrintSetupOptions>,
                             &FillSharePrintSetupOptionsEnum);
    // Zero means that no option is selected.
    share.SetIsDefaultFn(&FieldIsDefault<R, &R::SharePrintSetupOptions, 0>);
    FlagRow<R, &R::ContinuePrint, &R::SetContinuePrint>(
        catalog, {key, u"ContinuePrint", 22036, 24137, kAction, kRefreshLayout},
        &FieldIsDefault<R, &R::ContinuePrint, false>);
    // There is no value to compare for this row, so it has an action but no default test.
    CustomRow(catalog, {key, u"Page Settings", 22234, 24115, kMisc, kRefreshLayout}, &ReportPaperSettingAction);
    CustomRow(catalog, {key, u"ImageList", 22235, 24179, kMisc, kRefreshLayout}, &EditReportImageListAction,
              &ImageListIsDefault);
    CustomRow(catalog, {key, u"BrowseScript", 22243, 24272, kMisc, kRefreshLayout}, &BrowseReportScriptsAction);
    // The collection is set up by the shared helper first, and the report's own default test is
    // attached afterwards.
    auto& parameters = AddRow<CCollectionProperty>(catalog, {key, u"Parameters", 22013, 24110, kMisc, kRefreshLayout});
    InitParametersCollection(parameters);
    parameters.SetIsDefaultFn(&ParametersIsDefault);
    ShortRow<R, &R::ShowMoneyDigit, &R::SetShowMoneyDigit>(
        catalog, {key, u"ShowMoneyDigit", 22043, 24169, kLook, kRefreshLayout},
        &FieldIsDefault<R, &R::ShowMoneyDigit, int16_t(12)>);
    FloatRow<R, &R::ShowMoneyWidth, &R::SetShowMoneyWidth>(
        catalog, {key, u"ShowMoneyWidth", 22044, 24170, kLook, kRefreshLayout},
        &FieldIsDefault<R, &R::ShowMoneyWidth, 0.0>);
    // OLE_COLOR keeps blue in the high byte and red in the low one, so 0x808000 is blue 128, green
    // 128, red 0, a teal and not an olive.
    ColorRow<R, &R::ShowMoneyLineColor, &R::SetShowMoneyLineColor>(
        catalog, {key, u"ShowMoneyLineColor", 22045, 24171, kLook, kRefreshLayout},
        &FieldIsDefault<R, &R::ShowMoneyLineColor, OLE_COLOR(0x808000)>);
    // 0x800080 has equal blue and red parts and no green, a purple that reads the same in either
    // byte order.
    ColorRow<R, &R::ShowMoneySepLineColor, &R::SetShowMoneySepLineColor>(
        catalog, {key, u"ShowMoneySepLineColor", 22046, 24172, kLook, kRefreshLayout},
        &FieldIsDefault<R, &R::ShowMoneySepLineColor, OLE_COLOR(0x800080)>);
    // Each call pairs a script constant with its English name by hand. A mismatch would still
    // compile and would show one event's script under another's name.
    ScriptRow<R::InitializeScript>(catalog, u"InitializeScript", 22047, 24191);
    ScriptRow<R::ProcessBeginScript>(catalog, u"ProcessBeginScript", 22048, 24192);
    ScriptRow<R::ProcessEndScript>(catalog, u"ProcessEndScript", 22049, 24193);
    ScriptRow<R::PageStartScript>(catalog, u"PageStartScript", 22050, 24194);
    ScriptRow<R::PageEndScript>(catalog, u"PageEndScript", 22051, 24195);
    ScriptRow<R::BeforeSortScript>(catalog, u"BeforeSortScript", 22052, 24196);
    ScriptRow<R::ExportBeginScript>(catalog, u"ExportBeginScript", 22053, 24253);
    ScriptRow<R::ShowPreviewWndScript>(catalog, u"ShowPreviewWndScript", 22054, 24254);
}

// Growth flags come from the general section class, while colour and font go through the accessors
// above to the first band cell. The object must therefore be a CDSReportSection for those two rows
// to have any effect.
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
    // Unlike the colour row, the font row sets no default test.
    AddRow<CFontProperty>(catalog, {key, u"Font", 22002, 24112, kCategoryAppearance, kRefreshLayout})
        .SetAccessors(&SetReportSectionFont, &GetReportSectionFont);
}

// False leaves out PrintAtBottom, which the header class does not offer.
void AddReportHeaderProperties(CPropertyCatalog& catalog) { AddHeaderFooterRows(catalog, TypeCode::ReportHeader, false); }

// True adds the footer's PrintAtBottom row to the shared ones.
void AddReportFooterProperties(CPropertyCatalog& catalog) { AddHeaderFooterRows(catalog, TypeCode::ReportFooter, true); }

} // namespace KXDesign::KXProperty
