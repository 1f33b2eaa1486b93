#pragma once
// What the designer asks of a sub-report design object: its own engine
// report, and opening it for design (which makes that report when it has none
// and then enters the designer's sub-report design).
#include "kx/engine/engine_interfaces.h"

namespace KXDesign {

class ISubReportDesign {
public:
    virtual ~ISubReportDesign() = default;
    // Null while the sub-report holds no engine report.
    virtual KXEngine::IEngineReport* GetSubReportEngineReport() const = 0;
    virtual void OpenForDesign() = 0;
};

} // namespace KXDesign
