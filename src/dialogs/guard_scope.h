#pragma once
// Sets a dialog's re-entry guard for one handler, so that the notifications
// its own changes send find the guard set.
namespace KXDesign {

class CGuardScope {
public:
    explicit CGuardScope(bool& guard) : m_guard(guard) { m_guard = true; }
    ~CGuardScope() { m_guard = false; }
    CGuardScope(const CGuardScope&) = delete;
    CGuardScope& operator=(const CGuardScope&) = delete;

private:
    bool& m_guard;
};

} // namespace KXDesign
