#pragma once
// CBrowseScriptDlg: every non-empty event script of a report as one read-only
// listing of functions, a drop-down that jumps to one, and editing a script by
// double-click or the Edit button through the event script editor.
#include "model/object.h"
#include "platform/win/template_dialog.h"

#include <QString>

#include <memory>
#include <vector>

class QPlainTextEdit;

namespace KXDesign {

class CDSReport;

inline constexpr int kBrowseScriptTemplateId = 393;
inline constexpr int kScriptComboId = 280;
inline constexpr int kScriptListingId = 281;
inline constexpr int kEditScriptId = 284;

// One listed script: its range in the listing text (start, and end as the
// offset of its last character), its object and event.
struct ScriptBlock {
    int start = 0;
    int end = 0;
    CDSObject* object = nullptr;
    QString eventName;
};

class CBrowseScriptDlg final : public KXPlatform::CTemplateDialog {
public:
    // Null when the template cannot be read (*error says why).
    static std::unique_ptr<CBrowseScriptDlg> Create(CDSReport* report, QWidget* parent = nullptr,
                                                    QString* error = nullptr);
    ~CBrowseScriptDlg() override;

    // The listing text (lines end with CR LF) and its blocks, one per drop-down item.
    const QString& GetListingText() const { return m_listing; }
    const std::vector<ScriptBlock>& GetBlocks() const { return m_blocks; }
    QPlainTextEdit* GetListing() const;

    void BuildScriptListing();
    // Edits the block's script; when it changed, records it for undo, stores
    // it, notifies, selects the object and lists anew.
    void EditBrowsedScript(const ScriptBlock& block);

    // The edit's positions count a line break as one character; the listing
    // text's count CR LF as two.
    int ListingOffsetToEditPosition(int offset) const;
    int EditPositionToListingOffset(int position) const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CBrowseScriptDlg(const KXPlatform::DialogTemplate& tmpl, CDSReport* report, QWidget* parent);
    void AppendScriptBlock(CDSObject* object, const QString& objectName, const QString& script,
                           const QString& eventName, UINT displayId);
    void AppendObjectScripts(CDSObject* object, const QString& objectName,
                             const std::vector<std::pair<const char16_t*, UINT>>& events);
    void Layout();
    void ShowBlock(int index);
    void EditAtPosition(int position);

    CDSReport* m_report;
    QString m_listing;
    std::vector<ScriptBlock> m_blocks;
};

// Runs the browser modally with the active window as parent.
void BrowseReportScripts(CDSReport* report);

} // namespace KXDesign
