/*
 * Holds one report design in memory: it owns the page header and footer, report headers and
 * footers, detail grid, float section, parameters and image list, and carries the page, grid and
 * print settings. Loading pulls the settings and, for a full load, the whole object tree out of an
 * engine object; saving writes the same keys and children back. Measures live in the report's unit
 * with a pixel value beside them, so unit and screen scale must be set before a measure is.
 * Changes to the bands run between BeginLayoutChange and EndLayoutChange, which tear down and
 * rebuild the band windows around the edit. Name checks, new names and searches rest on the
 * ForEach walks, which call a visitor with an untyped argument.
 */
#include "model/report.h"
#include "model/owned_list.h"

#include "model/band_cell.h"
#include "model/control.h"
#include "model/control_factory.h"

#include "model/column.h"
#include "model/column_content.h"
#include "model/column_title.h"
#include "model/detail_grid.h"
#include "model/group.h"
#include "model/group_footer.h"
#include "model/group_header.h"
#include "model/float_section.h"
#include "model/recordset.h"
#include "model/image_list.h"
#include "model/design_host.h"
#include "model/kept_object.h"
#include "model/page_footer.h"
#include "model/page_header.h"
#include "model/parameter.h"
#include "model/report_footer.h"
#include "model/report_header.h"
#include "platform/com/ole_picture.h"
#include "toolkit/kx_exception.h"
#include "toolkit/resource_strings.h"
#include "toolkit/url_download.h"

#include "model/selection_set.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>

namespace KXDesign {

namespace {

constexpr UINT kReportEnglish = 338;
constexpr UINT kReportChinese = 23026;

// Ranges of the validating setters.
constexpr int kGridMin = 1, kGridMax = 50;
// The setters throw on values outside these ranges, while LoadFromEngine pulls such values to the
// nearest limit. The counts are plain numbers; the two Cm limits are compared after a conversion
// to centimetres, whatever the report's unit.
constexpr int kPageDivideMin = 1, kPageDivideMax = 20;
constexpr double kPageDivideSpacingMaxCm = 5.0;
constexpr int kMoneyDigitMin = 5, kMoneyDigitMax = 20;
constexpr double kMoneyWidthMaxCm = 10.0;

// Callers bound a value before narrowing it to int16_t, so a large input ends at the limit instead
// of wrapping round. The low limit must not exceed the high one, as std::clamp requires.
template <class T>
T Bound(T value, T low, T high)
{
    return std::clamp(value, low, high);
}

// Drops the fraction and saturates, because converting a double outside the int32_t range is
// undefined in C++. For example 3.9 gives 3, -3.9 gives -3 and 1e12 gives INT32_MAX.
int32_t TruncToInt(double value)
{
    // The negated test also catches NaN, for which each ordered comparison is false; NaN then
    // gives 0 and anything at or below the minimum gives INT32_MIN.
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483648.0)
        return INT32_MAX;
    return int32_t(value);
}

// The getters down to GetColor ignore the call's result. They hand in a variable that already
// holds the fallback, so a call that writes nothing leaves the fallback as the answer.
LONG GetLong(KXEngine::IEngineObject* engine, const OLECHAR* name, LONG fallback)
{
    LONG value = fallback;
    engine->GetLong(name, &value);
    return value;
}

bool GetBool(KXEngine::IEngineObject* engine, const OLECHAR* name, bool fallback)
{
    VARIANT_BOOL value = fallback ? VARIANT_TRUE : VARIANT_FALSE;
    engine->GetBool(name, &value);
    return value != VARIANT_FALSE;
}

double GetDouble(KXEngine::IEngineObject* engine, const OLECHAR* name, double fallback)
{
    double value = fallback;
    engine->GetDouble(name, &value);
    return value;
}

OLE_COLOR GetColor(KXEngine::IEngineObject* engine, const OLECHAR* name, OLE_COLOR fallback)
{
    OLE_COLOR value = fallback;
    engine->GetColor(name, &value);
    return value;
}

// The member is emptied before its raw pointer is passed out. Otherwise the text written through
// the pointer would replace the old string without freeing it. There is no fallback here: when
// nothing is written the member stays empty.
void GetText(KXEngine::IEngineObject* engine, const OLECHAR* name, CComBSTR& member)
{
    member.Empty();
    engine->GetText(name, &member.m_str);
}

// A null member is passed on as an empty string, so the engine gets a valid pointer.
void PutText(KXEngine::IEngineObject* engine, const OLECHAR* name, const CComBSTR& member)
{
    engine->PutText(name, member.m_str ? member.m_str : u"");
}

VARIANT_BOOL VBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The index is a CDSReport::Script value, so the order of the keys must follow that enum. Load and
// save both use this table; a swapped pair would attach scripts to the wrong event in existing
// designs.
constexpr const OLECHAR* kScriptKeys[CDSReport::ScriptCount] = {
    u"InitializeScript", u"ProcessBeginScript", u"ProcessEndScript", u"PageStartScript",
    u"PageEndScript",    u"BeforeSortScript",   u"ExportBeginScript", u"ShowPreviewWndScript",
};

// One row ties the engine's class name to the section kind. SectionKindOf reads it from name to
// kind when loading, and MakeSectionName from kind to the prefix of a new name.
struct SectionKindRow {
    const char16_t* engineClass;
    int32_t kind;
};
constexpr SectionKindRow kSectionKinds[] = {
    {u"PageHeader", kSectionPageHeader},
    {u"ReportHeader", kSectionReportHeader},
    {u"ReportFooter", kSectionReportFooter},
    {u"PageFooter", kSectionPageFooter},
};

int32_t SectionKindOf(const QString& engineClass)
{
    for (const SectionKindRow& row : kSectionKinds)
        if (engineClass == QString::fromUtf16(row.engineClass))
            return row.kind;
    return kSectionPageFooter; // any other kind is a page footer
}

// The default branch matches the fallback of SectionKindOf, so a kind without a case of its own
// still yields a page footer and never null.
std::unique_ptr<CDSObject> MakeSection(CDSReport* report, int32_t kind)
{
    IDesignHost* designer = report->GetDesigner();
    switch (kind) {
    case kSectionPageHeader:
        return std::make_unique<CDSPageHeader>(report, designer);
    case kSectionReportHeader:
        return std::make_unique<CDSReportHeader>(report, designer);
    case kSectionReportFooter:
        return std::make_unique<CDSReportFooter>(report, designer);
    default:
        return std::make_unique<CDSPageFooter>(report, designer);
    }
}

std::unique_ptr<CDSObject> MakeImageList(CDSReport* report)
{
    return std::make_unique<CDSImageList>(report, report->GetDesigner());
}

std::unique_ptr<CDSObject> MakeDetailGrid(CDSReport* report)
{
    return std::make_unique<CDSDetailGrid>(report, report->GetDesigner());
}

} // namespace

// The image list and the folders receive this while the report is still being built. Only the base
// class is sure to be complete then, which is enough for GetDesigner, the one call made on the
// report by MakeImageList.
CDSReport::CDSReport(IDesignHost* designer)
    : CDSObject(nullptr, designer), m_imageList(MakeImageList(this)),
      m_parameterFolder(this, designer), m_floatControlsFolder(this, designer)
{
    // The screen's logical pixels per inch, once.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // At least one pixel per inch, because the scale derived from it is a divisor in the
        // snapping code. Without a primary screen the members keep their initial values.
        m_logPixelsX = std::max(1, qRound(screen->logicalDotsPerInchX()));
        m_logPixelsY = std::max(1, qRound(screen->logicalDotsPerInchY()));
    }
    // Must follow the two assignments above, since the scale is computed from them.
    UpdatePixelsPerUnit();
}

// The children are destroyed here in a fixed order, while the report's own members still exist,
// rather than in the reverse order of their declaration. The image list goes last, after the
// objects that were created later.
CDSReport::~CDSReport()
{
    m_parameters.clear();
    m_reportFooters.clear();
    m_reportHeaders.clear();
    m_floatSection.reset();
    m_pageFooter.reset();
    m_pageHeader.reset();
    m_detailGrid.reset();
    m_imageList.reset();
}

// The report creates nothing of its own here: it borrows the controller's scratch report, or
// returns null without a controller. The previous unit is set to the current one, so no unit
// change is pending.
KXEngine::IEngineObject* CDSReport::CreateEngineObject()
{
    m_previousUnit = m_unit;
    IDesignHost* controller = GetController();
    return controller ? controller->GetScratchReport() : nullptr;
}

// The order is that of the printed page, from page header to page footer, followed by the two
// folders. The folders are added even when they have nothing in them; bands that do not exist are
// left out.
void CDSReport::AddChildrenToExplorer(QTreeWidgetItem* item)
{
    if (m_pageHeader)
        m_pageHeader->AddToExplorer(item);
    for (const auto& header : m_reportHeaders)
        header->AddToExplorer(item);
    if (m_detailGrid)
        m_detailGrid->AddToExplorer(item);
    for (const auto& footer : m_reportFooters)
        footer->AddToExplorer(item);
    if (m_pageFooter)
        m_pageFooter->AddToExplorer(item);
    m_floatControlsFolder.AddToExplorer(item);
    m_parameterFolder.AddToExplorer(item);
}

void CDSReport::AddChildrenToObjectList()
{
    // A section lists itself, then its cell's controls.
    auto section = [](CDSObject* band) {
        band->AddSelfToObjectList();
        band->AddChildrenToObjectList();
    };
    if (m_pageHeader)
        section(m_pageHeader.get());
    for (const auto& header : m_reportHeaders)
        section(header.get());
    if (m_detailGrid)
        section(m_detailGrid.get());
    for (const auto& footer : m_reportFooters)
        section(footer.get());
    if (m_pageFooter)
        section(m_pageFooter.get());
    // The float section adds only its controls and not itself, unlike the bands above.
    if (m_floatSection)
        m_floatSection->AddChildrenToObjectList();
    for (const auto& parameter : m_parameters)
        parameter->AddSelfToObjectList();
}

void CDSReport::GetObjectPath(ObjectPath& path) const { path = MakePath(PathKind::Report); }

QString CDSReport::GetTypeDisplayName() const { return GetTypeDisplayText(kReportEnglish, kReportChinese); }
QString CDSReport::GetTypeNameEnglish() const { return KXReuse::GetResString(kReportEnglish); }
QString CDSReport::GetTypeNameLocal() const { return KXReuse::GetResString(kReportChinese); }

// The argument is ignored: the report is not added to a selection but selected through
// SelectReport. Without a controller or a selection set nothing happens.
void CDSReport::Select(bool)
{
    if (IDesignHost* controller = GetController())
        if (CSelectionSet* selection = controller->GetSelectionSet())
            selection->SelectReport();
}

void CDSReport::SetFont(IFont* font)
{
    m_font = font;
    RepaintBands();
}

void CDSReport::RepaintBands()
{
    if (m_designer && m_designer->ViewHost())
        m_designer->ViewHost()->RepaintBandWindows();
}

// ---- settings

void CDSReport::SetGridColsPerUnit(int value)
{
    if (value == m_gridColsPerUnit)
        return;
    if (value < kGridMin || value > kGridMax)
        throw KXReuse::CKXException(kMsgGridColsRange);
    m_gridColsPerUnit = int16_t(value);
    // With equal units and false for own, the report's own measures stay as they are and the call
    // only passes through the grid and the sections. The range test comes before the assignment,
    // so a rejected value leaves the old one in place.
    ConvertUnits(m_unit, m_unit, false);
}

void CDSReport::SetGridRowsPerUnit(int value)
{
    if (value == m_gridRowsPerUnit)
        return;
    if (value < kGridMin || value > kGridMax)
        throw KXReuse::CKXException(kMsgGridRowsRange);
    m_gridRowsPerUnit = int16_t(value);
    ConvertUnits(m_unit, m_unit, false);
}

void CDSReport::SetShowGrid(bool on)
{
    if (on == m_showGrid)
        return;
    m_showGrid = on;
    ConvertUnits(m_unit, m_unit, false);
}

void CDSReport::SetPageDivideCount(int value)
{
    if (value == m_pageDivideCount)
        return;
    if (value < kPageDivideMin || value > kPageDivideMax)
        throw KXReuse::CKXException(kMsgUnreasonableValue);
    m_pageDivideCount = int16_t(value);
}

// The limit is tested in centimetres but the value is stored in the report's unit. With inches,
// 1.9 is 4.826 cm and passes, while 2.0 is 5.08 cm and throws.
void CDSReport::SetPageDivideSpacing(double value)
{
    if (value == m_pageDivideSpacing)
        return;
    // Both tests are written as negations so that NaN fails them and throws instead of being
    // stored.
    if (!(value >= 0.0) || !(ConvertUnit(value, m_unit, kUnitCentimetre) <= kPageDivideSpacingMaxCm))
        throw KXReuse::CKXException(kMsgUnreasonableValue);
    m_pageDivideSpacing = value;
}

void CDSReport::SetShowMoneyDigit(int value)
{
    if (value == m_showMoneyDigit)
        return;
    if (value < kMoneyDigitMin || value > kMoneyDigitMax)
        throw KXReuse::CKXException(kMsgUnreasonableValue);
    m_showMoneyDigit = int16_t(value);
}

// Works like SetPageDivideSpacing with a limit of 10 cm: in inches 3.9 (9.906 cm) is accepted and
// 4.0 (10.16 cm) throws.
void CDSReport::SetShowMoneyWidth(double value)
{
    if (value == m_showMoneyWidth)
        return;
    if (!(value >= 0.0) || !(ConvertUnit(value, m_unit, kUnitCentimetre) <= kMoneyWidthMaxCm))
        throw KXReuse::CKXException(kMsgUnreasonableValue);
    m_showMoneyWidth = value;
}

void CDSReport::SetBackImage(IPicture* picture)
{
    // Compares the pointers, not the images: another picture object with the same content counts
    // as a change and triggers the reload.
    if (picture == m_backImage.Get())
        return;
    m_backImage = picture;
    ReloadBackgroundPicture();
}

void CDSReport::SetBackImageFile(const QString& file)
{
    if (AssignText(m_backImageFile, file))
        ReloadBackgroundPicture();
}

void CDSReport::SetUnit(int32_t unit)
{
    if (unit == m_unit)
        return;
    // The old unit has to be kept before it is overwritten, because OnUnitChanged converts from
    // m_previousUnit to m_unit.
    m_previousUnit = m_unit;
    m_unit = unit;
    OnUnitChanged();
}

void CDSReport::OnUnitChanged()
{
    // The scale is brought up to date before the conversion, so that a band reading it while it
    // converts finds the new unit's pixels. The notifications come last, when the measures already
    // hold their new values.
    UpdatePixelsPerUnit();
    ConvertUnits(m_previousUnit, m_unit, true);
    if (IDesignHost* controller = GetController()) {
        controller->NotifyChange(kChangeLayoutMetrics, nullptr);
        controller->NotifyChange(kChangePropertyList, nullptr);
    }
}

// Any unit other than inch is treated as centimetre. At 96 pixels per inch the scale is 96 for
// inches and 96 / 2.54 = 37.795 for centimetres.
void CDSReport::UpdatePixelsPerUnit()
{
    if (m_unit == kUnitInch) {
        m_pixelsPerUnitX = m_logPixelsX;
        m_pixelsPerUnitY = m_logPixelsY;
        m_rulerSubdivisions = 10;
    } else {
        m_pixelsPerUnitX = m_logPixelsX / 2.54;
        m_pixelsPerUnitY = m_logPixelsY / 2.54;
        m_rulerSubdivisions = 5;
    }
}

// Converts the bands in each case, but the report's own measures only when own is true and the
// units differ. Callers that merely want the bands to run through their conversion pass false.
void CDSReport::ConvertUnits(int32_t from, int32_t to, bool own)
{
    if (own && from != to) {
        for (MeasurePair* pair : {&m_paperWidth, &m_paperLength, &m_topMargin, &m_bottomMargin, &m_leftMargin,
                                  &m_rightMargin})
            pair->ConvertUnits(from, to);
        m_showMoneyWidth = ConvertUnit(m_showMoneyWidth, from, to);
        // Grid steps per unit go the other way, and stay within their range.
        m_gridColsPerUnit = int16_t(Bound(TruncToInt(ConvertUnit(m_gridColsPerUnit, to, from) + 0.5), kGridMin, kGridMax));
        // The arguments are swapped because this is a count per unit, not a length: 5 rows per
        // centimetre become 12.7 per inch, rounded to 13. From 20 per centimetre the result would
        // be 51, which the bound turns into 50; 1 per inch would round to 0 and becomes 1, which
        // keeps it usable as a divisor.
        m_gridRowsPerUnit = int16_t(Bound(TruncToInt(ConvertUnit(m_gridRowsPerUnit, to, from) + 0.5), kGridMin, kGridMax));
    }
    // Each band converts its own measures and its controls.
    if (auto* grid = dynamic_cast<CDSDetailGrid*>(m_detailGrid.get()))
        grid->ConvertUnits(from, to);
    // A dynamic_cast of a null pointer gives null, so bands that do not exist can be passed in
    // without a test.
    auto convert = [from, to](CDSObject* band) {
        if (auto* section = dynamic_cast<CDSSection*>(band))
            section->ConvertUnits(from, to);
    };
    convert(m_pageHeader.get());
    convert(m_pageFooter.get());
    for (const auto& header : m_reportHeaders)
        convert(header.get());
    for (const auto& footer : m_reportFooters)
        convert(footer.get());
    convert(m_floatSection.get());
}

void CDSReport::OnMetricsChanged()
{
    RepaintBands();
    ConvertUnits(m_previousUnit, m_unit, false);
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeLayoutMetrics, nullptr);
    // The background picture is loaded again only in page view. The reload also invalidates the
    // band container.
    if (m_designer && m_designer->ViewMode() == kViewModePage)
        ReloadBackgroundPicture();
}

// ---- grid

double CDSReport::GetGridStepX() const { return m_alignToGrid ? m_pixelsPerUnitX / m_gridColsPerUnit : 1.0; }
// Pixels between two grid lines, not rounded: 37.795 / 5 gives about 7.56. Without alignment the
// step is one pixel.
double CDSReport::GetGridStepY() const { return m_alignToGrid ? m_pixelsPerUnitY / m_gridRowsPerUnit : 1.0; }

namespace {
int32_t SnapTo(int32_t position, double perUnit, int steps)
{
    const double n = steps;
    const double k = std::trunc(position / perUnit * n + 0.5);
    return TruncToInt(k / n * perUnit + 0.5);
}
} // namespace

int32_t CDSReport::SnapX(int32_t x) const { return m_alignToGrid ? SnapTo(x, m_pixelsPerUnitX, m_gridColsPerUnit) : x; }
int32_t CDSReport::SnapY(int32_t y) const { return m_alignToGrid ? SnapTo(y, m_pixelsPerUnitY, m_gridRowsPerUnit) : y; }

// Each edge is snapped by itself, so the size of the rectangle can change. SnapTrackRect is the
// variant that keeps the size during a move.
RECT CDSReport::SnapRect(const RECT& rect) const
{
    if (!m_alignToGrid)
        return rect;
    return RECT{SnapX(rect.left), SnapY(rect.top), SnapX(rect.right), SnapY(rect.bottom)};
}

// Snaps only what the drag has changed, judged by comparing the two rectangles. Edges that did not
// move keep their place even when they lie off the grid.
RECT CDSReport::SnapTrackRect(const RECT& newRect, const RECT& oldRect) const
{
    RECT result = newRect;
    if (!m_alignToGrid)
        return result;
    IDesignHost* controller = GetController();
    CSelectionSet* selection = controller ? controller->GetSelectionSet() : nullptr;
    // With several objects selected the rectangle is returned unsnapped, as it is when there is no
    // selection set.
    if (selection == nullptr || selection->GetCount() != 1)
        return result;
    if (newRect.left != oldRect.left)
        result.left = SnapX(newRect.left);
    if (newRect.top != oldRect.top)
        result.top = SnapY(newRect.top);
    const LONG newWidth = newRect.right - newRect.left;
    const LONG newHeight = newRect.bottom - newRect.top;
    // An unchanged width means a move, so the right edge follows the snapped left one. With the
    // scale of 37.795 and 5 steps, a rectangle from 100 to 140 becomes 98 to 138; snapping the
    // right edge separately would give 144 and stretch it by 6 pixels.
    result.right = newWidth != oldRect.right - oldRect.left ? SnapX(newRect.right) : result.left + newWidth;
    result.bottom = newHeight != oldRect.bottom - oldRect.top ? SnapY(newRect.bottom) : result.top + newHeight;
    return result;
}

// Page view hides the grid without changing the setting, so it shows again in the other views.
bool CDSReport::IsGridVisible() const
{
    return m_showGrid && !(m_designer && m_designer->ViewMode() == kViewModePage);
}

// Orientation 1 divides the paper length, any other value the paper width. The division is whole:
// 1123 pixels in 2 parts give 561 each.
int32_t CDSReport::PageDivisionHeight() const
{
    const int32_t extent = m_orientation == 1 ? m_paperLength.pixels : m_paperWidth.pixels;
    return extent / std::max<int32_t>(1, m_pageDivideCount);
}

int32_t CDSReport::PaperWidthAlongPrint() const
{
    return m_orientation == 1 ? m_paperWidth.pixels : m_paperLength.pixels;
}

int32_t CDSReport::PrintableWidth() const
{
    return PaperWidthAlongPrint() - m_leftMargin.pixels - m_rightMargin.pixels;
}

// ---- load and save

void CDSReport::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSObject::LoadFromEngine(engine, full);
    // Values from a file are outside input: units and divisors are brought into range.
    m_unit = GetLong(engine, u"Unit", kUnitCentimetre) == kUnitInch ? kUnitInch : kUnitCentimetre;
    // The measures below arrive already in the loaded unit, so no change may appear to be pending.
    // The scale must be updated before the first SetUnitsX or SetUnitsY, which take the report as
    // an argument.
    m_previousUnit = m_unit;
    UpdatePixelsPerUnit();
    // The pointer is released before its address is handed out, because GetAddressOf does not
    // release what it holds. The same applies to the two pictures further down.
    m_font.Reset();
    engine->GetFont(u"Font", m_font.GetAddressOf());

    // The fallback here is the current value, so a missing colour keeps what the report had. Most
    // settings below fall back to a fixed default instead.
    m_backColor = GetColor(engine, u"BackColor", m_backColor);
    m_alignToGrid = GetBool(engine, u"AlignToGrid", m_alignToGrid);
    m_gridColsPerUnit = int16_t(Bound<LONG>(GetLong(engine, u"GridColsPerUnit", 5), kGridMin, kGridMax));
    m_gridRowsPerUnit = int16_t(Bound<LONG>(GetLong(engine, u"GridRowsPerUnit", 5), kGridMin, kGridMax));
    m_showGrid = GetBool(engine, u"ShowGrid", m_showGrid);
    GetText(engine, u"Title", m_title);
    m_pageDivideCount = int16_t(Bound<LONG>(GetLong(engine, u"PageDivideCount", 1), kPageDivideMin, kPageDivideMax));
    // Negative values and NaN become 0, and a value above the limit is cut to 5 cm in the report's
    // unit, about 1.97 for inches. Loading corrects the value where the setter would throw.
    m_pageDivideSpacing = GetDouble(engine, u"PageDivideSpacing", 0.0);
    if (!(m_pageDivideSpacing >= 0.0))
        m_pageDivideSpacing = 0.0;
    else if (ConvertUnit(m_pageDivideSpacing, m_unit, kUnitCentimetre) > kPageDivideSpacingMaxCm)
        m_pageDivideSpacing = ConvertUnit(kPageDivideSpacingMaxCm, kUnitCentimetre, m_unit);
    m_pageDivideLine = GetBool(engine, u"PageDivideLine", false);
    m_printAsDesignPaper = GetBool(engine, u"PrintAsDesignPaper", false);
    m_printToStretch = GetBool(engine, u"PrintToStretch", false);
    m_monoPrint = GetBool(engine, u"MonoPrint", false);
    m_sharePrintSetupOptions = GetLong(engine, u"SharePrintSetupOptions", 0);
    m_continuePrint = GetBool(engine, u"ContinuePrint", false);
    m_scriptType = GetLong(engine, u"ScriptType", 1);
    m_storageFormat = GetLong(engine, u"StorageFormat", 1);
    m_textEncode = GetLong(engine, u"TextEncode", 2);
    m_backImage.Reset();
    engine->GetPicture(u"BackImage", m_backImage.GetAddressOf());
    GetText(engine, u"BackImageFile", m_backImageFile);
    m_backImagePreview = GetBool(engine, u"BackImagePreview", false);
    m_watermark.Reset();
    engine->GetPicture(u"Watermark", m_watermark.GetAddressOf());
    m_watermarkAlignment = GetLong(engine, u"WatermarkAlignment", 3);
    m_watermarkSizeMode = GetLong(engine, u"WatermarkSizeMode", 1);

    GetText(engine, u"PaperName", m_paperName);
    m_paperKind = int16_t(GetLong(engine, u"PaperKind", 0));
    m_orientation = GetLong(engine, u"PaperOrientation", 1);
    m_paperWidth.SetUnitsX(GetDouble(engine, u"PaperWidth", 0.0), *this);
    m_paperLength.SetUnitsY(GetDouble(engine, u"PaperLength", 0.0), *this);
    m_leftMargin.SetUnitsX(GetDouble(engine, u"LeftMargin", 0.0), *this);
    m_topMargin.SetUnitsY(GetDouble(engine, u"TopMargin", 0.0), *this);
    m_rightMargin.SetUnitsX(GetDouble(engine, u"RightMargin", 0.0), *this);
    m_bottomMargin.SetUnitsY(GetDouble(engine, u"BottomMargin", 0.0), *this);

    m_showMoneyDigit = int16_t(Bound<LONG>(GetLong(engine, u"ShowMoneyDigit", 12), kMoneyDigitMin, kMoneyDigitMax));
    m_showMoneyWidth = GetDouble(engine, u"ShowMoneyWidth", 0.0);
    if (!(m_showMoneyWidth >= 0.0))
        m_showMoneyWidth = 0.0;
    else if (ConvertUnit(m_showMoneyWidth, m_unit, kUnitCentimetre) > kMoneyWidthMaxCm)
        m_showMoneyWidth = ConvertUnit(kMoneyWidthMaxCm, kUnitCentimetre, m_unit);
    m_showMoneyLineColor = GetColor(engine, u"ShowMoneyLineColor", 0x808000);
    m_showMoneySepLineColor = GetColor(engine, u"ShowMoneySepLineColor", 0x800080);
    for (int i = 0; i < ScriptCount; ++i)
        GetText(engine, kScriptKeys[i], m_scripts[size_t(i)]);

    // Needs the unit and scale set above, like the paper size and margins.
    LoadPrintOffsets(engine);

    // A full load replaces the children in the order image list, parameters, detail grid,
    // sections, float controls, so each stage finds the earlier ones loaded. Otherwise only the
    // settings above change and the existing children stay.
    if (full) {
        // The section is created even when the design has no float controls; those are read at the
        // end. Emptiness is therefore decided by IsFloatSectionEmpty and not by the pointer.
        m_floatSection = std::make_unique<CDSFloatSection>(this, m_designer);
        ComPtr<KXEngine::IEngineObject> images;
        if (SUCCEEDED(engine->GetChild(u"ImageList", images.GetAddressOf())) && images)
            m_imageList->LoadWithLinks(images.Get(), full);

        m_parameters.clear();
        ComPtr<KXEngine::IEngineCollection> parameters;
        if (SUCCEEDED(engine->GetCollection(u"Parameters", parameters.GetAddressOf())) && parameters) {
            LONG count = 0;
            parameters->get_Count(&count);
            // The engine's collections count from 1. An item that cannot be fetched is skipped and
            // the loop goes on.
            for (LONG i = 1; i <= count; ++i) {
                CComVariant index(i);
                ComPtr<KXEngine::IEngineObject> item;
                if (SUCCEEDED(parameters->Item(&index, item.GetAddressOf())) && item)
                    CreateParameterFromEngine(item.Get());
            }
        }

        m_detailGrid.reset();
        ComPtr<KXEngine::IEngineReport> engineReport;
        // When the object does not offer this interface, the grid and the float controls are left
        // out, while parameters and sections still load.
        engine->QueryInterface(KXEngine::IEngineReport::kIID, engineReport.ReleaseAndGetVoidAddress());
        ComPtr<KXEngine::IEngineObject> grid;
        // The result is compared with S_OK instead of using SUCCEEDED, so another success code
        // such as S_FALSE counts as having no grid.
        if (engineReport && engineReport->GetDetailGrid(grid.GetAddressOf()) == S_OK && grid) {
            // The grid is stored in the report before it loads, so that lookups through the report
            // can reach it during the load.
            m_detailGrid = MakeDetailGrid(this);
            m_detailGrid->LoadWithLinks(grid.Get(), full);
        }

        m_pageHeader.reset();
        m_pageFooter.reset();
        m_reportHeaders.clear();
        m_reportFooters.clear();
        ComPtr<KXEngine::IEngineCollection> sections;
        if (SUCCEEDED(engine->GetCollection(u"Sections", sections.GetAddressOf())) && sections) {
            LONG count = 0;
            sections->get_Count(&count);
            for (LONG i = 1; i <= count; ++i) {
                CComVariant index(i);
                ComPtr<KXEngine::IEngineObject> item;
                if (SUCCEEDED(sections->Item(&index, item.GetAddressOf())) && item)
                    CreateSectionFromEngine(item.Get());
            }
        }

        VARIANT_BOOL hasFloat = VARIANT_FALSE;
        if (engineReport)
            engineReport->HasFloatControls(&hasFloat);
        // Float controls have no engine object of their own: the section reads from the report's
        // object, and SaveToEngine writes to the same place.
        if (hasFloat != VARIANT_FALSE)
            m_floatSection->LoadWithLinks(engine, full);
    }
    // Runs after a partial load as well, since the picture and the file name may have changed in
    // both cases.
    ReloadBackgroundPicture();
}

void CDSReport::CreateParameterFromEngine(KXEngine::IEngineObject* engine)
{
    auto parameter = std::make_unique<CDSParameter>(this, m_designer);
    CDSParameter* raw = parameter.get();
    // The parameter is in the list before it loads, so the report can already find it. The raw
    // pointer stays valid because moving the unique_ptr, or growing the vector, does not move the
    // object itself.
    m_parameters.push_back(std::move(parameter));
    raw->LoadWithLinks(engine, true);
}

// The section loads before it is stored, so walks over the report do not meet it yet. A second
// page header or page footer in the collection replaces the first, while report headers and
// footers are appended in collection order.
void CDSReport::CreateSectionFromEngine(KXEngine::IEngineObject* engine)
{
    const int32_t kind = SectionKindOf(EngineClassName(engine));
    std::unique_ptr<CDSObject> section = MakeSection(this, kind);
    section->LoadWithLinks(engine, true);
    switch (kind) {
    case kSectionPageHeader:
        m_pageHeader = std::move(section);
        break;
    case kSectionReportHeader:
        m_reportHeaders.push_back(std::move(section));
        break;
    case kSectionReportFooter:
        m_reportFooters.push_back(std::move(section));
        break;
    default:
        m_pageFooter = std::move(section);
        break;
    }
}

// Without the child object the current offsets stay as they are.
void CDSReport::LoadPrintOffsets(KXEngine::IEngineObject* engine)
{
    ComPtr<KXEngine::IEngineObject> offsets;
    if (FAILED(engine->GetChild(u"PrintOffset", offsets.GetAddressOf())) || !offsets)
        return;
    m_printOffsetX.SetUnitsX(GetDouble(offsets.Get(), u"X", 0.0), *this);
    m_printOffsetY.SetUnitsY(GetDouble(offsets.Get(), u"Y", 0.0), *this);
}

void CDSReport::SavePrintOffsets(KXEngine::IEngineObject* engine)
{
    ComPtr<KXEngine::IEngineObject> offsets;
    if (FAILED(engine->GetChild(u"PrintOffset", offsets.GetAddressOf())) || !offsets)
        return;
    // Only the unit values are written; the pixels are derived again on loading.
    offsets->PutDouble(u"X", m_printOffsetX.units);
    offsets->PutDouble(u"Y", m_printOffsetY.units);
}

// Writes the counterpart of LoadFromEngine: a key or child added in one place needs its partner in
// the other. Without full it stops after the settings and print offsets, and the engine's
// collections are left alone.
void CDSReport::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    ComPtr<KXEngine::IEngineReport> engineReport;
    engine->QueryInterface(KXEngine::IEngineReport::kIID, engineReport.ReleaseAndGetVoidAddress());
    // The reset leaves the collections empty: every object is added anew.
    if (engineReport && full)
        engineReport->Clear();

    CDSObject::SaveToEngine(engine, full);
    engine->PutLong(u"Unit", m_unit);
    // A missing font is not written at all. The pictures below are passed even when null, so that
    // a removed picture reaches the engine too.
    if (m_font)
        engine->PutFont(u"Font", m_font.Get());
    engine->PutColor(u"BackColor", m_backColor);
    engine->PutBool(u"AlignToGrid", VBool(m_alignToGrid));
    engine->PutLong(u"GridColsPerUnit", m_gridColsPerUnit);
    engine->PutLong(u"GridRowsPerUnit", m_gridRowsPerUnit);
    engine->PutBool(u"ShowGrid", VBool(m_showGrid));
    PutText(engine, u"Title", m_title);
    engine->PutLong(u"PageDivideCount", m_pageDivideCount);
    engine->PutDouble(u"PageDivideSpacing", m_pageDivideSpacing);
    engine->PutBool(u"PageDivideLine", VBool(m_pageDivideLine));
    engine->PutBool(u"PrintAsDesignPaper", VBool(m_printAsDesignPaper));
    engine->PutBool(u"PrintToStretch", VBool(m_printToStretch));
    engine->PutBool(u"MonoPrint", VBool(m_monoPrint));
    engine->PutLong(u"SharePrintSetupOptions", m_sharePrintSetupOptions);
    engine->PutBool(u"ContinuePrint", VBool(m_continuePrint));
    engine->PutLong(u"ScriptType", m_scriptType);
    engine->PutLong(u"StorageFormat", m_storageFormat);
    engine->PutLong(u"TextEncode", m_textEncode);
    engine->PutPicture(u"BackImage", m_backImage.Get());
    PutText(engine, u"BackImageFile", m_backImageFile);
    engine->PutBool(u"BackImagePreview", VBool(m_backImagePreview));
    engine->PutPicture(u"Watermark", m_watermark.Get());
    engine->PutLong(u"WatermarkAlignment", m_watermarkAlignment);
    engine->PutLong(u"WatermarkSizeMode", m_watermarkSizeMode);

    PutText(engine, u"PaperName", m_paperName);
    engine->PutLong(u"PaperKind", m_paperKind);
    engine->PutLong(u"PaperOrientation", m_orientation);
    engine->PutDouble(u"PaperWidth", m_paperWidth.units);
    engine->PutDouble(u"PaperLength", m_paperLength.units);
    engine->PutDouble(u"LeftMargin", m_leftMargin.units);
    engine->PutDouble(u"TopMargin", m_topMargin.units);
    engine->PutDouble(u"RightMargin", m_rightMargin.units);
    engine->PutDouble(u"BottomMargin", m_bottomMargin.units);

    engine->PutLong(u"ShowMoneyDigit", m_showMoneyDigit);
    engine->PutDouble(u"ShowMoneyWidth", m_showMoneyWidth);
    engine->PutColor(u"ShowMoneyLineColor", m_showMoneyLineColor);
    engine->PutColor(u"ShowMoneySepLineColor", m_showMoneySepLineColor);
    for (int i = 0; i < ScriptCount; ++i)
        PutText(engine, kScriptKeys[i], m_scripts[size_t(i)]);

    SavePrintOffsets(engine);

    if (!full)
        return;
    ComPtr<KXEngine::IEngineObject> images;
    if (SUCCEEDED(engine->GetChild(u"ImageList", images.GetAddressOf())) && images)
        m_imageList->Save(images.Get(), full);

    ComPtr<KXEngine::IEngineCollection> parameters;
    if (SUCCEEDED(engine->GetCollection(u"Parameters", parameters.GetAddressOf())) && parameters) {
        // The list order is the order of the Add calls.
        for (const auto& parameter : m_parameters) {
            ComPtr<KXEngine::IEngineObject> item;
            if (SUCCEEDED(parameters->Add(item.GetAddressOf())) && item)
                parameter->Save(item.Get(), full);
        }
    }

    ComPtr<KXEngine::IEngineCollection> sections;
    if (SUCCEEDED(engine->GetCollection(u"Sections", sections.GetAddressOf())) && sections) {
        // Adds an engine section of the named class and saves into it. The names must be those in
        // kSectionKinds, because loading compares them exactly and takes an unknown one for a page
        // footer. A section that cannot be added is skipped.
        auto add = [&](CDSObject* section, const OLECHAR* className) {
            ComPtr<KXEngine::IEngineObject> item;
            if (SUCCEEDED(sections->AddOfClass(className, item.GetAddressOf())) && item)
                section->Save(item.Get(), full);
        };
        if (m_pageHeader)
            add(m_pageHeader.get(), u"PageHeader");
        if (m_pageFooter)
            add(m_pageFooter.get(), u"PageFooter");
        for (const auto& header : m_reportHeaders)
            add(header.get(), u"ReportHeader");
        for (const auto& footer : m_reportFooters)
            add(footer.get(), u"ReportFooter");
    }

    if (m_detailGrid && engineReport) {
        // The engine adds its grid when it has none.
        if (ComPtr<KXEngine::IEngineObject> grid = EngineDetailGridOf(engineReport.Get()))
            m_detailGrid->Save(grid.Get(), full);
    }
    // An empty float section leaves no trace in the engine; the next full load creates an empty
    // one again.
    if (!IsFloatSectionEmpty())
        m_floatSection->Save(engine, full);
}

// ---- walks

void CDSReport::ForEachInSection(CDSObject* section, ObjectVisitor visitor, void* argument)
{
    visitor(section, argument);
    // The controls of the section's cells, in cell and list order.
    if (auto* holder = dynamic_cast<CDSSection*>(section)) {
        // The section must not be null, since the visitor gets it before any test. A null cell
        // simply contributes no controls.
        for (int i = 0; i < holder->GetCellCount(); ++i) {
            CDSBandCell* cell = holder->GetCell(i);
            for (int k = 0; cell && k < cell->GetControlCount(); ++k)
                visitor(cell->GetControl(k), argument);
        }
    }
}

// Visits the report, the grid with its rows and groups, then the bands and the float section.
// Parameters, recordset fields and column objects are not part of this walk, so a name search
// through it does not see them. The visitor cannot stop the walk and must not change the lists
// being walked.
void CDSReport::ForEachObject(ObjectVisitor visitor, void* argument)
{
    visitor(this, argument);
    if (auto* grid = dynamic_cast<CDSDetailGrid*>(m_detailGrid.get())) {
        visitor(grid, argument);
        // The rows with the controls of their free cells.
        for (CDSSection* row :
             {static_cast<CDSSection*>(grid->GetContent()), static_cast<CDSSection*>(grid->GetTitle())}) {
            visitor(row, argument);
            for (int i = 0; i < row->GetCellCount(); ++i) {
                CDSBandCell* cell = row->GetCell(i);
                // The cell tests stand in the loop condition, so a null cell or one that is not
                // free ends the loop at once. Controls are taken from the free cells only.
                for (int k = 0; cell && cell->IsFreeCell() && k < cell->GetControlCount(); ++k)
                    visitor(cell->GetControl(k), argument);
            }
        }
        // Each group, then its header and its footer, each with the controls of its cells.
        for (const auto& group : grid->Groups()) {
            visitor(group.get(), argument);
            ForEachInSection(group->GetHeader(), visitor, argument);
            ForEachInSection(group->GetFooter(), visitor, argument);
        }
    }
    if (m_pageHeader)
        ForEachInSection(m_pageHeader.get(), visitor, argument);
    if (m_pageFooter)
        ForEachInSection(m_pageFooter.get(), visitor, argument);
    for (const auto& header : m_reportHeaders)
        ForEachInSection(header.get(), visitor, argument);
    for (const auto& footer : m_reportFooters)
        ForEachInSection(footer.get(), visitor, argument);
    if (m_floatSection)
        ForEachInSection(m_floatSection.get(), visitor, argument);
}

void CDSReport::ForEachColumn(ObjectVisitor visitor, void* argument)
{
    // The title row's cells: a leaf answers its column's name, a group its own.
    if (auto* grid = dynamic_cast<CDSDetailGrid*>(m_detailGrid.get()))
        for (int i = 0; i < grid->GetTitle()->GetCellCount(); ++i)
            visitor(grid->GetTitle()->GetCell(i), argument);
}

void CDSReport::ForEachField(ObjectVisitor visitor, void* argument)
{
    // Fields belong to the grid's recordset, so a report without a grid has none and the visitor
    // is not called.
    if (auto* grid = dynamic_cast<CDSDetailGrid*>(m_detailGrid.get()))
        for (const auto& field : grid->GetRecordset()->Fields())
            visitor(field.get(), argument);
}

void CDSReport::ForEachParameter(ObjectVisitor visitor, void* argument)
{
    for (const auto& parameter : m_parameters)
        visitor(parameter.get(), argument);
}

// An absent section and one without controls give the same answer.
bool CDSReport::IsFloatSectionEmpty() const
{
    const auto* floating = dynamic_cast<const CDSFloatSection*>(m_floatSection.get());
    return floating == nullptr || floating->ControlCount() == 0;
}

// Settings do not count: a report with a title or a back image but no objects is still blank. The
// float section is judged by its controls, as it exists after a full load even when unused.
bool CDSReport::IsBlank() const
{
    return !m_detailGrid && !m_pageHeader && !m_pageFooter && m_reportHeaders.empty() && m_reportFooters.empty() &&
           m_parameters.empty() && IsFloatSectionEmpty();
}

// Answers whether there is a place that can take controls. Any page or report band is enough, and
// so is a single group; the float section does not count. In a layout-only design the answer is
// no.
bool CDSReport::HasControlContainer() const
{
    if (m_designer && m_designer->OnlyLayout())
        return false;
    if (!m_reportHeaders.empty() || !m_reportFooters.empty() || m_pageHeader || m_pageFooter)
        return true;
    // A detail grid counts through its groups and the free cells of its rows.
    const auto* grid = dynamic_cast<const CDSDetailGrid*>(m_detailGrid.get());
    if (grid == nullptr)
        return false;
    if (grid->GetGroupCount() > 0)
        return true;
    for (const CDSSection* row : {static_cast<const CDSSection*>(grid->GetContent()),
                                  static_cast<const CDSSection*>(grid->GetTitle())})
        for (int i = 0; i < row->GetCellCount(); ++i)
            if (const CDSBandCell* cell = row->GetCell(i); cell && cell->IsFreeCell())
                return true;
    return false;
}

void CDSReport::BuildExplorerTree()
{
    // The report's own item has to exist first, as the children are hung below it. The null parent
    // makes it a top-level item.
    QTreeWidgetItem* item = InsertExplorerItem(nullptr);
    AddChildrenToExplorer(item);
    item->setExpanded(true);
}

// An embedded picture wins over the file: the file is loaded only when there is no embedded one.
// The old picture is dropped first, so a cleared file name leaves none behind, and the view is
// invalidated either way.
void CDSReport::ReloadBackgroundPicture()
{
    m_backgroundPicture.Reset();
    const QString file = m_backImageFile.ToQString();
    if (!m_backImage && !file.isEmpty()) {
        // The designer is the site, so that a relative URL resolves against the hosting page.
        IUnknown* site = m_designer ? m_designer->GetDownloadSite() : nullptr;
        LoadPictureFromFileOrUrl(m_backgroundPicture.ReleaseAndGetAddressOf(), file, site);
    }
    if (m_designer && m_designer->ViewHost())
        m_designer->ViewHost()->InvalidateBandContainer(true);
}

// Opens a structural change and must be followed by EndLayoutChange, or the band windows stay
// destroyed. The selection moves to the report first, so it does not keep pointing at an object
// about to be deleted, and the windows go before their bands do.
void CDSReport::BeginLayoutChange()
{
    Select(false);
    if (m_designer && m_designer->ViewHost())
        m_designer->ViewHost()->DestroyBandWindows();
}

// Rebuilds the windows from the lists as they are now, so the edit has to be finished. Listeners
// are told after that, and finally the design is marked as changed and its preview as out of date.
void CDSReport::EndLayoutChange()
{
    if (m_designer && m_designer->ViewHost())
        m_designer->ViewHost()->RebuildBandWindows();
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeLayoutRebuilt, nullptr);
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
}

// ---- paths and names

CDSObject* CDSReport::FindObjectByPath(const ObjectPath& path) { return ResolveObjectPath(*this, path); }

namespace {
// The argument of ScanName. Since a walk cannot be stopped, the flag makes the remaining calls
// skip the comparison.
struct NameScan {
    const QString* name;
    bool found = false;
};
void ScanName(CDSObject* object, void* argument)
{
    auto* scan = static_cast<NameScan*>(argument);
    if (!scan->found && object->GetName().compare(*scan->name, Qt::CaseInsensitive) == 0)
        scan->found = true;
}
// The number is kept wider than the int that ScanNumber parses, so that adding 1 to the largest
// int does not overflow.
struct NumberScan {
    const QString* prefix;
    long long largest = 0;
};
// Counts a name only if it is the prefix followed by digits and nothing else. For the prefix
// Field, Field12 counts as 12, while Field alone and Field2a are passed over, as is a number too
// large for an int.
void ScanNumber(CDSObject* object, void* argument)
{
    auto* scan = static_cast<NumberScan*>(argument);
    const QString name = object->GetName();
    if (!name.startsWith(*scan->prefix, Qt::CaseSensitive) || name.size() == scan->prefix->size())
        return;
    const QStringView digits = QStringView(name).mid(scan->prefix->size());
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return;
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (ok && value > scan->largest)
        scan->largest = value;
}
} // namespace

bool CDSReport::IsNameUnique(const QString& name) const
{
    NameScan scan{&name};
    // The cast is needed because the walk hands out non-const objects; ScanName only reads the
    // names.
    const_cast<CDSReport*>(this)->ForEachObject(ScanName, &scan);
    return !scan.found;
}

bool CDSReport::IsParameterNameUnique(const QString& name) const { return FindParameterByName(name) == nullptr; }

CDSObject* CDSReport::FindParameterByName(const QString& name) const
{
    const int index = IndexOfParameterByName(name);
    return index < 0 ? nullptr : m_parameters[size_t(index)].get();
}

// The first match in recordset order wins, ignoring case. Without a detail grid the answer is
// null.
CDSObject* CDSReport::FindFieldByName(const QString& name)
{
    struct Find {
        const QString* name;
        CDSObject* found = nullptr;
    } find{&name};
    ForEachField(
        [](CDSObject* field, void* argument) {
            auto* f = static_cast<Find*>(argument);
            if (!f->found && field->GetName().compare(*f->name, Qt::CaseInsensitive) == 0)
                f->found = field;
        },
        &find);
    return find.found;
}

CDSObject* CDSReport::FindColumnByName(const QString& name)
{
    auto* grid = dynamic_cast<CDSDetailGrid*>(m_detailGrid.get());
    return grid ? grid->FindColumnByName(name) : nullptr;
}

// Goes one above the largest number in use and does not fill gaps: with Group1 and Group3 the
// result is Group4. Only the names reached by ForEachObject are considered.
QString CDSReport::MakeUniqueName(const QString& prefix)
{
    NumberScan scan{&prefix};
    ForEachObject(ScanNumber, &scan);
    return prefix + QString::number(scan.largest + 1);
}

bool CDSReport::IsColumnNameUnique(const QString& name)
{
    NameScan scan{&name};
    ForEachColumn(ScanName, &scan);
    return !scan.found;
}

bool CDSReport::IsFieldNameUnique(const QString& name) { return FindFieldByName(name) == nullptr; }

// Columns, fields and parameters are numbered within their own walk, because ForEachObject does
// not reach them. A control named Column5 therefore has no effect on the next column name.
QString CDSReport::MakeColumnName()
{
    const QString prefix = QStringLiteral("Column");
    NumberScan scan{&prefix};
    ForEachColumn(ScanNumber, &scan);
    return prefix + QString::number(scan.largest + 1);
}

QString CDSReport::MakeGroupName() { return MakeUniqueName(QStringLiteral("Group")); }

QString CDSReport::MakeFieldName()
{
    const QString prefix = QStringLiteral("Field");
    NumberScan scan{&prefix};
    ForEachField(ScanNumber, &scan);
    return prefix + QString::number(scan.largest + 1);
}

QString CDSReport::MakeParameterName()
{
    const QString prefix = QStringLiteral("Parameter");
    NumberScan scan{&prefix};
    ForEachParameter(ScanNumber, &scan);
    return prefix + QString::number(scan.largest + 1);
}

QString CDSReport::MakeControlName(int16_t controlType) { return KXDesign::MakeControlName(*this, controlType); }

QString CDSReport::MakeSectionName(int32_t sectionKind)
{
    for (const SectionKindRow& row : kSectionKinds)
        if (row.kind == sectionKind)
            return MakeUniqueName(QString::fromUtf16(row.engineClass));
    // A kind without a row has an empty prefix, so the name is a bare number, one above the
    // largest name made of digits only.
    return MakeUniqueName(QString());
}

// ---- structure

CDSObject* CDSReport::AddReportHeader()
{
    BeginLayoutChange();
    m_reportHeaders.push_back(MakeSection(this, kSectionReportHeader));
    CDSObject* header = m_reportHeaders.back().get();
    // The header is already in the list at this point, so the numbering walk visits it too, still
    // with the name its constructor gave it.
    header->SetNewObjectName(MakeSectionName(kSectionReportHeader));
    EndLayoutChange();
    return header;
}

CDSObject* CDSReport::AddReportFooter()
{
    BeginLayoutChange();
    m_reportFooters.push_back(MakeSection(this, kSectionReportFooter));
    CDSObject* footer = m_reportFooters.back().get();
    footer->SetNewObjectName(MakeSectionName(kSectionReportFooter));
    EndLayoutChange();
    return footer;
}

CDSObject* CDSReport::InsertPageHeader()
{
    BeginLayoutChange();
    // An existing page header is replaced: the new one is built first, and the assignment then
    // destroys the old one. InsertPageFooter works the same way.
    m_pageHeader = MakeSection(this, kSectionPageHeader);
    EndLayoutChange();
    return m_pageHeader.get();
}

CDSObject* CDSReport::InsertPageFooter()
{
    BeginLayoutChange();
    m_pageFooter = MakeSection(this, kSectionPageFooter);
    EndLayoutChange();
    return m_pageFooter.get();
}

void CDSReport::MoveReportHeader(CDSObject* header, int index)
{
    // A rebuild happens only when the list reports a move. It can follow the move because only the
    // pointers change places and no band is destroyed while its window exists.
    if (MoveInOwnedList(m_reportHeaders, IndexOfReportHeader(header), index)) {
        BeginLayoutChange();
        EndLayoutChange();
    }
}

void CDSReport::MoveReportFooter(CDSObject* footer, int index)
{
    if (MoveInOwnedList(m_reportFooters, IndexOfReportFooter(footer), index)) {
        BeginLayoutChange();
        EndLayoutChange();
    }
}

void CDSReport::DeleteReportHeader(CDSObject* header)
{
    // The position is looked up before the layout is touched, so a header that is not in this
    // report causes no rebuild. After the erase the caller's pointer is dangling.
    const int index = IndexOfReportHeader(header);
    if (index < 0)
        return;
    BeginLayoutChange();
    m_reportHeaders.erase(m_reportHeaders.begin() + index);
    EndLayoutChange();
}

void CDSReport::DeleteReportFooter(CDSObject* footer)
{
    const int index = IndexOfReportFooter(footer);
    if (index < 0)
        return;
    BeginLayoutChange();
    m_reportFooters.erase(m_reportFooters.begin() + index);
    EndLayoutChange();
}

void CDSReport::DeletePageHeader()
{
    // There is no test for an existing header: without one the windows are still rebuilt and the
    // design is marked as changed.
    BeginLayoutChange();
    m_pageHeader.reset();
    EndLayoutChange();
}

CDSObject* CDSReport::InsertDetailGrid()
{
    BeginLayoutChange();
    // The old grid is destroyed before the new one is built, so two grids never exist at once. A
    // plain assignment would build the new one first.
    m_detailGrid.reset();
    m_detailGrid = MakeDetailGrid(this);
    EndLayoutChange();
    return m_detailGrid.get();
}

void CDSReport::DeleteDetailGrid()
{
    BeginLayoutChange();
    m_detailGrid.reset();
    EndLayoutChange();
}

void CDSReport::DeletePageFooter()
{
    BeginLayoutChange();
    m_pageFooter.reset();
    EndLayoutChange();
}

void CDSReport::NotifyParametersChanged()
{
    // The folder is given as the changed object, since the parameters appear under it in the
    // explorer.
    if (IDesignHost* controller = GetController())
        controller->NotifyChange(kChangeChildObjects, &m_parameterFolder);
}

CDSObject* CDSReport::AddParameter()
{
    auto parameter = std::make_unique<CDSParameter>(this, m_designer);
    // The name is made before the parameter joins the list, so it does not take part in its own
    // numbering. No band windows are rebuilt, as parameters have no place in the layout.
    parameter->SetNewObjectName(MakeParameterName());
    m_parameters.push_back(std::move(parameter));
    NotifyParametersChanged();
    if (m_designer) {
        m_designer->SetDirty(true);
        m_designer->SetPreviewStale(true);
    }
    return m_parameters.back().get();
}

void CDSReport::MoveParameter(CDSObject* parameter, int index)
{
    // A position that does not change sends no notification.
    if (MoveInOwnedList(m_parameters, IndexOfParameter(parameter), index))
        NotifyParametersChanged();
}

void CDSReport::DeleteParameter(CDSObject* parameter)
{
    const int index = IndexOfParameter(parameter);
    if (index < 0)
        return;
    m_parameters.erase(m_parameters.begin() + index);
    NotifyParametersChanged();
}

// The lookups compare with the objects the lists own; the delete methods rely on a negative result
// for an object that is not listed.
int CDSReport::IndexOfReportHeader(const CDSObject* header) const { return IndexInOwnedList(m_reportHeaders, header); }
int CDSReport::IndexOfReportFooter(const CDSObject* footer) const { return IndexInOwnedList(m_reportFooters, footer); }
int CDSReport::IndexOfParameter(const CDSObject* parameter) const { return IndexInOwnedList(m_parameters, parameter); }

// Returns the first match, ignoring case, or -1. IsParameterNameUnique builds on it, so names that
// differ only in case count as taken.
int CDSReport::IndexOfParameterByName(const QString& name) const
{
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i]->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace KXDesign
