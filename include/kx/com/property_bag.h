#pragma once
// IPropertyBag: named values for persisted control properties.
#include "variant.h"
#include "unknown.h"

struct IErrorLog;

struct IPropertyBag : IUnknown {
    KX_DECLARE_IID(0x55272A00, 0x42CB, 0x11CE, 0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);
    // E_INVALIDARG when the bag has no value of that name.
    virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) = 0;
    virtual HRESULT Write(LPCOLESTR name, VARIANT* value) = 0;

protected:
    ~IPropertyBag() = default;
};
