/*
 * Holds the pen, fill, line and corner settings of a shape control, moves them to and from the
 * engine and draws the shape through the shared device. Setters go through Store, which repaints
 * on a real change; loading writes the members directly. A changed setting reaches the engine when
 * SaveToEngine runs.
 */
#include "model/shape_box.h"

#include "model/control_factory.h"
#include "platform/gdi/gdi.h"
#include "toolkit/dc_device.h"
#include "toolkit/resource_strings.h"
#include "model/design_host.h"

#include <memory>

namespace KXDesign {

using namespace KXPlatform;

namespace {

constexpr UINT kEnglishName = 294;
constexpr UINT kChineseName = 23005;

std::unique_ptr<CDSControl> CreateShapeBox(CDSBandCell* cell, int16_t) { return std::make_unique<CDSShapeBox>(cell); }

// The constant exists for its initialiser: the comma expression registers the creator during
// static initialisation and then yields true.
const bool kCreatorRegistered = (RegisterControlCreator(ControlType::ShapeBox, &CreateShapeBox), true);

} // namespace

CDSShapeBox::CDSShapeBox(CDSBandCell* cell) : CDSControl(cell, ControlType::ShapeBox) {}

CDSShapeBox::~CDSShapeBox() = default;

QString CDSShapeBox::GetTypeDisplayName() const { return GetTypeDisplayText(kEnglishName, kChineseName); }
QString CDSShapeBox::GetTypeNameEnglish() const { return KXReuse::GetResString(kEnglishName); }
QString CDSShapeBox::GetTypeNameLocal() const { return KXReuse::GetResString(kChineseName); }

void CDSShapeBox::LoadFromEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::LoadFromEngine(engine, full);
    if (!engine)
        return;
    auto loadLong = [&](const OLECHAR* key, int32_t& member) {
        // Seeded with the present value, so a key that the engine leaves unanswered keeps the
        // member as it is. The result code isn't looked at.
        LONG value = member;
        engine->GetLong(key, &value);
        member = int32_t(value);
    };
    auto loadShort = [&](const OLECHAR* key, int16_t& member) {
        LONG value = member;
        engine->GetLong(key, &value);
        // The engine delivers 32 bits and the member holds 16, so corner values have to lie within
        // -32768 to 32767.
        member = int16_t(value);
    };
    loadLong(u"ShapeType", m_shapeType);
    engine->GetColor(u"PenColor", &m_penColor);
    loadLong(u"PenStyle", m_penStyle);
    double width = m_penWidth;
    engine->GetDouble(u"PenWidth", &width);
    // Narrowed to float: a stored 0.1 becomes the nearest float, and saving writes back about
    // 0.1000000015.
    m_penWidth = float(width);
    engine->GetColor(u"FillColor", &m_fillColor);
    loadLong(u"FillStyle", m_fillStyle);
    loadLong(u"LineDirection", m_lineDirection);
    loadShort(u"CornerDx", m_cornerDx);
    loadShort(u"CornerDy", m_cornerDy);
}

void CDSShapeBox::SaveToEngine(KXEngine::IEngineObject* engine, bool full)
{
    CDSControl::SaveToEngine(engine, full);
    if (!engine)
        return;
    engine->PutLong(u"ShapeType", m_shapeType);
    engine->PutColor(u"PenColor", m_penColor);
    engine->PutLong(u"PenStyle", m_penStyle);
    engine->PutDouble(u"PenWidth", double(m_penWidth));
    engine->PutColor(u"FillColor", m_fillColor);
    engine->PutLong(u"FillStyle", m_fillStyle);
    engine->PutLong(u"LineDirection", m_lineDirection);
    engine->PutLong(u"CornerDx", m_cornerDx);
    engine->PutLong(u"CornerDy", m_cornerDy);
}

void CDSShapeBox::DrawContent(const RECT& content)
{
    HDC dc = m_designer ? m_designer->CurrentPaintDC() : nullptr;
    // Returning here also covers a null designer, which the edge colour below relies on.
    if (dc == nullptr)
        return;
    KXReuse::CDCDevice& device = KXReuse::SharedDCDevice();
    // The device is shared with other drawing code, so its previous DC is remembered and put back
    // after the shape is drawn.
    const HDC previous = device.DC();
    device.SetDC(dc);
    // A pen of no width would leave the shape invisible in the layout.
    const bool visiblePen = m_penWidth > 0;
    // Width 0 is drawn 1 wide in the design edge colour, while 0.5 is drawn as 0.5 in the pen
    // colour. The substitute is for painting alone; m_penWidth stays 0 and is saved as 0.
    const COLORREF penColor = visiblePen ? TranslateOleColor(m_penColor) : m_designer->DesignEdgeRgb();
    const float penWidth = visiblePen ? m_penWidth : 1.0f;
    KXReuse::DrawShape(&device, m_shapeType, &content, penColor, UINT(m_penStyle), penWidth,
                       TranslateOleColor(m_fillColor), m_fillStyle, m_lineDirection, m_cornerDx, m_cornerDy);
    device.SetDC(previous);
}

template <class T>
void CDSShapeBox::Store(T& member, T value)
{
    // Setting the same value again costs no repaint. Floats are compared exactly, so the smallest
    // difference in width counts as a change.
    if (member == value)
        return;
    member = value;
    InvalidateArea();
}

void CDSShapeBox::SetShapeType(int32_t value) { Store(m_shapeType, value); }
void CDSShapeBox::SetPenColor(OLE_COLOR value) { Store(m_penColor, value); }
void CDSShapeBox::SetPenStyle(int32_t value) { Store(m_penStyle, value); }
void CDSShapeBox::SetPenWidth(float value) { Store(m_penWidth, value); }
void CDSShapeBox::SetFillColor(OLE_COLOR value) { Store(m_fillColor, value); }
void CDSShapeBox::SetFillStyle(int32_t value) { Store(m_fillStyle, value); }
void CDSShapeBox::SetLineDirection(int32_t value) { Store(m_lineDirection, value); }
void CDSShapeBox::SetCornerDx(int16_t value) { Store(m_cornerDx, value); }
void CDSShapeBox::SetCornerDy(int16_t value) { Store(m_cornerDy, value); }

} // namespace KXDesign
