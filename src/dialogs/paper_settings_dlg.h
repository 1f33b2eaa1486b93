#pragma once
// The paper settings dialog: paper kind from the built-in table joined with
// the default printer's own kinds, paper size, margins, orientation and print
// offsets of the report, with a scaled preview of the page.
#include "platform/win/template_dialog.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace KXReuse {
class CNumericEdit;
}

namespace KXDesign {

class CDSReport;
class IDesignHost;

inline constexpr int kPaperSettingsTemplateId = 225;

// Item ids.
inline constexpr int kIdcPaperCombo = 221;
inline constexpr int kIdcPaperWidth = 222;
inline constexpr int kIdcPaperLength = 223;
inline constexpr int kIdcTopMargin = 215;
inline constexpr int kIdcBottomMargin = 216;
inline constexpr int kIdcLeftMargin = 217;
inline constexpr int kIdcRightMargin = 218;
inline constexpr int kIdcPortrait = 219;
inline constexpr int kIdcLandscape = 220;
inline constexpr int kIdcPreviewGroup = 206;
inline constexpr int kIdcPrintOffsetX = 252;
inline constexpr int kIdcPrintOffsetY = 253;

// Messages.
inline constexpr UINT kMsgPaperTooSmall = 26017;
inline constexpr UINT kMsgMarginsTooLarge = 26018;
inline constexpr UINT kMsgPrintOffsetTooLarge = 26052;

// The paper kind of a user-defined size.
inline constexpr int16_t kPaperKindUser = 256;

// One paper of the list: its size in micrometres and its system kind code.
struct PaperTableEntry {
    int32_t width = 0;
    int32_t length = 0;
    int16_t kind = 0;
};

// A standard paper kind: code, size in millimetres and English name.
struct BuiltInPaperKind {
    int16_t kind;
    double width;
    double length;
    const char16_t* name;
};
const std::vector<BuiltInPaperKind>& BuiltInPaperKinds();

class CPaperSettingsDlg : public KXPlatform::CTemplateDialog {
public:
    // Null (and the reason) when the template cannot be read.
    static std::unique_ptr<CPaperSettingsDlg> Create(CDSReport* report, QWidget* parent, QString* error = nullptr);

    bool IsModified() const { return m_modified; }
    bool IsPortrait() const { return m_portrait; }
    const std::vector<PaperTableEntry>& PaperTable() const { return m_paperTable; }

    // The page and its printable area as the preview draws them (dialog
    // client pixels); false when nothing is drawn.
    bool PreviewGeometry(RECT* page, RECT* printable) const;

    static double GetNumericEditValue(const KXReuse::CNumericEdit* edit);
    static void SetNumericEditValue(KXReuse::CNumericEdit* edit, double value);
    double MicrometresToUnits(int32_t value) const;
    int32_t UnitsToMicrometres(double value) const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CPaperSettingsDlg(const KXPlatform::DialogTemplate& tmpl, CDSReport* report, QWidget* parent);

    KXReuse::CNumericEdit* Edit(int id) const;
    double Value(int id) const { return GetNumericEditValue(Edit(id)); }
    void BuildPaperList();
    void PaperChosen();
    void OrientationClicked();
    bool Validate() const;
    void Apply();
    bool IsCustomSelected() const;

    CDSReport* m_report;
    bool m_portrait = true;
    bool m_modified = false;
    bool m_initializing = false;
    std::vector<PaperTableEntry> m_paperTable;
};

// Runs the dialog for the designer's report; on OK with changes the band
// windows are laid out again and the design is marked dirty. True when the
// report was changed.
bool EditPaperSettings(IDesignHost& designer);

} // namespace KXDesign
