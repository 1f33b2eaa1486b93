#pragma once
// The actions that change the structure of the design (auto size, column
// generation, field fetching, report header and footer moves, the insert
// actions, select all of cell rows) and the undo-recorded operations other
// subsystems call to change the model: drags, collection editors, dialogs and
// the quick-edit commits. Each operation is one undo record or one group.
#include "editing/column_insertion.h"
#include "editing/editing_action.h"

#include <cstdint>

class QString;
struct IPicture;

namespace KXDesign {
class IDesignHost;
class CDSColumn;
class CDSColumnContentCell;
class CDSColumnTitleCell;
class CDSDetailGrid;
class CDSField;
class CDSFieldBox;
class CDSGroup;
class CDSMemoBox;
class CDSObject;
class CDSPictureBox;
class CDSRecordset;
class CDSRichTextBox;
class CDSSection;
class CDSStaticBox;
} // namespace KXDesign

namespace KXDesign::KXUndoRedo {

// Action work.
bool CanAutoSizeControl(const IDesignHost& controller);
void DoAutoSizeControl(IDesignHost& controller);                 // 201
bool GenerateColumnsWithUndo(CDSDetailGrid* grid);                      // 202
bool FetchFieldsWithUndo(CDSDetailGrid* grid);                          // 203
bool CanMoveSectionUp(const IDesignHost& controller);
bool CanMoveSectionDown(const IDesignHost& controller);
void MoveSectionUpWithUndo(IDesignHost& controller);              // 204
void MoveSectionDownWithUndo(IDesignHost& controller);            // 205
// Select all of a content or title cell or row; the other kinds are the
// controller's own.
void DoEditSelectAll(IDesignHost& controller);                    // 107
// Copy with neither text edit: always offered (105).
void DoEditCopy(IDesignHost& controller);

// The insert actions: each records the new object and selects it alone;
// null when the model made nothing.
CDSObject* InsertReportHeaderWithUndo(IDesignHost& controller);  // 401
CDSObject* InsertReportFooterWithUndo(IDesignHost& controller);  // 402
CDSObject* InsertPageHeaderWithUndo(IDesignHost& controller);    // 403
CDSObject* InsertPageFooterWithUndo(IDesignHost& controller);    // 404
CDSObject* InsertDetailGridWithUndo(IDesignHost& controller);    // 405
CDSObject* InsertGroupWithUndo(CDSDetailGrid* grid);                    // 406
CDSObject* InsertFieldWithUndo(CDSRecordset* recordset);                // 407
CDSObject* InsertParameterWithUndo(IDesignHost& controller);     // 409

// Undo-recorded setters.
void SetSectionHeightWithUndo(CDSSection* section, int32_t pixels);
void SetColumnWidthWithUndo(CDSColumn* column, int32_t pixels);
void SetGroupOrderWithUndo(CDSGroup* group, int index);
void SetFieldOrderWithUndo(CDSField* field, int index);
void SetParameterOrderWithUndo(CDSObject* parameter, int index);
CDSColumnTitleCell* InsertColumnTitleCellWithUndo(CDSDetailGrid* grid);
void DeleteColumnWithUndo(CDSColumn* column);
void DeleteColumnTitleCellWithUndo(CDSColumnTitleCell* cell);
void DeleteParameterWithUndo(CDSObject* parameter);
void DeleteGroupWithUndo(CDSGroup* group);
void DeleteFieldWithUndo(CDSField* field);

// Quick-edit commits: a property record, the new value, the change
// notification and the dirty and preview-stale marks.
void SetStaticBoxTextWithUndo(CDSStaticBox* box, const QString& text);
void SetMemoBoxTextWithUndo(CDSMemoBox* box, const QString& text);
void SetFieldBoxDataFieldWithUndo(CDSFieldBox* box, const QString& name);
void SetPictureBoxPictureWithUndo(CDSPictureBox* box, IPicture* picture);
void SetRichTextBoxRTFWithUndo(CDSRichTextBox* box, const QString& rtf);
void SetContentCellDataFieldWithUndo(CDSColumnContentCell* cell, const QString& name);
void SetTitleCellTextWithUndo(CDSColumnTitleCell* cell, const QString& text);

// Binds actions 107, 201 to 205 and 401 to 409 to the design controller.
void RegisterStructureActions();

} // namespace KXDesign::KXUndoRedo
