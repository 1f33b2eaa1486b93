/*
 * Gives each family of selections its own state class behind a shared set of virtual hooks, so
 * code that holds a base pointer can run a copy or paste without knowing the family. Each class
 * supplies its own PrepareCopy and CreateDesignObjects; the remaining hooks are overridden where a
 * family differs, and elsewhere the inherited version runs. Engine objects come back from a byte
 * buffer with an explicit length, in a step separate from creating the design objects. The classes
 * add no data of their own, except for the target cell in CStateCCPControl.
 */
#pragma once
// The paste states, one per family of selection kinds.
#include "editing/copy_cut_paste_state_base.h"

namespace KXDesign::KXCopyCutPaste {

// Overrides both replacement hooks, but leaves CanPasteHere and GetDesignerData to the base.
class CStateCCPReport : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    void RecordReplaced() override;
    bool ConfirmReplace() override;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
};

// Engine capture and restore are not overridden here, so a change to the inherited versions
// reaches all four section states.
class CStateCCPPageHeader : public CStateCCPReportSectionBase {
public:
    using CStateCCPReportSectionBase::CStateCCPReportSectionBase;
    void RecordReplaced() override;
    bool ConfirmReplace() override;
    void PrepareCopy() override;
    void CreateDesignObjects() override;
    // The four section states return distinct numbers: 1 page header, 2 report header, 3 report
    // footer, 4 page footer. The page pair is therefore 1 and 4, not two neighbouring values.
    int32_t GetSectionType() const override { return 1; }
};

// Overrides the same hooks as CStateCCPPageHeader, including both for replacement.
class CStateCCPPageFooter : public CStateCCPReportSectionBase {
public:
    using CStateCCPReportSectionBase::CStateCCPReportSectionBase;
    void RecordReplaced() override;
    bool ConfirmReplace() override;
    void PrepareCopy() override;
    void CreateDesignObjects() override;
    int32_t GetSectionType() const override { return 4; }
};

// Unlike the page sections, this keeps the inherited RecordReplaced and ConfirmReplace.
class CStateCCPReportHeader : public CStateCCPReportSectionBase {
public:
    using CStateCCPReportSectionBase::CStateCCPReportSectionBase;
    void PrepareCopy() override;
    void CreateDesignObjects() override;
    int32_t GetSectionType() const override { return 2; }
};

// Differs from CStateCCPReportHeader in its type number and its own PrepareCopy and
// CreateDesignObjects.
class CStateCCPReportFooter : public CStateCCPReportSectionBase {
public:
    using CStateCCPReportSectionBase::CStateCCPReportSectionBase;
    void PrepareCopy() override;
    void CreateDesignObjects() override;
    int32_t GetSectionType() const override { return 3; }
};

// Holds state between calls: RestoreEngineObjects sets the target cell, which is null until then,
// so code that reads it must run afterwards.
class CStateCCPControl : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    // No other state here overrides this hook; the rest use the inherited designer data.
    void GetDesignerData(BYTE** data, LONG* length) override;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
    bool CanPasteHere(long kind) override;

private:
    // Where the pasted controls go; set by RestoreEngineObjects.
    CDSBandCell* m_targetCell = nullptr;
};

class CStateCCParameter : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
};

class CStateCCPDetailGrid : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    void RecordReplaced() override;
    bool ConfirmReplace() override;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
};

// Overrides RecordReplaced but not ConfirmReplace, so the question of confirming falls to the
// base.
class CStateCCPColumn : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    void RecordReplaced() override;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
    bool CanPasteHere(long kind) override;
};

class CStateCCPGroup : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
    bool CanPasteHere(long kind) override;
};

// The one state here that overrides both replacement hooks and CanPasteHere as well.
class CStateCCPRecordSet : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    void RecordReplaced() override;
    bool ConfirmReplace() override;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
    bool CanPasteHere(long kind) override;
};

class CStateCCPField : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
    bool CanPasteHere(long kind) override;
};

class CStateCCCrossTab : public CCopyCutPasteStateBase {
public:
    using CCopyCutPasteStateBase::CCopyCutPasteStateBase;
    void PrepareCopy() override;
    void CaptureEngineObjects() override;
    void RestoreEngineObjects(const BYTE* data, LONG length) override;
    void CreateDesignObjects() override;
    bool CanPasteHere(long kind) override;
};

} // namespace KXDesign::KXCopyCutPaste
