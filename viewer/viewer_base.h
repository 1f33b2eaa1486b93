/*
 * Implements the common part of a viewer's COM interface and leaves window creation, drawing state
 * and error text to the derived class through pure virtual hooks. CreateViewerWindow makes the
 * widget once and later calls only move it to another parent. StartView and StopView keep the
 * viewing flag in step with the Start and Stop hooks, and a change of report stops the view first.
 */
#pragma once
// What both viewer controls share: the report, the started state, the
// settings and the window's lifetime.
#include "kx/com/bstr.h"
#include "kx/com/comptr.h"
#include "kx/engine/viewer.h"

#include <QPointer>
#include <QWidget>

#include <set>

namespace KXEngine {

template <class Interface>
class CViewerBase : public ComObjectImpl<Interface> {
public:
    HRESULT CreateViewerWindow(QWidget* parent) override
    {
        if (!m_window) {
            m_window = MakeWindow(parent);
            // Settings may have been put before the window existed, so they are applied once it is
            // made.
            ApplySettings();
        } else if (m_window->parentWidget() != parent) {
            // Qt hides a widget when its parent changes, so it has to be shown again afterwards.
            m_window->setParent(parent);
        }
        return m_window ? S_OK : E_FAIL;
    }
    HRESULT GetViewerWindow(QWidget** window) override
    {
        if (!window)
            return E_POINTER;
        *window = m_window.data();
        return S_OK;
    }
    HRESULT put_Report(IEngineReport* report) override
    {
        if (report != m_report.Get()) {
            // Stop runs while m_report still holds the old report; setting the same report again
            // does not interrupt the view.
            StopView();
            m_report = report;
        }
        return S_OK;
    }
    HRESULT get_Report(IEngineReport** report) override
    {
        if (!report)
            return E_POINTER;
        *report = m_report.Get();
        // The caller gets its own reference and must release it; with no report set, the result is
        // null and still S_OK.
        if (*report)
            (*report)->AddRef();
        return S_OK;
    }
    HRESULT StartView() override
    {
        if (!m_report)
            return S_FALSE;
        // Exceptions must not cross the COM boundary, so they become E_FAIL here.
        try {
            // The report's sink fills records when there are none to show.
            m_report->RequestRecords();
            m_viewing = true;
            Start();
        } catch (...) {
            return E_FAIL;
        }
        return S_OK;
    }
    HRESULT StopView() override
    {
        m_viewing = false;
        Stop();
        return S_OK;
    }
    HRESULT get_Viewing(VARIANT_BOOL* viewing) override
    {
        if (!viewing)
            return E_POINTER;
        *viewing = m_viewing ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT put_Setting(LONG setting, VARIANT_BOOL on) override
    {
        if (setting != kViewerSettingRowNumbers && setting != kViewerSettingToolbar)
            return E_INVALIDARG;
        if (on)
            m_settings.insert(setting);
        else
            m_settings.erase(setting);
        // This also runs before CreateViewerWindow, so an override must cope with m_window being
        // null.
        ApplySettings();
        return S_OK;
    }
    HRESULT get_Setting(LONG setting, VARIANT_BOOL* on) override
    {
        if (!on)
            return E_POINTER;
        if (setting != kViewerSettingRowNumbers && setting != kViewerSettingToolbar)
            return E_INVALIDARG;
        *on = m_settings.count(setting) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_ErrorText(BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = SysAllocStringQ(ErrorText());
        return S_OK;
    }

protected:
    ~CViewerBase() override { delete m_window.data(); }

    bool HasSetting(LONG setting) const { return m_settings.count(setting) != 0; }
    virtual QWidget* MakeWindow(QWidget* parent) = 0;
    virtual void ApplySettings() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual QString ErrorText() const = 0;

    ComPtr<IEngineReport> m_report;
    // A parent widget may delete the window first; QPointer then turns null, which makes the
    // delete in the destructor harmless and lets CreateViewerWindow build a new one.
    QPointer<QWidget> m_window;
    bool m_viewing = false;
    std::set<LONG> m_settings;
};

} // namespace KXEngine
