#pragma once
// The format actions on the selected objects: font styles, font name and
// size, text colour, back colour, text alignment and text orientation, each
// over the whole selection in one undo group, with their enabling tests and
// the queries of what the selection shows. Objects whose value already is the
// wanted one are passed over and record nothing.
#include "kx/com/font.h"
#include "editing/editing_action.h"
#include "kx/com/types.h"

#include <QString>

#include <cstdint>

namespace KXDesign {
class IDesignHost;
class CDSControl;
class CDSObject;
} // namespace KXDesign

namespace KXDesign::KXUndoRedo {

// The TextAlign value of actions 604 to 612 and the TextOrientation value of
// actions 613 to 618; -1 for any other action.
int32_t TextAlignOfAction(long action);
int32_t TextOrientationOfAction(long action);

// Enabling tests, by the selection kind.
bool CanSetFont(const IDesignHost& controller);
bool CanSetBackColor(const IDesignHost& controller);
bool CanSetForeColor(const IDesignHost& controller);
bool CanSetTextAlign(const IDesignHost& controller);
bool CanSetTextOrientation(const IDesignHost& controller);

// Queries of the selection. The name is empty and the size 0 when the
// selection has no font or its fonts differ in it; the alignment and the
// orientation are -1 when they cannot be set.
QString GetSelectionFontName(const IDesignHost& controller);
float GetSelectionFontPoint(const IDesignHost& controller);
bool GetSelectionFontBold(const IDesignHost& controller);
bool GetSelectionFontItalic(const IDesignHost& controller);
bool GetSelectionFontUnderline(const IDesignHost& controller);
bool GetSelectionFontStrikethrough(const IDesignHost& controller);
int32_t GetSelectionTextAlign(const IDesignHost& controller);
int32_t GetSelectionTextOrientation(const IDesignHost& controller);

// Commands on the selection.
void ToggleFontStyle(IDesignHost& controller, long action); // 600 to 603
void SetSelectionFontName(IDesignHost& controller, const QString& name);
void SetSelectionFontPoint(IDesignHost& controller, float points);
void SetSelectionForeColor(IDesignHost& controller, OLE_COLOR colour);
void SetSelectionBackColor(IDesignHost& controller, OLE_COLOR colour);
void FormatTextAlign(IDesignHost& controller, long action);       // 604 to 612
void FormatTextOrientation(IDesignHost& controller, long action); // 613 to 618

// One object, each with its own undo record.
void SetObjectFontWithUndo(CDSObject* object, IFont* font);
void SetObjectFontName(CDSObject* object, const QString& name);
void SetObjectFontPoint(CDSObject* object, float points);
void SetObjectFontBold(CDSObject* object, bool bold);
void SetObjectFontItalic(CDSObject* object, bool italic);
void SetObjectFontUnderline(CDSObject* object, bool underline);
void SetObjectFontStrikethrough(CDSObject* object, bool strikethrough);
void SetControlTextAlignWithUndo(CDSControl* control, int32_t align);
void SetCellTextAlignWithUndo(CDSObject* cell, int32_t align);
void SetTextOrientationWithUndo(CDSControl* memoBox, int32_t orientation);

// The text alignment of a column cell: its inner text control's; -1 when the
// cell has none.
int32_t GetCellTextAlign(CDSObject* cell);

// Binds actions 600 to 618 to the design controller; done once at load and
// again by whoever replaced the bindings.
void RegisterFormatActions();

} // namespace KXDesign::KXUndoRedo
