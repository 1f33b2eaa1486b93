#pragma once
// The toolbar's font size box: Chinese size names and point sizes.
#include "kx_font_name_combo_box.h"

#include <span>

namespace KXReuse {

struct FontSizeRow {
    const char16_t* text;
    long value;  // points x 10000
};

// The size list; the numeric rows hold the size that the whole pixel height
// at 96 pixels per inch gives (8 points is kept as 8.25).
std::span<const FontSizeRow> FontSizeTable();
// The text shown for a size without a row: "%.0f" of the points, at most 7
// characters; empty for 1 point or less.
QString FontSizeText(long sizeX10000);

class CkxFontSizeComboBox : public CKXComboBox {
public:
    // Client edge; the size names need the Chinese code page 936.
    bool Create(IFontComboOwner* owner, QWidget* parent);
    // Selects the first row within 100 of the size (points x 10000), else
    // clears the selection and shows the size as text.
    void SetFontSize(long sizeX10000);
    void OnSelChange() override;
    void OnEnter() override;

private:
    void ApplySize();
    IFontComboOwner* m_owner = nullptr;
};

} // namespace KXReuse
