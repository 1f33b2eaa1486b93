#pragma once
// CCopyCutPasteManager: copy, cut and paste of design objects through the
// clipboard format registered under the name of string 267, between
// designers of this and other processes. A paste is one undo step.
#include "editing/copy_cut_paste_states.h"

#include "kx/com/types.h"

#include <memory>

namespace KXDesign {
class IDesignHost;
}

namespace KXDesign::KXCopyCutPaste {

class CCopyCutPasteManager {
public:
    explicit CCopyCutPasteManager(IDesignHost* designer);
    ~CCopyCutPasteManager();
    CCopyCutPasteManager(const CCopyCutPasteManager&) = delete;
    CCopyCutPasteManager& operator=(const CCopyCutPasteManager&) = delete;

    UINT GetFormat() const { return m_format; }
    IDesignHost* GetDesigner() const { return m_designer; }

    // The state of a selection kind; null for a kind no state takes.
    CCopyCutPasteStateBase* GetState(long kind) const;

    void Copy();
    void Cut();
    void Paste();
    bool CanPaste() const;
    bool CanCut() const;
    // The selection's kind has a state that copies it.
    bool CanCopy() const;

private:
    UINT m_format = 0;
    IDesignHost* m_designer;
    std::unique_ptr<CStateCCPReport> m_report;
    std::unique_ptr<CStateCCPPageHeader> m_pageHeader;
    std::unique_ptr<CStateCCPPageFooter> m_pageFooter;
    std::unique_ptr<CStateCCPReportHeader> m_reportHeader;
    std::unique_ptr<CStateCCPReportFooter> m_reportFooter;
    std::unique_ptr<CStateCCPControl> m_control;
    std::unique_ptr<CStateCCPDetailGrid> m_detailGrid;
    std::unique_ptr<CStateCCPColumn> m_column;
    std::unique_ptr<CStateCCPGroup> m_group;
    std::unique_ptr<CStateCCPRecordSet> m_recordset;
    std::unique_ptr<CStateCCPField> m_field;
    std::unique_ptr<CStateCCParameter> m_parameter;
    std::unique_ptr<CStateCCCrossTab> m_crossTab;
};

} // namespace KXDesign::KXCopyCutPaste
