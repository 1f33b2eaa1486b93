/*
 * Declares the object that the designer's document hangs from: settings with defaults, a cached
 * pixel scale, grid snapping, tree walks, name lookup and the methods that add, move and delete
 * children. LoadFromEngine() and SaveToEngine() form the exchange with the engine's object, while
 * editing goes through the setters and structure methods in between. The unit, the screen
 * resolution and the pixels per unit are shared state that must agree, since grid and paper
 * geometry in pixels rests on them. Children are held by unique_ptr and handed out as raw pointers
 * that the callers do not own.
 */
#pragma once
// CDSReport: the root of the design tree. It holds the report-wide settings,
// the screen scale of the report unit, and owns every other design object.
#include "model/float_controls_root_node_wrap.h"
#include "model/measure_pair.h"
#include "model/object.h"
#include "model/parameter_root_node_wrap.h"

#include "kx/com/comptr.h"
#include "kx/com/picture.h"
#include "kx/com/types.h"

#include <array>
#include <memory>
#include <vector>

namespace KXDesign {

class CDSParameter;

// Messages of the report's setters.
inline constexpr UINT kMsgGridColsRange = 24016;
inline constexpr UINT kMsgGridRowsRange = 24017;
// These are numeric message identifiers, so the text that belongs to a number is kept elsewhere;
// changing a number here without changing that text breaks the pairing.
inline constexpr UINT kMsgUnreasonableValue = 24214;

// Engine section kinds.
inline constexpr int32_t kSectionPageHeader = 1;
// The kinds are engine values, so they must keep these numbers even if the constants are
// reordered.
inline constexpr int32_t kSectionReportHeader = 2;
inline constexpr int32_t kSectionReportFooter = 3;
inline constexpr int32_t kSectionPageFooter = 4;

// Called with each visited object and the caller's argument.
using ObjectVisitor = void (*)(CDSObject* object, void* argument);

// The unique_ptr members rule out copying, and the declared destructor suppresses the implicit
// move operations, so a report keeps its address for life. That matters because the folder getters
// hand out addresses of members inside it.
class CDSReport : public CDSObject {
public:
    // Eight event scripts, in their order.
    enum Script { InitializeScript, ProcessBeginScript, ProcessEndScript, PageStartScript, PageEndScript,
                  // The enumerators double as indexes into m_scripts, 0 for InitializeScript up to
                  // 7 for ShowPreviewWndScript, which makes ScriptCount 8. A new script goes
                  // before ScriptCount so that the array grows with it; inserting one in the
                  // middle shifts the index of those after it.
                  BeforeSortScript, ExportBeginScript, ShowPreviewWndScript, ScriptCount };

    explicit CDSReport(IDesignHost* designer);
    ~CDSReport() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::Report; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void AddChildrenToExplorer(QTreeWidgetItem* item) override;
    void AddChildrenToObjectList() override;
    void GetObjectPath(ObjectPath& path) const override;
    int GetTreeImageIndex() const override { return kImageReport; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    bool IsNameUnique(const QString& name) const override;
    void Select(bool addToSelection) override;
    bool HasFont() const override { return true; }
    IFont* GetFont() const override { return m_font.Get(); }
    void SetFont(IFont* font) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void OnMetricsChanged() override;
    // Deliberately empty: calling Delete() through a CDSObject pointer that happens to be the
    // report leaves the document intact. Its lifetime belongs to whoever holds the report, not to
    // the tree.
    void Delete() override {}

    // Settings.
    bool AlignToGrid() const { return m_alignToGrid; }
    void SetAlignToGrid(bool on) { m_alignToGrid = on; }
    int16_t GridColsPerUnit() const { return m_gridColsPerUnit; }
    // The parameter is wider than the 16-bit field, so an out-of-range value arrives whole and can
    // be rejected. Narrowed first, 70000 would turn into 4464 and the range check would judge the
    // wrong number. The row, page division and money digit setters take int for a 16-bit field
    // too.
    void SetGridColsPerUnit(int value);
    int16_t GridRowsPerUnit() const { return m_gridRowsPerUnit; }
    void SetGridRowsPerUnit(int value);
    bool ShowGrid() const { return m_showGrid; }
    void SetShowGrid(bool on);
    int32_t Unit() const { return m_unit; }
    // More than a plain store, because the pixels per unit are expressed in the current unit.
    // Writing m_unit directly would leave that cached scale describing the old unit.
    void SetUnit(int32_t unit);
    int32_t PreviousUnit() const { return m_previousUnit; }
    QString Title() const { return m_title.ToQString(); }
    void SetTitle(const QString& title) { AssignText(m_title, title); }
    int32_t ScriptType() const { return m_scriptType; }
    void SetScriptType(int32_t value) { m_scriptType = value; }
    int32_t StorageFormat() const { return m_storageFormat; }
    void SetStorageFormat(int32_t value) { m_storageFormat = value; }
    int32_t TextEncode() const { return m_textEncode; }
    void SetTextEncode(int32_t value) { m_textEncode = value; }
    OLE_COLOR BackColor() const { return m_backColor; }
    void SetBackColor(OLE_COLOR color) { m_backColor = color; }
    IPicture* BackImage() const { return m_backImage.Get(); }
    void SetBackImage(IPicture* picture);
    QString BackImageFile() const { return m_backImageFile.ToQString(); }
    void SetBackImageFile(const QString& file);
    bool BackImagePreview() const { return m_backImagePreview; }
    void SetBackImagePreview(bool on) { m_backImagePreview = on; }
    IPicture* Watermark() const { return m_watermark.Get(); }
    // Assigning to the ComPtr takes a reference on the new picture and releases the old one, so a
    // pointer obtained earlier from Watermark() may no longer be valid afterwards.
    void SetWatermark(IPicture* picture) { m_watermark = picture; }
    int32_t WatermarkAlignment() const { return m_watermarkAlignment; }
    void SetWatermarkAlignment(int32_t value) { m_watermarkAlignment = value; }
    int32_t WatermarkSizeMode() const { return m_watermarkSizeMode; }
    void SetWatermarkSizeMode(int32_t value) { m_watermarkSizeMode = value; }
    int16_t PageDivideCount() const { return m_pageDivideCount; }
    void SetPageDivideCount(int value);
    double PageDivideSpacing() const { return m_pageDivideSpacing; }
    void SetPageDivideSpacing(double value);
    bool PageDivideLine() const { return m_pageDivideLine; }
    void SetPageDivideLine(bool on) { m_pageDivideLine = on; }
    bool PrintAsDesignPaper() const { return m_printAsDesignPaper; }
    void SetPrintAsDesignPaper(bool on) { m_printAsDesignPaper = on; }
    bool PrintToStretch() const { return m_printToStretch; }
    void SetPrintToStretch(bool on) { m_printToStretch = on; }
    bool MonoPrint() const { return m_monoPrint; }
    void SetMonoPrint(bool on) { m_monoPrint = on; }
    int32_t SharePrintSetupOptions() const { return m_sharePrintSetupOptions; }
    void SetSharePrintSetupOptions(int32_t value) { m_sharePrintSetupOptions = value; }
    bool ContinuePrint() const { return m_continuePrint; }
    void SetContinuePrint(bool on) { m_continuePrint = on; }
    int16_t ShowMoneyDigit() const { return m_showMoneyDigit; }
    void SetShowMoneyDigit(int value);
    double ShowMoneyWidth() const { return m_showMoneyWidth; }
    void SetShowMoneyWidth(double value);
    OLE_COLOR ShowMoneyLineColor() const { return m_showMoneyLineColor; }
    void SetShowMoneyLineColor(OLE_COLOR color) { m_showMoneyLineColor = color; }
    OLE_COLOR ShowMoneySepLineColor() const { return m_showMoneySepLineColor; }
    void SetShowMoneySepLineColor(OLE_COLOR color) { m_showMoneySepLineColor = color; }
    // The index is not checked. ScriptCount is a legal value of the enum but lies one past the
    // last element, so it must not be passed here or to SetScript().
    QString GetScript(Script which) const { return m_scripts[which].ToQString(); }
    void SetScript(Script which, const QString& text) { AssignText(m_scripts[which], text); }

    // Page settings.
    QString PaperName() const { return m_paperName.ToQString(); }
    void SetPaperName(const QString& name) { AssignText(m_paperName, name); }
    int16_t PaperKind() const { return m_paperKind; }
    // Changes the kind alone. The paper name, width and length are separate fields and keep their
    // values, so code that switches paper has to set them as well.
    void SetPaperKind(int16_t kind) { m_paperKind = kind; }
    int32_t Orientation() const { return m_orientation; }
    // Stores the orientation without exchanging paper width and length.
    void SetOrientation(int32_t value) { m_orientation = value; }
    // This and the other measure accessors return a writable reference into the report. An edit
    // made through it calls no method of the report, so whatever depends on the measure must be
    // refreshed by the caller.
    MeasurePair& PaperWidth() { return m_paperWidth; }
    MeasurePair& PaperLength() { return m_paperLength; }
    MeasurePair& TopMargin() { return m_topMargin; }
    MeasurePair& BottomMargin() { return m_bottomMargin; }
    MeasurePair& LeftMargin() { return m_leftMargin; }
    MeasurePair& RightMargin() { return m_rightMargin; }
    MeasurePair& PrintOffsetX() { return m_printOffsetX; }
    MeasurePair& PrintOffsetY() { return m_printOffsetY; }

    // Screen scale.
    int32_t ScreenPixelsPerInchX() const { return m_logPixelsX; }
    int32_t ScreenPixelsPerInchY() const { return m_logPixelsY; }
    double PixelsPerUnitX() const { return m_pixelsPerUnitX; }
    double PixelsPerUnitY() const { return m_pixelsPerUnitY; }
    int32_t RulerSubdivisions() const { return m_rulerSubdivisions; }
    // The scale is cached in m_pixelsPerUnitX and m_pixelsPerUnitY rather than computed on
    // reading, so this must run after the unit or the screen resolution changes and before pixel
    // geometry is used.
    void UpdatePixelsPerUnit();

    // The design grid.
    double GetGridStepX() const;
    // Grid steps are fractional and should stay so until the final coordinate. With the defaults,
    // 96 / 2.54 / 5 is about 7.56 pixels; rounding that to 8 first would put the twentieth line at
    // 160 instead of 151.
    double GetGridStepY() const;
    int32_t SnapX(int32_t x) const;
    int32_t SnapY(int32_t y) const;
    RECT SnapRect(const RECT& rect) const;
    RECT SnapTrackRect(const RECT& newRect, const RECT& oldRect) const;
    bool IsGridVisible() const;

    // The paper in pixels.
    int32_t PageDivisionHeight() const;
    int32_t PaperWidthAlongPrint() const;
    int32_t PrintableWidth() const;

    // Unit conversion of the report's own measures (own) and of every band.
    void ConvertUnits(int32_t from, int32_t to, bool own);

    // Walks.
    void ForEachObject(ObjectVisitor visitor, void* argument);
    // A visitor is a plain function pointer, so a capturing lambda does not fit and state travels
    // through the argument, which the visitor casts back to its real type. Visitors should not add
    // or remove children, since that can invalidate the vectors being walked.
    void ForEachColumn(ObjectVisitor visitor, void* argument);
    void ForEachField(ObjectVisitor visitor, void* argument);
    void ForEachParameter(ObjectVisitor visitor, void* argument);

    bool IsBlank() const;
    bool HasControlContainer() const;
    bool IsFloatSectionEmpty() const;
    void BuildExplorerTree();
    void ReloadBackgroundPicture();
    // Held separately from BackImage(), so the two pointers can differ.
    IPicture* BackgroundPicture() const { return m_backgroundPicture.Get(); }
    void BeginLayoutChange();
    // Closes what BeginLayoutChange() opened and has to be reached on early exits too. The
    // structure methods for bands below supply this pair themselves.
    void EndLayoutChange();

    // Paths.
    CDSObject* FindObjectByPath(const ObjectPath& path);

    // Names.
    bool IsParameterNameUnique(const QString& name) const;
    CDSObject* FindParameterByName(const QString& name) const;
    // Not const, in line with ForEachField(), which a const method could not call. The parameter
    // lookup can be const because m_parameters is a direct member.
    CDSObject* FindFieldByName(const QString& name);
    CDSObject* FindColumnByName(const QString& name);
    // The report has no name counter among its fields, so give the returned name to an object
    // before asking for the next one; two requests in a row may otherwise yield the same name.
    QString MakeUniqueName(const QString& prefix);
    bool IsColumnNameUnique(const QString& name);
    bool IsFieldNameUnique(const QString& name);
    QString MakeColumnName();
    QString MakeGroupName();
    QString MakeFieldName();
    QString MakeParameterName();
    // Empty prefix for a type or kind without a vocabulary name.
    QString MakeControlName(int16_t controlType);
    // Takes one of the kSection constants, not an index into the header or footer lists.
    QString MakeSectionName(int32_t sectionKind);

    // Children.
    CDSObject* ImageList() const { return m_imageList.get(); }
    // The getters for single children return null while the child is absent, as after
    // DeleteDetailGrid() or DeletePageHeader().
    CDSObject* DetailGrid() const { return m_detailGrid.get(); }
    CDSObject* PageHeader() const { return m_pageHeader.get(); }
    CDSObject* PageFooter() const { return m_pageFooter.get(); }
    CDSObject* FloatSection() const { return m_floatSection.get(); }
    // The list is read-only but its objects are not. The reference is a live view, so adding or
    // deleting a header while iterating over it can invalidate the iterators.
    const std::vector<std::unique_ptr<CDSObject>>& ReportHeaders() const { return m_reportHeaders; }
    const std::vector<std::unique_ptr<CDSObject>>& ReportFooters() const { return m_reportFooters; }
    const std::vector<std::unique_ptr<CDSObject>>& Parameters() const { return m_parameters; }
    CDSParameterRootNodeWrap* ParameterFolder() { return &m_parameterFolder; }
    CDSFloatControlsRootNodeWrap* FloatControlsFolder() { return &m_floatControlsFolder; }

    // Structure, with the layout-change bracket for bands.
    CDSObject* AddReportHeader();
    CDSObject* AddReportFooter();
    CDSObject* InsertPageHeader();
    CDSObject* InsertPageFooter();
    // The vector stores owning pointers, so a move changes the header's position but not its
    // address, and raw pointers to it stay valid.
    void MoveReportHeader(CDSObject* header, int index);
    void MoveReportFooter(CDSObject* footer, int index);
    // Destroys the object, so the pointer passed in, and other copies of it such as one held by a
    // selection, must not be used afterwards.
    void DeleteReportHeader(CDSObject* header);
    void DeleteReportFooter(CDSObject* footer);
    void DeletePageHeader();
    void DeletePageFooter();
    // A new empty detail grid in place of the current one.
    CDSObject* InsertDetailGrid();
    void DeleteDetailGrid();
    CDSObject* AddParameter();
    void MoveParameter(CDSObject* parameter, int index);
    void DeleteParameter(CDSObject* parameter);
    int IndexOfReportHeader(const CDSObject* header) const;
    int IndexOfReportFooter(const CDSObject* footer) const;
    int IndexOfParameter(const CDSObject* parameter) const;
    // Searches by name, while IndexOfParameter() identifies the object by its address.
    int IndexOfParameterByName(const QString& name) const;

private:
    void LoadPrintOffsets(KXEngine::IEngineObject* engine);
    void SavePrintOffsets(KXEngine::IEngineObject* engine);
    void CreateParameterFromEngine(KXEngine::IEngineObject* engine);
    void CreateSectionFromEngine(KXEngine::IEngineObject* engine);
    void OnUnitChanged();
    void ForEachInSection(CDSObject* section, ObjectVisitor visitor, void* argument);
    void NotifyParametersChanged();
    void RepaintBands();

    // Settings.
    bool m_alignToGrid = true;
    int16_t m_gridColsPerUnit = 5;
    int16_t m_gridRowsPerUnit = 5;
    bool m_showGrid = true;
    int32_t m_unit = kUnitCentimetre;
    CComBSTR m_title;
    int32_t m_scriptType = 1;
    int32_t m_storageFormat = 1;
    int32_t m_textEncode = 2;
    // An OLE_COLOR with 0x80 in the high byte selects a system colour by index, here 5, so it must
    // be translated before it is used as an RGB value.
    OLE_COLOR m_backColor = 0x80000005;
    ComPtr<IFont> m_font;
    ComPtr<IPicture> m_backImage;
    CComBSTR m_backImageFile;
    bool m_backImagePreview = false;
    ComPtr<IPicture> m_watermark;
    int32_t m_watermarkAlignment = 3;
    int32_t m_watermarkSizeMode = 1;
    int16_t m_pageDivideCount = 1;
    double m_pageDivideSpacing = 0.0;
    bool m_pageDivideLine = false;
    bool m_printAsDesignPaper = false;
    bool m_printToStretch = false;
    bool m_monoPrint = false;
    int32_t m_sharePrintSetupOptions = 0;
    bool m_continuePrint = false;
    CComBSTR m_paperName;
    int16_t m_paperKind = 0;
    MeasurePair m_paperWidth;
    MeasurePair m_paperLength;
    MeasurePair m_topMargin;
    MeasurePair m_bottomMargin;
    MeasurePair m_leftMargin;
    MeasurePair m_rightMargin;
    int32_t m_orientation = 1;
    MeasurePair m_printOffsetX;
    MeasurePair m_printOffsetY;
    int16_t m_showMoneyDigit = 12;
    double m_showMoneyWidth = 0.0;
    // OLE_COLOR stores blue above green above red, so 0x808000 means blue 128, green 128 and red
    // 0. Read as web-style RGB it would wrongly come out as olive.
    OLE_COLOR m_showMoneyLineColor = 0x808000;
    OLE_COLOR m_showMoneySepLineColor = 0x800080;
    std::array<CComBSTR, ScriptCount> m_scripts;
    // Starts equal to m_unit, so before the first unit change both fields name the same unit.
    int32_t m_previousUnit = kUnitCentimetre;
    int32_t m_logPixelsX = 96;
    int32_t m_logPixelsY = 96;
    int32_t m_rulerSubdivisions = 5;
    // Matches the defaults above: 96 pixels per inch over 2.54 centimetres gives about 37.8 pixels
    // per centimetre. Changing the default unit or resolution means changing both scale values
    // too.
    double m_pixelsPerUnitX = 96 / 2.54;
    double m_pixelsPerUnitY = 96 / 2.54;
    ComPtr<IPicture> m_backgroundPicture;

    // Children.
    std::unique_ptr<CDSObject> m_imageList;
    std::unique_ptr<CDSObject> m_detailGrid;
    std::unique_ptr<CDSObject> m_pageHeader;
    std::unique_ptr<CDSObject> m_pageFooter;
    std::unique_ptr<CDSObject> m_floatSection;
    std::vector<std::unique_ptr<CDSObject>> m_reportHeaders;
    std::vector<std::unique_ptr<CDSObject>> m_reportFooters;
    // Members are destroyed in reverse order of declaration, so the parameters go before the bands
    // and the detail grid, and the image list goes last.
    std::vector<std::unique_ptr<CDSObject>> m_parameters;
    // The folders are part of the report itself rather than entries in a child list, so they exist
    // even with no parameters, and their pointers must not be deleted.
    CDSParameterRootNodeWrap m_parameterFolder;
    CDSFloatControlsRootNodeWrap m_floatControlsFolder;
};

} // namespace KXDesign
