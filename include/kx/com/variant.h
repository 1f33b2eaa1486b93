/*
 * Holds a value of one of many types behind a type tag, with free functions that clear, copy,
 * convert and compare such values. CComVariant adds ownership: its constructors set tag and value
 * together, copying goes through VariantCopy, and moving takes the raw bits and leaves the source
 * VT_EMPTY. Its destructor clears whatever the tag says is held, so the tag and the union must
 * always be changed together.
 */
#pragma once
// VARIANT with the type codes the designer converts between.
#include "bstr.h"
#include "guid.h"
#include <QString>

struct IUnknown;
struct IDispatch;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    // A flag to be combined with a type code, not a type itself: VT_BYREF with VT_I4 gives 0x4003,
    // which a switch over the plain codes does not match.
    VT_BYREF = 0x4000,
};

struct VARIANT {
    // Tells which union member is valid; reading another one reinterprets the same bytes.
    VARTYPE vt = VT_EMPTY;
    WORD wReserved1 = 0;
    WORD wReserved2 = 0;
    WORD wReserved3 = 0;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        VARIANT* pvarVal;
    };
    // Needed because CY's member initialiser would otherwise delete the default constructor; llVal
    // spans 8 bytes, so pointer members start out null too.
    VARIANT() : llVal(0) {}
};
using VARIANTARG = VARIANT;

// Flags of VariantChangeType.
constexpr WORD VARIANT_NOVALUEPROP = 0x01;
constexpr WORD VARIANT_ALPHABOOL = 0x02;
constexpr WORD VARIANT_NOUSEROVERRIDE = 0x04;
constexpr WORD VARIANT_LOCALBOOL = 0x10;

void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Converts src to type vt into dest (dest may be src). Numbers are read and
// written without locale; reals round half to even into integers; DATE is days
// since 30 December 1899.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, WORD flags, VARTYPE vt);

// Results of VarBstrCmp.
constexpr HRESULT VARCMP_LT = 0;
// Equal is 1, while 0, the value of S_OK, means less than; compare results with these names and
// not through SUCCEEDED.
constexpr HRESULT VARCMP_EQ = 1;
constexpr HRESULT VARCMP_GT = 2;
constexpr HRESULT VARCMP_NULL = 3;
constexpr ULONG NORM_IGNORECASE = 0x00000001;
HRESULT VarBstrCmp(BSTR left, BSTR right, LCID lcid, ULONG flags);

// DATE <-> calendar values (local time, no zone).
bool VariantTimeToParts(DATE date, int* year, int* month, int* day, int* hour, int* minute, int* second);
// The whole part of a DATE counts days and the fraction is the time of day: noon on 31 December
// 1899 is 1.5.
bool PartsToVariantTime(int year, int month, int day, int hour, int minute, int second, DATE* out);

// Owning VARIANT: clears its value when it goes out of scope.
class CComVariant : public VARIANT {
public:
    CComVariant() { VariantInit(this); }
    CComVariant(const VARIANT& v)
    {
        VariantInit(this);
        VariantCopy(this, &v);
    }
    // The cast selects the VARIANT constructor; without it this one would delegate to itself.
    CComVariant(const CComVariant& v) : CComVariant(static_cast<const VARIANT&>(v)) {}
    CComVariant(CComVariant&& v) noexcept
    {
        static_cast<VARIANT&>(*this) = v;
        // Both objects now hold the same pointer, so the source gives up its tag; otherwise two
        // destructors would free one string or reference.
        v.vt = VT_EMPTY;
        v.llVal = 0;
    }
    // The argument's C++ type picks the tag: 5 becomes VT_I4, 5u VT_UI4, 5.0 VT_R8 and 5.0f VT_R4.
    CComVariant(LONG value) { vt = VT_I4; lVal = value; }
    CComVariant(int value, VARTYPE type);
    CComVariant(SHORT value) { vt = VT_I2; iVal = value; }
    CComVariant(ULONG value) { vt = VT_UI4; ulVal = value; }
    CComVariant(double value) { vt = VT_R8; dblVal = value; }
    CComVariant(float value) { vt = VT_R4; fltVal = value; }
    // Pass a real bool here: VARIANT_BOOL is the same type as SHORT, so VARIANT_TRUE would become
    // the VT_I2 number -1.
    CComVariant(bool value) { vt = VT_BOOL; boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }
    CComVariant(CY value) { vt = VT_CY; cyVal = value; }
    CComVariant(const QString& text) { vt = VT_BSTR; bstrVal = SysAllocStringQ(text); }
    CComVariant(const char16_t* text) { vt = VT_BSTR; bstrVal = SysAllocString(text); }
    CComVariant(IUnknown* unknown);
    CComVariant(IDispatch* dispatch);
    ~CComVariant() { VariantClear(this); }

    CComVariant& operator=(const CComVariant& v)
    {
        if (this != &v)
            VariantCopy(this, &v);
        return *this;
    }
    CComVariant& operator=(const VARIANT& v)
    {
        if (this != &v)
            VariantCopy(this, &v);
        return *this;
    }
    CComVariant& operator=(CComVariant&& v) noexcept
    {
        if (this != &v) {
            // The old value goes before its bits are overwritten; the self check above keeps this
            // from destroying the very value being moved.
            VariantClear(this);
            static_cast<VARIANT&>(*this) = v;
            v.vt = VT_EMPTY;
            v.llVal = 0;
        }
        return *this;
    }
    HRESULT Clear() { return VariantClear(this); }
    // Takes over src's value; src is left empty.
    HRESULT Attach(VARIANT* src)
    {
        if (!src)
            return E_POINTER;
        VariantClear(this);
        // The bits are taken without a copy, so a string keeps its address and an object its
        // reference count.
        static_cast<VARIANT&>(*this) = *src;
        src->vt = VT_EMPTY;
        src->llVal = 0;
        return S_OK;
    }
    HRESULT ChangeType(VARTYPE type, const VARIANT* src = nullptr)
    {
        // Without src the value is converted in place, relying on VariantChangeType accepting the
        // same object as source and destination.
        return VariantChangeType(this, src ? src : this, 0, type);
    }
    HRESULT CopyTo(VARIANT* out) const
    {
        if (!out)
            return E_POINTER;
        // out is treated as raw memory and not cleared, so the caller must first release any value
        // it owns.
        VariantInit(out);
        return VariantCopy(out, this);
    }
    // Value as text / number through VariantChangeType; the fallback when it fails.
    QString ToString(const QString& fallback = QString()) const;
    // Reals follow the half-to-even rule: 2.5 gives 2 and 3.5 gives 4.
    LONG ToLong(LONG fallback = 0) const;
    double ToDouble(double fallback = 0) const;
    bool ToBool(bool fallback = false) const;
    // Same type and value (texts compared exactly; objects by identity).
    bool operator==(const CComVariant& other) const;
};
