#pragma once
// IDispatch reduced to Invoke by DISPID: events and engine report events.
#include "unknown.h"
#include "variant.h"

struct DISPPARAMS {
    VARIANTARG* rgvarg = nullptr;   // arguments in reverse order, as the platform passes them
    DISPID* rgdispidNamedArgs = nullptr;
    UINT cArgs = 0;
    UINT cNamedArgs = 0;
};

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;

struct IDispatch : IUnknown {
    KX_DECLARE_IID(0x00020400, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
    virtual HRESULT Invoke(DISPID dispIdMember, WORD flags, DISPPARAMS* params, VARIANT* result) = 0;

protected:
    ~IDispatch() = default;
};
constexpr IID IID_IDispatch = IDispatch::kIID;
