#pragma once
// The report engine's object interfaces as the designer and a host call them.
//
// Every engine object (report, section, control, detail grid, column, cell,
// group, recordset, field, parameter, image list, font, print offset...)
// answers IEngineObject; the engine report also answers IEngineReport and
// IConnectionPointContainer. Properties are reached by their English names;
// an unknown name answers E_INVALIDARG, a value that does not convert to the
// property's type DISP_E_TYPEMISMATCH (and changes nothing). Object outs carry
// a reference the caller releases; BSTR outs are freed by the caller.
#include "kx/com/dispatch.h"
#include "kx/com/font.h"
#include "kx/com/picture.h"
#include "kx/com/variant.h"

// A device-dependent bitmap of the drawing layer.
struct HBITMAP__;

namespace KXEngine {

struct IEngineCollection;

struct IEngineObject : IUnknown {
    KX_DECLARE_IID(0x6B1E2A01, 0x4C3D, 0x4E10, 0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x01);

    // The engine class ("Report", "Section", "TextBox", "Font", ...).
    virtual HRESULT get_ClassName(BSTR* name) = 0;
    // The owning object (a collection's owner for collection items); null for
    // a root or a removed object.
    virtual HRESULT get_Parent(IEngineObject** parent) = 0;

    // Properties by name, as VARIANTs of the schema type.
    virtual HRESULT GetProperty(LPCOLESTR name, VARIANT* value) = 0;
    virtual HRESULT PutProperty(LPCOLESTR name, const VARIANT* value) = 0;
    // S_OK when the class has the property, S_FALSE otherwise.
    virtual HRESULT HasProperty(LPCOLESTR name) = 0;

    // Typed access for the designer; each converts like GetProperty/PutProperty.
    virtual HRESULT GetLong(LPCOLESTR name, LONG* value) = 0;
    virtual HRESULT PutLong(LPCOLESTR name, LONG value) = 0;
    virtual HRESULT GetDouble(LPCOLESTR name, double* value) = 0;
    virtual HRESULT PutDouble(LPCOLESTR name, double value) = 0;
    virtual HRESULT GetBool(LPCOLESTR name, VARIANT_BOOL* value) = 0;
    virtual HRESULT PutBool(LPCOLESTR name, VARIANT_BOOL value) = 0;
    virtual HRESULT GetText(LPCOLESTR name, BSTR* value) = 0;
    virtual HRESULT PutText(LPCOLESTR name, LPCOLESTR value) = 0;
    virtual HRESULT GetColor(LPCOLESTR name, OLE_COLOR* value) = 0;
    virtual HRESULT PutColor(LPCOLESTR name, OLE_COLOR value) = 0;
    // Picture properties (VT_UNKNOWN); null means no picture.
    virtual HRESULT GetPicture(LPCOLESTR name, IPicture** value) = 0;
    virtual HRESULT PutPicture(LPCOLESTR name, IPicture* value) = 0;

    // The font wrapper: on a font object, its values as a new OLE font, and
    // an OLE font's values written into it.
    virtual HRESULT get_Font(IFont** font) = 0;
    virtual HRESULT put_Font(IFont* font) = 0;
    // The same through the named font child of this object ("Font", "TitleFont").
    virtual HRESULT GetFont(LPCOLESTR childName, IFont** font) = 0;
    virtual HRESULT PutFont(LPCOLESTR childName, IFont* font) = 0;

    // Named child objects: always present, made with their owner.
    virtual HRESULT GetChild(LPCOLESTR name, IEngineObject** child) = 0;
    // Replaces the named child's content with a deep copy of source (which
    // must be of the child's class).
    virtual HRESULT PutChild(LPCOLESTR name, IEngineObject* source) = 0;
    // Named 1-based collections.
    virtual HRESULT GetCollection(LPCOLESTR name, IEngineCollection** collection) = 0;

    // Writes this object with its children and collections into the open
    // capture of its report.
    virtual HRESULT AddToCapture() = 0;
    // Replaces this object's content with the next object of its report's
    // restored text. Always advances; fails (leaving this object as it was)
    // on a bad object, one of another class, or when the text is exhausted.
    virtual HRESULT TakeRestoredText() = 0;

    // Records of a recordset (run-time data, never saved). A record is begun
    // with AddNewRecord, filled with PutRecordValue and appended by PostRecord.
    virtual HRESULT get_RecordCount(LONG* count) = 0;
    virtual HRESULT AddNewRecord() = 0;
    virtual HRESULT PutRecordValue(LPCOLESTR field, const VARIANT* value) = 0;
    virtual HRESULT PostRecord() = 0;
    // Value of a field of record 1..count; VT_EMPTY when the record lacks it.
    virtual HRESULT GetRecordValue(LONG record, LPCOLESTR field, VARIANT* value) = 0;
    virtual HRESULT ClearRecords() = 0;

protected:
    ~IEngineObject() = default;
};

struct IEngineCollection : IUnknown {
    KX_DECLARE_IID(0x6B1E2A02, 0x4C3D, 0x4E10, 0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x02);

    virtual HRESULT get_Count(LONG* count) = 0;
    // index: a 1-based VT_I4 (or anything converting to it).
    virtual HRESULT Item(const VARIANT* index, IEngineObject** item) = 0;
    // The class of the items; empty for a collection of mixed classes.
    virtual HRESULT get_ItemClassName(BSTR* name) = 0;
    // Appends a new default object of the item class (E_INVALIDARG on a mixed collection).
    virtual HRESULT Add(IEngineObject** item) = 0;
    // Appends a new default object of the named class (on a typed collection
    // the name must be the item class).
    virtual HRESULT AddOfClass(LPCOLESTR className, IEngineObject** item) = 0;
    // Appends a new control of engine control type 1 to 12.
    virtual HRESULT AddControl(LONG controlType, IEngineObject** item) = 0;
    // Inserts a new object at 1-based place index (1..Count+1); className may be
    // null on a typed collection.
    virtual HRESULT Insert(LONG index, LPCOLESTR className, IEngineObject** item) = 0;
    virtual HRESULT Remove(LONG index) = 0;
    virtual HRESULT Clear() = 0;
    // Moves the item at from to place to (both 1-based).
    virtual HRESULT Move(LONG from, LONG to) = 0;

protected:
    ~IEngineCollection() = default;
};

struct IEngineReport : IEngineObject {
    KX_DECLARE_IID(0x6B1E2A03, 0x4C3D, 0x4E10, 0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x03);

    // The designer's panel base colour and gradient switch.
    virtual HRESULT GetPanelColors(BYTE* red, BYTE* green, BYTE* blue, VARIANT_BOOL* gradient) = 0;
    // Null: the designer's own string module.
    virtual HRESULT GetLanguageModule(HMODULE* module) = 0;
    // The report's detail grid, or null (S_FALSE) when it has none.
    virtual HRESULT GetDetailGrid(IEngineObject** grid) = 0;
    // VARIANT_TRUE when the report's float control collection has controls.
    virtual HRESULT HasFloatControls(VARIANT_BOOL* has) = 0;
    // The built-in image of a negative picture index, as a bitmap the engine
    // keeps; null (S_FALSE) when the index names none.
    virtual HRESULT GetBuiltInImage(LONG index, HBITMAP__** bitmap) = 0;

    // Empties the report: every property back to its default, children reset,
    // collections emptied.
    virtual HRESULT Clear() = 0;
    // Takes over a deep copy of other's whole content.
    virtual HRESULT AssignFrom(IEngineReport* other) = 0;
    // Report files (.kxf). A failed load leaves the report as it was.
    virtual HRESULT LoadFromFile(BSTR path, VARIANT_BOOL* success) = 0;
    virtual HRESULT SaveToFile(BSTR path, VARIANT_BOOL* success) = 0;
    // The file last loaded or saved (empty when none).
    virtual HRESULT get_FileName(BSTR* path) = 0;

    // The scratch report: made on first call, the same one until closed.
    virtual HRESULT CreateWorkingReport(IEngineReport** working) = 0;
    virtual HRESULT CloseWorkingReport() = 0;

    // Text capture: BeginCapture opens an empty capture, objects add
    // themselves (AddToCapture), GetCapturedText hands out the text (task
    // memory, owned by the caller) and ends the capture.
    virtual HRESULT BeginCapture() = 0;
    virtual HRESULT GetCapturedText(BYTE** buffer, LONG* byteSize) = 0;
    // Restore: RestoreText takes a captured text; objects take its objects in
    // order (TakeRestoredText); EndRestore closes it.
    virtual HRESULT RestoreText(const BYTE* buffer, LONG byteSize) = 0;
    virtual HRESULT EndRestore() = 0;
    // VARIANT_TRUE when the restored text holds no further object.
    virtual HRESULT IsRestoreAtEnd(VARIANT_BOOL* atEnd) = 0;

    // Asked by a viewer starting on the report: fires "records wanted"
    // (DISPID 2) when the grid's recordset has no records and no query that
    // runs (an empty one, or one skipped by SkipQuery).
    // S_OK when fired, S_FALSE when not needed.
    virtual HRESULT RequestRecords() = 0;

protected:
    ~IEngineReport() = default;
};

// The report events' outgoing interface and its one event.
constexpr IID DIID__IKorvexReportEvents{0x6B1E2A10, 0x4C3D, 0x4E10, {0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x10}};
constexpr DISPID DISPID_KORVEX_RECORDS_WANTED = 2;

// The engine report class.
constexpr CLSID CLSID_KorvexReport{0x6B1E2A20, 0x4C3D, 0x4E10, {0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x20}};
inline constexpr const char16_t* kKorvexReportProgId = u"kxpro.KorvexReport.50";
inline constexpr const char16_t* kKorvexReportVersionIndependentProgId = u"kxpro.KorvexReport";
// The engine's type library (kxproLib), version 5.0.
constexpr GUID LIBID_kxproLib{0x6B1E2A30, 0x4C3D, 0x4E10, {0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x30}};

} // namespace KXEngine
