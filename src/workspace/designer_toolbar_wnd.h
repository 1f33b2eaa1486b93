#pragma once
// CDesignerToolbarWnd: the band of two toolbars at the top of the designer.
// The standard toolbar opens and saves report files and runs the clipboard,
// undo, alignment, sizing, spacing and order actions; the format toolbar holds
// the font boxes, the font style and text alignment buttons and one button per
// insertable control. Command ids are string ids: the same number gives the
// tooltip.
#include "toolkit/kx_font_name_combo_box.h"
#include "toolkit/kx_font_size_combo_box.h"
#include "toolkit/kx_window_base.h"

#include <QString>

#include <span>
#include <vector>

class QAction;
class QToolBar;

namespace KXDesign {

class CKXDesigner;

inline constexpr UINT kCmdOpenReport = 25129;
inline constexpr UINT kCmdSaveReport = 25130;
inline constexpr UINT kCmdFontNameBox = 10001;
inline constexpr UINT kCmdFontSizeBox = 10002;
// The file filter's description and the report file extension.
inline constexpr UINT kStrReportTemplate = 27018;
inline constexpr const char16_t* kReportFileExtension = u"kxf";
// Messages of the report file commands.
inline constexpr UINT kStrCannotSaveReport = 27030;
inline constexpr UINT kStrDiscardEdits = 27031;

// Buttons of the flat toolbars.
inline constexpr int kToolButtonWidth = 23;
inline constexpr int kToolButtonHeight = 22;
inline constexpr int kToolImageSize = 16;

// What a toolbar entry runs.
enum class ToolbarCommandKind { Separator, Open, Save, Action, Insert, FontNameBox, FontSizeBox };

struct ToolbarEntry {
    UINT command;
    ToolbarCommandKind kind;
    long argument; // the action, or the control type to insert
};

class CDesignerToolbarWnd final : public KXReuse::CKXWindowBase, private KXReuse::IFontComboOwner {
public:
    explicit CDesignerToolbarWnd(CKXDesigner* designer);
    ~CDesignerToolbarWnd() override;

    // Clears the path and title and creates the window in the control window.
    bool Create(QWidget* parent, CKXDesigner* designer);

    // The button states follow the designer's action enable tests and the selection's font and alignment.
    void UpdateButtons();
    // The commands of the open and save buttons.
    void OpenReport();
    void SaveReport();

    const QString& GetFilePath() const { return m_filePath; }
    const QString& GetFileTitle() const { return m_fileTitle; }

    // The entries of both toolbars, in order.
    static std::span<const ToolbarEntry> StandardEntries();
    static std::span<const ToolbarEntry> FormatEntries();
    QAction* GetButton(UINT command) const;
    QWidget* GetButtonWidget(UINT command) const;
    QToolBar* GetStandardToolbar() const { return m_standard; }
    QToolBar* GetFormatToolbar() const { return m_format; }
    KXReuse::CkxFontNameComboBox* GetFontNameBox() const { return m_fontName; }
    KXReuse::CkxFontSizeComboBox* GetFontSizeBox() const { return m_fontSize; }

protected:
    void OnCreate() override;
    void OnSize(UINT cx, UINT cy) override;
    void OnPaint(HDC__* dc) override;

private:
    // IFontComboOwner: the font boxes apply their choice through the designer.
    HRESULT SetObjectFontName(BSTR name) override;
    HRESULT SetObjectFontPoint(float points) override;

    QToolBar* MakeToolbar(std::span<const ToolbarEntry> entries);
    void RunEntry(const ToolbarEntry& entry);
    void SetButtonEnabled(UINT command, bool enabled);
    void SetButtonPressed(UINT command, bool pressed);

    // Fields in their order.
    QString m_filePath;
    QString m_fileTitle;
    CKXDesigner* m_designer;
    QToolBar* m_standard = nullptr;
    QToolBar* m_format = nullptr;
    KXReuse::CkxFontNameComboBox* m_fontName = nullptr;
    KXReuse::CkxFontSizeComboBox* m_fontSize = nullptr;

    std::vector<QAction*> m_buttons;
};

} // namespace KXDesign
