#pragma once
// The enumeration vocabularies of the enumerated properties: each filler
// appends its items, in drop-down order, to the given vector.
#include "model/enum_item.h"
#include "model/summary_fun_enum.h"
#include "model/system_var_enum.h"

#include <vector>

namespace KXDesign::KXProperty {

// 2 items; report Unit.
void FillUnitEnum(std::vector<CEnumItem>& items);
// 2 items; report ScriptType.
void FillScriptTypeEnum(std::vector<CEnumItem>& items);
// 3 items; report StorageFormat.
void FillStorageFormatEnum(std::vector<CEnumItem>& items);
// 3 items; report TextEncode.
void FillTextEncodeEnum(std::vector<CEnumItem>& items);
// 4 items; BorderStyles of controls and the detail grid (bit set).
void FillBorderStylesEnum(std::vector<CEnumItem>& items);
// 2 items; detail grid PageColumnDirection.
void FillPageColumnDirectionEnum(std::vector<CEnumItem>& items);
// 7 items; PenStyle of shape box and line.
void FillPenStyleEnum(std::vector<CEnumItem>& items);
// 12 items; default control names (CDSReport::MakeControlName); no catalog row.
void FillControlTypeEnum(std::vector<CEnumItem>& items);
// 2 items; control BackStyle, shape box FillStyle.
void FillBackStyleEnum(std::vector<CEnumItem>& items);
// 4 items; control Anchor (bit set).
void FillAnchorEnum(std::vector<CEnumItem>& items);
// 3 items; control AlignColumnSide.
void FillAlignColumnSideEnum(std::vector<CEnumItem>& items);
// 4 items; control Center.
void FillCenterEnum(std::vector<CEnumItem>& items);
// 6 items; control Dock.
void FillDockEnum(std::vector<CEnumItem>& items);
// 2 items; PrintType of controls and column cells.
void FillPrintTypeEnum(std::vector<CEnumItem>& items);
// 9 items; TextAlign of text boxes and column cells.
void FillTextAlignEnum(std::vector<CEnumItem>& items);
// 6 items; memo box TextOrientation.
void FillTextOrientationEnum(std::vector<CEnumItem>& items);
// 7 items; shape box ShapeType.
void FillShapeTypeEnum(std::vector<CEnumItem>& items);
// 9 items; chart ChartType.
void FillChartTypeEnum(std::vector<CEnumItem>& items);
// 23 items; barcode BarcodeType.
void FillBarcodeTypeEnum(std::vector<CEnumItem>& items);
// 3 items; barcode CaptionPosition.
void FillCaptionPositionEnum(std::vector<CEnumItem>& items);
// 4 items; barcode Direction.
void FillBarcodeDirectionEnum(std::vector<CEnumItem>& items);
// 3 items; barcode Alignment.
void FillBarcodeAlignmentEnum(std::vector<CEnumItem>& items);
// 5 items; picture box Alignment, report WatermarkAlignment.
void FillPictureAlignmentEnum(std::vector<CEnumItem>& items);
// 4 items; picture box SizeMode, report WatermarkSizeMode.
void FillSizeModeEnum(std::vector<CEnumItem>& items);
// 4 items; default report header and footer names (CDSReport::MakeSectionName); no catalog row.
void FillSectionKindEnum(std::vector<CEnumItem>& items);
// 4 items; NewPage of report headers and footers, group sections and the detail grid.
void FillNewPageEnum(std::vector<CEnumItem>& items);
// 4 items; group header NewPageColumn.
void FillNewPageColumnEnum(std::vector<CEnumItem>& items);
// 3 items; group header GroupKeepTogether.
void FillGroupKeepTogetherEnum(std::vector<CEnumItem>& items);
// 5 items; column title row RepeatStyle.
void FillRepeatStyleEnum(std::vector<CEnumItem>& items);
// 7 items; field Type.
void FillFieldTypeEnum(std::vector<CEnumItem>& items);
// 9 items; cross-tab HCrossPeriodType.
void FillPeriodTypeEnum(std::vector<CEnumItem>& items);
// 3 items; group header VAlign.
void FillVAlignEnum(std::vector<CEnumItem>& items);
// 8 items; detail grid PrintAdaptMethod.
void FillPrintAdaptMethodEnum(std::vector<CEnumItem>& items);
// 5 items; parameter DataType.
void FillParameterDataTypeEnum(std::vector<CEnumItem>& items);
// 5 items; report SharePrintSetupOptions (bit set).
void FillSharePrintSetupOptionsEnum(std::vector<CEnumItem>& items);
// 6 items; Cursor of controls, content rows and content cells; chart SeriesCursor and LegendCursor.
void FillCursorEnum(std::vector<CEnumItem>& items);

} // namespace KXDesign::KXProperty
