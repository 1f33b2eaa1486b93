#pragma once
// The toolbar's font name box: applies the chosen face to the selection.
#include "kx_combo_box.h"
#include "kx/com/bstr.h"
#include "kx/com/hresult.h"

namespace KXReuse {

// What the font boxes ask of the designer they serve.
class IFontComboOwner {
public:
    virtual ~IFontComboOwner() = default;
    virtual HRESULT SetObjectFontName(BSTR name) = 0;
    virtual HRESULT SetObjectFontPoint(float points) = 0;
};

// Face names longer than this are cut before they are applied.
constexpr int kMaxFaceNameChars = 32;
// Item data of the face names.
constexpr LPARAM RASTER_FONTTYPE = 0x0001;
constexpr LPARAM TRUETYPE_FONTTYPE = 0x0004;

class CkxFontNameComboBox : public CKXComboBox {
public:
    // A sorted combo with client edge holding every face name of the system.
    bool Create(IFontComboOwner* owner, QWidget* parent);
    void OnSelChange() override;
    void OnEnter() override;

private:
    IFontComboOwner* m_owner = nullptr;
};

} // namespace KXReuse
