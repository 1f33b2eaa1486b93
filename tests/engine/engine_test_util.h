/*
 * Works from the schema, so that tests cover properties, children and collections without naming
 * them. FilledReport creates a report and lets Fill put a value from OtherValue into each
 * property, going down to a given depth; SameTree later walks two such trees in the same schema
 * order. SameValue and SameTree call each other, because a property can itself hold a report.
 */
#pragma once
// Helpers of the engine tests: objects with every property away from its
// default, deep comparison, and report bytes.
#include "engine/engine_object.h"
#include "engine/object_xml.h"
#include "platform/com/memory_stream.h"
#include "platform/com/ole_picture.h"

#include <gtest/gtest.h>

#include <QImage>

namespace KXEngineTest {

using namespace KXEngine;

// Each call makes a new object from the same pixels, so two results differ as pointers but can be
// compared by content through PictureSource.
inline ComPtr<IPicture> MakePicture()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(200, 10, 30));
    return KXPlatform::CreatePictureFromImage(image);
}

// Gives the bytes a picture saves, for comparison by content. Null gives an empty array, while an
// object that is no picture gives a marker text, so the two cases are not taken for equal.
inline QByteArray PictureSource(IUnknown* unknown)
{
    if (!unknown)
        return {};
    ComPtr<IPicture> picture;
    unknown->QueryInterface(IID_IPicture, picture.ReleaseAndGetVoidAddress());
    if (!picture)
        return "not a picture";
    ComPtr<KXPlatform::CMemoryStream> stream(new KXPlatform::CMemoryStream());
    LONG size = 0;
    picture->SaveAsFile(stream.Get(), TRUE, &size);
    return stream->Data();
}

// A value of the property's type that differs from its default. Texts carry
// XML specials, and every other one characters XML cannot hold as they are.
inline CComVariant OtherValue(const SchemaRow& row, const CComVariant& defaultValue, int salt)
{
    switch (row.type) {
    case VT_BSTR:
        return CComVariant(salt % 2 ? QStringLiteral("<&>\"' 值\r\n\x01 %1").arg(salt)
                                    : QStringLiteral("文字 & <b> %1").arg(salt));
    case VT_BOOL:
        // Negation turns VARIANT_TRUE (-1) into false and VARIANT_FALSE (0) into true, so the
        // result differs from either default.
        return CComVariant(!defaultValue.boolVal);
    case VT_R8:
        // 0.1 has no exact binary form, so a writer that drops digits is noticed.
        return CComVariant(defaultValue.dblVal + 0.1 + salt);
    case VT_R4:
        return CComVariant(defaultValue.fltVal + 1.1f);
    case VT_DATE: {
        // A date is stored as a double of days, with the time of day in the fraction. The variant
        // is built as a double and then relabelled, since the constructor cannot tell the two
        // apart.
        CComVariant v(defaultValue.date + 45000.3);
        v.vt = VT_DATE;
        return v;
    }
    case VT_CY: {
        CComVariant v;
        v.vt = VT_CY;
        // Currency is an integer scaled by 10000, so this adds 12.3457 and uses all four decimal
        // places.
        v.cyVal.int64 = defaultValue.cyVal.int64 + 123457;
        return v;
    }
    case VT_UNKNOWN: {
        // The type is the same for pictures and nested reports, so only the property name tells
        // which object to build.
        if (QStringView(row.name) == u"Report") {
            // A sub-report's own report.
            ComPtr<EngineObject> report = EngineObject::Create(QString::fromUtf16(kReportClassName));
            report->PutText(u"Title", u"sub-report");
            ComPtr<IEngineCollection> params;
            report->GetCollection(u"Parameters", params.GetAddressOf());
            params->Add(nullptr);
            return CComVariant(static_cast<IUnknown*>(static_cast<IEngineReport*>(report.Get())));
        }
        return CComVariant(static_cast<IUnknown*>(MakePicture().Get()));
    }
    case VT_VARIANT:
        return CComVariant(LONG(4200 + salt));
    default: {
        // Covers the remaining numeric types. The default is widened to 64 bits and compared: a
        // default of 0 gives 7, a default of 7 gives 8. Both are small enough to convert back to a
        // narrow type.
        CComVariant wide;
        VariantChangeType(&wide, &defaultValue, 0, VT_I8);
        CComVariant other(LONG(wide.llVal == 7 ? 8 : 7));
        CComVariant typed;
        VariantChangeType(&typed, &other, 0, row.type);
        return typed;
    }
    }
}

// A class that a mixed collection can hold; the first one of the schema.
inline const SchemaClass* AnyItemClass(const EngineCollection& collection)
{
    // The order of the schema decides which class is taken. Fill dereferences the result, so a
    // mixed collection must accept at least one class.
    for (const SchemaClass* c : AllSchemaClasses())
        if (collection.Accepts(*c))
            return c;
    return nullptr;
}

// Sets every property, every child and one item of every collection (to
// depth levels) away from the defaults, through the object's interface.
inline void Fill(EngineObject& object, int depth, int salt = 0)
{
    const SchemaClass& schema = object.Schema();
    for (size_t i = 0; i < schema.properties.size(); ++i) {
        // Adding the index makes neighbouring texts alternate between the two forms in OtherValue.
        // Children and items shift the salt again, so a value that lands in the wrong object is
        // more likely to show.
        const CComVariant value = OtherValue(schema.properties[i], object.DefaultValue(int(i)), salt + int(i));
        ASSERT_EQ(object.PutProperty(schema.properties[i].name, &value), S_OK)
            << QString::fromUtf16(schema.className).toStdString() << "." << QString::fromUtf16(schema.properties[i].name).toStdString();
    }
    if (depth <= 0)
        return;
    for (size_t i = 0; i < schema.children.size(); ++i)
        Fill(*object.Child(int(i)), depth - 1, salt + 1);
    for (size_t i = 0; i < schema.collections.size(); ++i) {
        EngineCollection& collection = *object.Collection(int(i));
        ComPtr<IEngineObject> item;
        if (collection.IsMixed())
            ASSERT_EQ(collection.AddOfClass(AnyItemClass(collection)->className, item.GetAddressOf()), S_OK);
        else
            ASSERT_EQ(collection.Add(item.GetAddressOf()), S_OK);
        Fill(*EngineObject::FromInterface(item.Get()), depth - 1, salt + 2);
    }
}

inline bool SameTree(const EngineObject& a, const EngineObject& b, std::string* where);

inline bool SameValue(const CComVariant& a, const CComVariant& b)
{
    if (a.vt == VT_UNKNOWN && b.vt == VT_UNKNOWN) {
        EngineObject* ra = EngineObject::FromInterface(a.punkVal);
        EngineObject* rb = EngineObject::FromInterface(b.punkVal);
        std::string where;
        // If only one side is an engine object, the values differ. Nested reports are compared in
        // depth, but their inner path is dropped, so the caller's path ends at the property that
        // holds them.
        if (ra || rb)
            return ra && rb && SameTree(*ra, *rb, &where);
        return PictureSource(a.punkVal) == PictureSource(b.punkVal);
    }
    return a == b;
}

// Deep comparison; the path of the first difference goes to where.
inline bool SameTree(const EngineObject& a, const EngineObject& b, std::string* where)
{
    const SchemaClass& schema = a.Schema();
    const std::string name = QString::fromUtf16(schema.className).toStdString();
    // Schemas are compared by address, so both objects have to come from the same schema table.
    // After this check one index means the same member in both.
    if (&schema != &b.Schema()) {
        *where = name + " class";
        return false;
    }
    for (size_t i = 0; i < schema.properties.size(); ++i)
        if (!SameValue(a.Value(int(i)), b.Value(int(i)))) {
            *where = name + "." + QString::fromUtf16(schema.properties[i].name).toStdString();
            return false;
        }
    for (size_t i = 0; i < schema.children.size(); ++i)
        if (!SameTree(*a.Child(int(i)), *b.Child(int(i)), where)) {
            *where = name + "/" + *where;
            return false;
        }
    for (size_t i = 0; i < schema.collections.size(); ++i) {
        const EngineCollection& ca = *a.Collection(int(i));
        const EngineCollection& cb = *b.Collection(int(i));
        // The sizes have to agree first, since the loop below uses the same position in both
        // collections.
        if (ca.Size() != cb.Size()) {
            *where = name + "[" + ca.Name().toStdString() + "] count";
            return false;
        }
        for (size_t k = 0; k < ca.Size(); ++k)
            if (!SameTree(*ca.At(k), *cb.At(k), where)) {
                *where = name + "[" + ca.Name().toStdString() + "]/" + *where;
                return false;
            }
    }
    return true;
}

inline ComPtr<EngineObject> NewReport() { return EngineObject::Create(QString::fromUtf16(kReportClassName)); }

inline ComPtr<EngineObject> FilledReport()
{
    ComPtr<EngineObject> report = NewReport();
    Fill(*report, 3);
    // Every other class too, in the report's collection of mixed classes.
    EngineCollection* floats = report->Collection(report->CollectionIndex(QStringLiteral("FloatControls")));
    // Fill puts just one class into a mixed collection, so this loop adds an item of each class it
    // accepts. Depth 2 matches what Fill gives an item directly under a report filled to depth 3.
    for (const SchemaClass* c : AllSchemaClasses()) {
        if (!floats->Accepts(*c))
            continue;
        ComPtr<IEngineObject> item;
        floats->AddOfClass(c->className, item.GetAddressOf());
        Fill(*EngineObject::FromInterface(item.Get()), 2, 5);
    }
    return report;
}



} // namespace KXEngineTest
