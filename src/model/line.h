#pragma once
// CDSLine: a free line between two end points. The control's four geometry
// pairs keep the box the end points span; two flags say which corners of the
// box the end points are.
#include "model/control.h"

namespace KXDesign {

class CDSLine : public CDSControl {
public:
    static constexpr ClassTypeCode StaticTypeId = TypeCode::Line;

    explicit CDSLine(CDSBandCell* cell);
    ~CDSLine() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return StaticTypeId; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void AfterLoadLinks() override;

    // CDSControl
    RECT DragRect(int handle) override;
    void DrawFrame(HDC__* dc, bool resizing, int handle, const RECT& rect) override;
    int HandleCount() const override { return 2; }
    RECT HandleRect(int handle) const override;
    bool IsShapeOrLine() const override { return true; }
    bool HitTest(int x, int y) const override;
    void SetHandleCursor(int handle) override;
    void Draw(const RECT& rect) override;
    void DrawContent(const RECT& content) override;

    // End points (cell coordinates), pixels and units.
    MeasurePair GetX1() const;
    MeasurePair GetX2() const;
    MeasurePair GetY1() const;
    MeasurePair GetY2() const;
    void SetX1Units(double value);
    void SetX2Units(double value);
    void SetY1Units(double value);
    void SetY2Units(double value);
    void SetX1Pixels(int32_t value);
    void SetX2Pixels(int32_t value);
    void SetY1Pixels(int32_t value);
    void SetY2Pixels(int32_t value);
    // Both unit values of an end point, for the inspector.
    void GetLineX1Y1(double* x, double* y) const;
    void GetLineX2Y2(double* x, double* y) const;
    // The selected state's drag of end point 1 (0) or 2 (1) by the controller's drag offset.
    void DragEndPoint(int endPoint);

    bool XFlag() const { return m_xFlag != 0; }
    bool YFlag() const { return m_yFlag != 0; }

    // Properties. Setters store and repaint; the caller records undo first.
    OLE_COLOR PenColor() const { return m_penColor; }
    void SetPenColor(OLE_COLOR value);
    int32_t PenStyle() const { return m_penStyle; }
    void SetPenStyle(int32_t value);
    float PenWidth() const { return m_penWidth; }
    void SetPenWidth(float value);

private:
    enum class Axis { X, Y };
    // An end point's pixels in cell coordinates.
    POINT EndPoint(int endPoint) const;
    POINT DragOffset() const;
    // Sets one coordinate (first: end point 1) and rebuilds that axis.
    void SetCoordinate(Axis axis, bool first, const MeasurePair& value);
    void SetCoordinateUnits(Axis axis, bool first, double value);
    void SetCoordinatePixels(Axis axis, bool first, int32_t value);
    // Left and Width (or Top and Height) from two end point pairs; sets the flag.
    void RebuildAxis(Axis axis, MeasurePair first, MeasurePair second);
    POINT ToSection(POINT point) const;

    OLE_COLOR m_penColor = 0;
    int32_t m_penStyle = 0;
    float m_penWidth = 1.0f;
    int16_t m_xFlag = 1;
    int16_t m_yFlag = 1;
};

} // namespace KXDesign
