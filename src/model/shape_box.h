/*
 * Keeps the whole look of a drawn shape in nine scalar members, with the number codes and
 * accessors that go with them. LoadFromEngine and SaveToEngine are the overrides that move this
 * state from and to an engine object, and DrawContent is the one that paints it. Getters read a
 * member directly, while a change goes through a setter so that storing and repainting stay
 * together.
 */
#pragma once
// CDSShapeBox: a control that draws a circle, ellipse, rectangle, rounded
// rectangle, square or straight line inside its box.
#include "model/control.h"

namespace KXDesign {

// ShapeType.
inline constexpr int32_t kShapeTypeCircle = 1;
// Shape codes start at 1, so a zeroed value names no shape. Pen styles start at 0, where zero is a
// valid solid pen.
inline constexpr int32_t kShapeTypeEllipse = 2;
inline constexpr int32_t kShapeTypeRectangle = 3;
inline constexpr int32_t kShapeTypeRoundRect = 4;
inline constexpr int32_t kShapeTypeRoundSquare = 5;
inline constexpr int32_t kShapeTypeSquare = 6;
inline constexpr int32_t kShapeTypeLine = 7;
// PenStyle (the pen styles of the drawing layer).
inline constexpr int32_t kPenStyleSolid = 0;
inline constexpr int32_t kPenStyleDash = 1;
inline constexpr int32_t kPenStyleDot = 2;
inline constexpr int32_t kPenStyleDashDot = 3;
inline constexpr int32_t kPenStyleDashDotDot = 4;
// These codes equal GDI's PS_SOLID to PS_INSIDEFRAME, 0 to 6, so 5 is PS_NULL, a pen that draws no
// outline.
inline constexpr int32_t kPenStyleClear = 5;
inline constexpr int32_t kPenStyleInsideFrame = 6;
// FillStyle.
inline constexpr int32_t kFillStyleNormal = 1;
inline constexpr int32_t kFillStyleTransparent = 2;

class CDSShapeBox : public CDSControl {
public:
    static constexpr ClassTypeCode StaticTypeId = TypeCode::ShapeBox;

    explicit CDSShapeBox(CDSBandCell* cell);
    ~CDSShapeBox() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return StaticTypeId; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSControl
    bool IsShapeOrLine() const override { return true; }
    void DrawContent(const RECT& content) override;

    // Properties. Setters store and repaint; the caller records undo first.
    int32_t ShapeType() const { return m_shapeType; }
    void SetShapeType(int32_t value);
    OLE_COLOR PenColor() const { return m_penColor; }
    void SetPenColor(OLE_COLOR value);
    int32_t PenStyle() const { return m_penStyle; }
    void SetPenStyle(int32_t value);
    float PenWidth() const { return m_penWidth; }
    void SetPenWidth(float value);
    OLE_COLOR FillColor() const { return m_fillColor; }
    void SetFillColor(OLE_COLOR value);
    int32_t FillStyle() const { return m_fillStyle; }
    void SetFillStyle(int32_t value);
    // Which line of the box ShapeType Line draws; not offered in the inspector.
    int32_t LineDirection() const { return m_lineDirection; }
    void SetLineDirection(int32_t value);
    int16_t CornerDx() const { return m_cornerDx; }
    void SetCornerDx(int16_t value);
    int16_t CornerDy() const { return m_cornerDy; }
    void SetCornerDy(int16_t value);

private:
    // T is deduced from both arguments, so member and value need exactly the same type.
    // Store(m_cornerDx, 4) would not compile, because int16_t and int conflict; pass an int16_t
    // instead.
    template <class T>
    void Store(T& member, T value);

    int32_t m_shapeType = kShapeTypeRoundRect;
    // Zero is black in OLE_COLOR, for the pen here and for the fill colour below.
    OLE_COLOR m_penColor = 0;
    int32_t m_penStyle = kPenStyleSolid;
    float m_penWidth = 1.0f;
    OLE_COLOR m_fillColor = 0;
    int32_t m_fillStyle = kFillStyleTransparent;
    int32_t m_lineDirection = 2;
    int16_t m_cornerDx = 4;
    int16_t m_cornerDy = 4;
};

} // namespace KXDesign
