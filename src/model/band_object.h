#pragma once
// CDSBandObject: the base of every band of the layout view, a horizontal
// strip with a title bar (type, name, collapse box) and a body. The detail
// grid is a band without a window; every other band is a section.
#include "model/object.h"

#include "kx/com/types.h"

struct HDC__;

namespace KXDesign {

class IBandContainer;

inline constexpr int kBandTitleHeight = 18;
// Collapse boxes of the detail grid's sections sit this much further right.
inline constexpr int kNestedBoxIndent = 32;
inline constexpr int kTitleTextGap = 8;

class CDSBandObject : public CDSObject {
public:
    CDSBandObject(CDSObject* owner, IDesignHost* designer, bool nested);

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::BandObject; }
    int GetTreeImageIndex() const override { return kImageSection; }
    void SetName(const QString& name) override;
    void Invalidate() override;

    // Virtual operations added by the band, in slot order.
    virtual void DrawTitleBar(HDC__* dc);
    // Band-container coordinates and pixels.
    virtual int GetTop() const = 0;
    virtual int GetTitleHeight() const = 0;
    virtual int GetHeight() const = 0;
    virtual bool HasSectionWindow() const = 0;
    virtual void MoveTo(int y) = 0;

    bool IsNested() const { return m_nested != 0; }
    bool GetExpanded() const { return m_expanded != 0; }
    // Stores a changed value and has the band windows laid out again.
    void SetExpanded(bool expanded);

    // Band-container coordinates.
    RECT GetTitleRect() const;
    RECT GetBandRect() const;
    RECT GetCollapseBoxRect() const;
    // The type display name, then ":" and the name when there is one.
    QString GetTitleText() const;
    // A click in the title: the collapse box toggles, elsewhere the band is
    // selected; true when the point lies in the title.
    bool HandleTitleClick(int x, int y);

protected:
    IBandContainer* GetBandContainer() const;

    int32_t m_nested;
    int32_t m_expanded = 1;
};

} // namespace KXDesign
