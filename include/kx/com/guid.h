/*
 * Defines the 128-bit identifier behind the IID and CLSID aliases, with conversions to and from
 * text. Both comparisons are constexpr and go field by field, so identifiers can be compared at
 * compile time and used as keys in ordered containers. A default-constructed GUID is all zeros and
 * equals GUID_NULL.
 */
#pragma once
// GUIDs with their registry text form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
#include "hresult.h"
#include <QString>

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    friend constexpr bool operator==(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
    // The first differing field decides: Data1 of 1 sorts before Data1 of 2 whatever follows.
    // Equal GUIDs yield false, as a strict ordering requires.
    friend constexpr bool operator<(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return a.Data4[i] < b.Data4[i];
        return false;
    }
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

constexpr GUID GUID_NULL{};

// Parses "{...}" (braces optional, case-insensitive hex); false on any other form.
bool GuidFromString(const QString& text, GUID* out);
// Upper-case registry form with braces.
QString GuidToString(const GUID& guid);
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* out);
// The full text has 38 characters (32 digits, 4 hyphens, 2 braces), so with the terminator the
// buffer needs 39.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax);
bool IsEqualGUID(REFGUID a, REFGUID b);
