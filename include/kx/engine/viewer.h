#pragma once
// The engine's two viewer controls: the display viewer (the records of the
// report's recordset in a table) and the print viewer (the report laid out
// page by page with its records). A host creates them by class identifier
// string through the class registry, gives each a window and a report, and
// starts and stops them.
#include "kx/engine/engine_interfaces.h"

class QWidget;
class QImage;

namespace KXEngine {

// Viewer settings, switched on and off by number.
// 1: the display viewer numbers its rows with the record number.
constexpr LONG kViewerSettingRowNumbers = 1;
// 3: the viewer shows its own tool bar (the display viewer: record count and
// refresh; the print viewer: page buttons, page number, zoom and print).
constexpr LONG kViewerSettingToolbar = 3;

// Zoom modes of the print viewer.
constexpr LONG kZoomPercent = 0;
constexpr LONG kZoomWholePage = 1;
constexpr LONG kZoomPageWidth = 2;
constexpr LONG kZoomMinPercent = 50;
constexpr LONG kZoomMaxPercent = 400;

struct IEngineViewer : IUnknown {
    KX_DECLARE_IID(0x6B1E2A40, 0x4C3D, 0x4E10, 0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x40);

    // Makes the viewer's window as a child of parent (once; later calls
    // re-parent it). The window is owned by the viewer and goes with it.
    virtual HRESULT CreateViewerWindow(QWidget* parent) = 0;
    // The window (null before CreateViewerWindow).
    virtual HRESULT GetViewerWindow(QWidget** window) = 0;

    // The report shown; null detaches it (and stops the view).
    virtual HRESULT put_Report(IEngineReport* report) = 0;
    virtual HRESULT get_Report(IEngineReport** report) = 0;

    // Reads the report and its records and shows them; S_FALSE without a
    // report. A failing query is shown in the window and gives S_OK.
    virtual HRESULT StartView() = 0;
    // Drops what StartView read; the window shows nothing.
    virtual HRESULT StopView() = 0;
    virtual HRESULT get_Viewing(VARIANT_BOOL* viewing) = 0;

    // A setting (kViewerSetting...); E_INVALIDARG for an unknown number.
    virtual HRESULT put_Setting(LONG setting, VARIANT_BOOL on) = 0;
    virtual HRESULT get_Setting(LONG setting, VARIANT_BOOL* on) = 0;

    // The error of the last start (a query or connection failure), empty when none.
    virtual HRESULT get_ErrorText(BSTR* text) = 0;

protected:
    ~IEngineViewer() = default;
};

struct IDisplayViewer : IEngineViewer {
    KX_DECLARE_IID(0x6B1E2A41, 0x4C3D, 0x4E10, 0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x41);

    // Whether the table is centred in the window when narrower than it.
    virtual HRESULT put_CenterView(VARIANT_BOOL center) = 0;
    virtual HRESULT get_CenterView(VARIANT_BOOL* center) = 0;

    // What the table shows: its rows (records) and columns (fields).
    virtual HRESULT get_RowCount(LONG* count) = 0;
    virtual HRESULT get_ColumnCount(LONG* count) = 0;
    // 0-based column; the field's name.
    virtual HRESULT GetColumnName(LONG column, BSTR* name) = 0;
    // 0-based row and column; the text shown in the cell.
    virtual HRESULT GetCellText(LONG row, LONG column, BSTR* text) = 0;

protected:
    ~IDisplayViewer() = default;
};

struct IPrintViewer : IEngineViewer {
    KX_DECLARE_IID(0x6B1E2A42, 0x4C3D, 0x4E10, 0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x42);

    virtual HRESULT get_PageCount(LONG* count) = 0;
    // 1-based; a page out of range is E_INVALIDARG.
    virtual HRESULT get_CurrentPage(LONG* page) = 0;
    virtual HRESULT put_CurrentPage(LONG page) = 0;
    virtual HRESULT FirstPage() = 0;
    virtual HRESULT PreviousPage() = 0;
    virtual HRESULT NextPage() = 0;
    virtual HRESULT LastPage() = 0;

    // kZoomPercent with a percentage of 50 to 400, or the whole page or the
    // page width of the window.
    virtual HRESULT put_ZoomMode(LONG mode) = 0;
    virtual HRESULT get_ZoomMode(LONG* mode) = 0;
    virtual HRESULT put_Zoom(LONG percent) = 0;
    // The zoom in force, in percent (the fitted one in the fitting modes).
    virtual HRESULT get_Zoom(LONG* percent) = 0;

    // The page's size in pixels at 96 dots per inch.
    virtual HRESULT GetPageSize(LONG* width, LONG* height) = 0;
    // Draws page (1-based) into the image, scaled to the image's size.
    virtual HRESULT RenderPage(LONG page, QImage* image) = 0;

    // Print through the print dialog (which also offers a PDF file).
    virtual HRESULT Print() = 0;
    // Every page into a PDF file, without a dialog.
    virtual HRESULT PrintToFile(BSTR path) = 0;

protected:
    ~IPrintViewer() = default;
};

// The viewer classes and their class identifier strings.
constexpr CLSID CLSID_DisplayViewer{0x6B1E2A50, 0x4C3D, 0x4E10, {0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x50}};
constexpr CLSID CLSID_PrintViewer{0x6B1E2A51, 0x4C3D, 0x4E10, {0x9A, 0x51, 0x2D, 0x7F, 0x11, 0xC0, 0x5E, 0x51}};
inline constexpr const char16_t* kDisplayViewerClassId = u"{6B1E2A50-4C3D-4E10-9A51-2D7F11C05E50}";
inline constexpr const char16_t* kPrintViewerClassId = u"{6B1E2A51-4C3D-4E10-9A51-2D7F11C05E51}";
inline constexpr const char16_t* kDisplayViewerProgId = u"kxpro.DisplayViewer.50";
inline constexpr const char16_t* kPrintViewerProgId = u"kxpro.PrintViewer.50";

// Registers both viewer classes with the in-process class registry. Done
// when the viewer library loads; a host that creates the viewers only by
// class identifier calls it at its start-up, which also keeps the library
// linked in. Calling it again is harmless.
HRESULT RegisterViewerClasses();
void UnregisterViewerClasses();

} // namespace KXEngine
