// IDispatch of the designer: every member of IKXDesigner by its DISPID, with
// the arguments in natural order converted to the types the member takes.
#include "workspace/kx_designer.h"

#include "kx/com/bstr.h"
#include "kx/com/variant.h"
#include "kx/designer.h"

namespace KXDesign {

// Routes a late-bound call to a CKXDesigner member: the DISPID picks a case, and the case converts
// the arguments, calls the member and packs its answer, mostly through a shared adapter lambda.
// The adapters rest on two smaller lambdas, arg for reading one argument and give for writing the
// result. A member runs only after its arguments have been converted, so a missing or
// unconvertible argument comes back as an HRESULT with the designer unchanged. The get and put
// flags are worked out once, up front, and decide how the property cases behave.
HRESULT CKXDesigner::Invoke(DISPID dispId, WORD flags, DISPPARAMS* params, VARIANT* result)
{
    // A call without a DISPPARAMS counts as one without arguments, so a case that needs one
    // answers DISP_E_BADPARAMCOUNT instead of reading through null.
    const UINT argc = params ? params->cArgs : 0;
    // Arguments in natural order, converted to the type the member takes.
    auto arg = [&](UINT i, VARTYPE type, CComVariant* out) -> HRESULT {
        // Too few arguments are an error, surplus ones are not: PrepareInsertControl called with
        // two arguments uses the first and ignores the second.
        if (i >= argc)
            return DISP_E_BADPARAMCOUNT;
        // DISPPARAMS holds the arguments last first: of three, argument 0 sits in rgvarg[2] and
        // argument 2 in rgvarg[0]. The conversion writes to out, so the caller's own variant keeps
        // its type and value.
        return VariantChangeType(out, &params->rgvarg[argc - 1 - i], 0, type);
    };
    auto give = [&](const CComVariant& value) {
        // A caller that has no use for the answer may pass a null result; the member has run by
        // then and the call still succeeds.
        if (result)
            value.CopyTo(result);
        return S_OK;
    };
    // Callers may set the method and property-get bits together, so the bit is tested rather than
    // the whole value compared. A property get that carries arguments is not taken as a read.
    const bool get = (flags & DISPATCH_PROPERTYGET) != 0 && argc == 0;
    // The property adapters test put before get, so a call with both bits set writes.
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;

    auto boolProperty = [&](HRESULT (CKXDesigner::*getter)(VARIANT_BOOL*),
                            HRESULT (CKXDesigner::*setter)(VARIANT_BOOL)) -> HRESULT {
        // A null getter or setter marks a property that goes one way only; the missing direction
        // ends in DISP_E_MEMBERNOTFOUND below.
        if (put && setter) {
            CComVariant value;
            // On a property put the new value is the argument itself: with argc 1, argument 0 is
            // rgvarg[0].
            if (HRESULT hr = arg(0, VT_BOOL, &value); FAILED(hr))
                return hr;
            return (this->*setter)(value.boolVal);
        }
        if (get && getter) {
            VARIANT_BOOL value = VARIANT_FALSE;
            if (HRESULT hr = (this->*getter)(&value); FAILED(hr))
                return hr;
            CComVariant out;
            // VARIANT_BOOL is a 16-bit integer type, so the tag is set by hand; otherwise the
            // caller could receive the number -1 instead of a Boolean true.
            out.vt = VT_BOOL;
            out.boolVal = value;
            return give(out);
        }
        return DISP_E_MEMBERNOTFOUND;
    };
    // Unlike boolProperty, this adapter and longProperty don't test their pointers for null, so
    // both a getter and a setter must be given.
    auto ulongProperty = [&](HRESULT (CKXDesigner::*getter)(ULONG*), HRESULT (CKXDesigner::*setter)(ULONG)) -> HRESULT {
        if (put) {
            CComVariant value;
            // The conversion lets a script pass the number in another form: the text "12" arrives
            // in ulVal as 12.
            if (HRESULT hr = arg(0, VT_UI4, &value); FAILED(hr))
                return hr;
            return (this->*setter)(value.ulVal);
        }
        if (get) {
            ULONG value = 0;
            if (HRESULT hr = (this->*getter)(&value); FAILED(hr))
                return hr;
            return give(CComVariant(value));
        }
        return DISP_E_MEMBERNOTFOUND;
    };
    auto longProperty = [&](HRESULT (CKXDesigner::*getter)(LONG*), HRESULT (CKXDesigner::*setter)(LONG)) -> HRESULT {
        if (put) {
            CComVariant value;
            if (HRESULT hr = arg(0, VT_I4, &value); FAILED(hr))
                return hr;
            return (this->*setter)(value.lVal);
        }
        if (get) {
            LONG value = 0;
            if (HRESULT hr = (this->*getter)(&value); FAILED(hr))
                return hr;
            return give(CComVariant(value));
        }
        return DISP_E_MEMBERNOTFOUND;
    };
    auto colorProperty = [&](HRESULT (CKXDesigner::*getter)(OLE_COLOR*),
                             HRESULT (CKXDesigner::*setter)(OLE_COLOR)) -> HRESULT {
        // Colours travel as plain unsigned numbers. The casts rely on OLE_COLOR and ULONG being
        // the same type underneath; if either typedef changed, these calls would go through a
        // mismatched signature.
        return ulongProperty(reinterpret_cast<HRESULT (CKXDesigner::*)(ULONG*)>(getter),
                             reinterpret_cast<HRESULT (CKXDesigner::*)(ULONG)>(setter));
    };
    // Members that answer a flag, a number or a text.
    auto boolResult = [&](HRESULT hr, VARIANT_BOOL value) -> HRESULT {
        // The failure is passed on before give is reached, so the caller's result stays untouched.
        if (FAILED(hr))
            return hr;
        CComVariant out;
        out.vt = VT_BOOL;
        out.boolVal = value;
        return give(out);
    };
    auto boolQuery = [&](HRESULT (CKXDesigner::*query)(VARIANT_BOOL*)) -> HRESULT {
        VARIANT_BOOL value = VARIANT_FALSE;
        // The flags aren't consulted here, so a query answers whether it is called as a method or
        // read as a property.
        const HRESULT hr = (this->*query)(&value);
        return boolResult(hr, value);
    };
    auto longQuery = [&](HRESULT (CKXDesigner::*query)(LONG*)) -> HRESULT {
        LONG value = 0;
        if (HRESULT hr = (this->*query)(&value); FAILED(hr))
            return hr;
        return give(CComVariant(value));
    };
    // A value by option bit or property category, read or written.
    auto bitValue = [&](HRESULT (CKXDesigner::*getter)(ULONG, VARIANT_BOOL*),
                        HRESULT (CKXDesigner::*setter)(ULONG, VARIANT_BOOL)) -> HRESULT {
        CComVariant bit;
        if (HRESULT hr = arg(0, VT_UI4, &bit); FAILED(hr))
            return hr;
        // One of the two pointers is null, and that picks the direction: GetOptionValue and
        // SetOptionValue have separate DISPIDs, so no flag is needed.
        if (setter) {
            CComVariant value;
            // For SetOptionValue(4, True) the call holds True in rgvarg[0] and 4 in rgvarg[1];
            // arg(0) yields the 4 and arg(1) the True.
            if (HRESULT hr = arg(1, VT_BOOL, &value); FAILED(hr))
                return hr;
            return (this->*setter)(bit.ulVal, value.boolVal);
        }
        VARIANT_BOOL value = VARIANT_FALSE;
        const HRESULT hr = (this->*getter)(bit.ulVal, &value);
        return boolResult(hr, value);
    };
    auto colorCall = [&](HRESULT (CKXDesigner::*call)(OLE_COLOR)) -> HRESULT {
        CComVariant colour;
        if (HRESULT hr = arg(0, VT_UI4, &colour); FAILED(hr))
            return hr;
        return (this->*call)(OLE_COLOR(colour.ulVal));
    };
    auto method = [&](HRESULT (CKXDesigner::*call)()) -> HRESULT {
        // Members without arguments insist on the method bit, so merely reading such a name as a
        // property can't trigger Post or Reload.
        if ((flags & DISPATCH_METHOD) == 0)
            return DISP_E_MEMBERNOTFOUND;
        return (this->*call)();
    };

    namespace D = KXDesignerDispId;
    switch (dispId) {
    case D::Report:
        if (put) {
            CComVariant value;
            if (HRESULT hr = arg(0, VT_UNKNOWN, &value); FAILED(hr))
                return hr;
            // The pointer is still owned by value, which releases it when this case returns;
            // put_Report needs a reference of its own to keep the report.
            return put_Report(value.punkVal);
        }
        if (get) {
            ComPtr<IUnknown> report;
            get_Report(report.GetAddressOf());
            // The variant takes its own reference for the caller, and the one held by the ComPtr
            // goes at the end of the case.
            return give(CComVariant(report.Get()));
        }
        return DISP_E_MEMBERNOTFOUND;
    case D::Dirty: return boolProperty(&CKXDesigner::get_Dirty, &CKXDesigner::put_Dirty);
    case D::DesignGridColor: return colorProperty(&CKXDesigner::get_DesignGridColor, &CKXDesigner::put_DesignGridColor);
    case D::DesignEdgeColor: return colorProperty(&CKXDesigner::get_DesignEdgeColor, &CKXDesigner::put_DesignEdgeColor);
    case D::AsFormUI: return boolProperty(&CKXDesigner::get_AsFormUI, &CKXDesigner::put_AsFormUI);
    case D::ViewFloatSection: return boolProperty(&CKXDesigner::get_ViewFloatSection, &CKXDesigner::put_ViewFloatSection);
    // Write-only: a read is refused here, before the adapter is entered.
    case D::DefaultAction: return put ? boolProperty(nullptr, &CKXDesigner::put_DefaultAction) : DISP_E_MEMBERNOTFOUND;
    // Read-only. Put is refused first, as the adapter with its null setter would otherwise go on
    // to test for a read.
    case D::IsBlank: return put ? DISP_E_MEMBERNOTFOUND : boolProperty(&CKXDesigner::get_IsBlank, nullptr);
    case D::IsInsertingControl:
        return put ? DISP_E_MEMBERNOTFOUND : boolProperty(&CKXDesigner::get_IsInsertingControl, nullptr);
    case D::ShowToolbar: return boolProperty(&CKXDesigner::get_ShowToolbar, &CKXDesigner::put_ShowToolbar);
    case D::ShowExplorer: return boolProperty(&CKXDesigner::get_ShowExplorer, &CKXDesigner::put_ShowExplorer);
    case D::ShowInspector: return boolProperty(&CKXDesigner::get_ShowInspector, &CKXDesigner::put_ShowInspector);
    case D::OnlyLayout: return boolProperty(&CKXDesigner::get_OnlyLayout, &CKXDesigner::put_OnlyLayout);
    case D::EnableQuickEdit: return boolProperty(&CKXDesigner::get_EnableQuickEdit, &CKXDesigner::put_EnableQuickEdit);
    case D::AsNativeUI: return boolProperty(&CKXDesigner::get_AsNativeUI, &CKXDesigner::put_AsNativeUI);
    case D::Options: return ulongProperty(&CKXDesigner::get_Options, &CKXDesigner::put_Options);
    case D::Published: return ulongProperty(&CKXDesigner::get_Published, &CKXDesigner::put_Published);
    case D::WindowLayout: return longProperty(&CKXDesigner::get_WindowLayout, &CKXDesigner::put_WindowLayout);
    case D::ViewMode: return longProperty(&CKXDesigner::get_ViewMode, &CKXDesigner::put_ViewMode);
    case D::ViewStyle: return longProperty(&CKXDesigner::get_ViewStyle, &CKXDesigner::put_ViewStyle);
    case D::Post: return method(&CKXDesigner::Post);
    case D::Reload: return method(&CKXDesigner::Reload);
    // The cast fixes the signature without parameters, the one method can call, in case the name
    // is overloaded.
    case D::CancelInsertControl: return method(static_cast<HRESULT (CKXDesigner::*)()>(&CKXDesigner::CancelInsertControl));
    case D::UpdateLanguage: return method(&CKXDesigner::UpdateLanguage);
    case D::EnableAllOptions: return method(&CKXDesigner::EnableAllOptions);
    case D::DisableAllOptions: return method(&CKXDesigner::DisableAllOptions);
    case D::EnableAllPublished: return method(&CKXDesigner::EnableAllPublished);
    case D::DisableAllPublished: return method(&CKXDesigner::DisableAllPublished);
    case D::PrepareInsertControl: {
        CComVariant type;
        // The member takes a SHORT, so converting to VT_I2 checks the range: 40000 doesn't fit and
        // the call fails instead of wrapping to a negative type.
        if (HRESULT hr = arg(0, VT_I2, &type); FAILED(hr))
            return hr;
        return PrepareInsertControl(SHORT(type.iVal));
    }
    case D::DoAction: {
        CComVariant action;
        if (HRESULT hr = arg(0, VT_I4, &action); FAILED(hr))
            return hr;
        return DoAction(action.lVal);
    }
    case D::IsActionEnabled: {
        CComVariant action;
        if (HRESULT hr = arg(0, VT_I4, &action); FAILED(hr))
            return hr;
        VARIANT_BOOL enabled = VARIANT_FALSE;
        // The HRESULT isn't looked at; enabled starts as false, so a call that leaves it unset
        // answers false with S_OK.
        IsActionEnabled(action.lVal, &enabled);
        CComVariant out;
        out.vt = VT_BOOL;
        out.boolVal = enabled;
        return give(out);
    }
    case D::IsInsertControlEnabled: return boolQuery(&CKXDesigner::IsInsertControlEnabled);
    case D::GetOptionValue: return bitValue(&CKXDesigner::GetOptionValue, nullptr);
    case D::SetOptionValue: return bitValue(nullptr, &CKXDesigner::SetOptionValue);
    case D::GetPublishedValue: return bitValue(&CKXDesigner::GetPublishedValue, nullptr);
    case D::SetPublishedValue: return bitValue(nullptr, &CKXDesigner::SetPublishedValue);
    case D::ShowClassProperty: {
        CComVariant className, show;
        if (HRESULT hr = arg(0, VT_BSTR, &className); FAILED(hr))
            return hr;
        if (HRESULT hr = arg(1, VT_BOOL, &show); FAILED(hr))
            return hr;
        // The string belongs to className and is freed when the case ends, so the pointer is good
        // for the length of this call.
        return ShowClassProperty(className.bstrVal, show.boolVal);
    }
    case D::ShowOneProperty: {
        CComVariant className, propertyName, show;
        if (HRESULT hr = arg(0, VT_BSTR, &className); FAILED(hr))
            return hr;
        if (HRESULT hr = arg(1, VT_BSTR, &propertyName); FAILED(hr))
            return hr;
        // All three arguments are converted before the call, so a bad third one changes nothing.
        if (HRESULT hr = arg(2, VT_BOOL, &show); FAILED(hr))
            return hr;
        return ShowOneProperty(className.bstrVal, propertyName.bstrVal, show.boolVal);
    }
    case D::GetObjectFontName: {
        CComBSTR name;
        // The CComBSTR takes over the string the member allocates and frees it at the end of the
        // case; the variant below gets a copy made by way of QString.
        if (HRESULT hr = GetObjectFontName(&name); FAILED(hr))
            return hr;
        return give(CComVariant(name.ToQString()));
    }
    case D::SetObjectFontName: {
        CComVariant name;
        if (HRESULT hr = arg(0, VT_BSTR, &name); FAILED(hr))
            return hr;
        return SetObjectFontName(name.bstrVal);
    }
    case D::GetObjectFontPoint: {
        FLOAT points = 0;
        if (HRESULT hr = GetObjectFontPoint(&points); FAILED(hr))
            return hr;
        // A FLOAT goes out as VT_R4, the type the setter converts its argument to, so a size read
        // here can be passed back without rounding.
        return give(CComVariant(points));
    }
    case D::SetObjectFontPoint: {
        CComVariant points;
        if (HRESULT hr = arg(0, VT_R4, &points); FAILED(hr))
            return hr;
        return SetObjectFontPoint(points.fltVal);
    }
    case D::GetObjectFontBold: return boolQuery(&CKXDesigner::GetObjectFontBold);
    case D::GetObjectFontItalic: return boolQuery(&CKXDesigner::GetObjectFontItalic);
    case D::GetObjectFontUnderline: return boolQuery(&CKXDesigner::GetObjectFontUnderline);
    case D::GetObjectFontStrikethrough: return boolQuery(&CKXDesigner::GetObjectFontStrikethrough);
    case D::IsSetObjectFontEnabled: return boolQuery(&CKXDesigner::IsSetObjectFontEnabled);
    case D::SetObjectForeColor: return colorCall(&CKXDesigner::SetObjectForeColor);
    case D::SetObjectBackColor: return colorCall(&CKXDesigner::SetObjectBackColor);
    case D::IsSetObjectForeColorEnabled: return boolQuery(&CKXDesigner::IsSetObjectForeColorEnabled);
    case D::IsSetObjectBackColorEnabled: return boolQuery(&CKXDesigner::IsSetObjectBackColorEnabled);
    case D::GetObjectTextAlign: return longQuery(&CKXDesigner::GetObjectTextAlign);
    case D::GetObjectTextOrientation: return longQuery(&CKXDesigner::GetObjectTextOrientation);
    case D::GetObjectType: {
        KXSelectionObjectType kind{};
        if (HRESULT hr = GetObjectType(&kind); FAILED(hr))
            return hr;
        // The cast sends the enumeration out as a 32-bit number, a type scripts can compare.
        return give(CComVariant(LONG(kind)));
    }
    case D::GetObjectCount: {
        LONG count = 0;
        // The count starts at 0, which is the answer if the call sets nothing.
        GetObjectCount(&count);
        return give(CComVariant(count));
    }
    case D::GetObjectName: {
        CComVariant index;
        if (HRESULT hr = arg(0, VT_I4, &index); FAILED(hr))
            return hr;
        CComBSTR name;
        if (HRESULT hr = GetObjectName(index.lVal, &name); FAILED(hr))
            return hr;
        return give(CComVariant(name.ToQString()));
    }
    default:
        // Lets the caller tell an unknown DISPID from a member that ran and failed.
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace KXDesign
