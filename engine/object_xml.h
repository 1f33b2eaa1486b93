#pragma once
// Report files (.kxf) and capture texts: XML with one element per object
// (named by its class), properties as child elements in schema order with
// defaults left out, then <Child name="..."> and <Collection name="...">
// elements holding the nested objects.
//
// Reading is strict: malformed or truncated XML, a wrong root or version, an
// unknown class, property, child or collection, a repeated one, a value that
// does not convert, or input beyond the limits below fails, and nothing is
// built.
#include "engine/engine_object.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QXmlStreamWriter;

namespace KXEngine {

inline constexpr const char16_t* kFileRootElement = u"KorvexReportFile";
inline constexpr const char16_t* kCaptureRootElement = u"KorvexCapture";
inline constexpr const char16_t* kFormatVersion = u"1";
inline constexpr const char16_t* kChildElement = u"Child";
inline constexpr const char16_t* kCollectionElement = u"Collection";

// Limits of what the readers accept.
inline constexpr qsizetype kMaxInputBytes = 64 * 1024 * 1024;   // a file or a capture text
inline constexpr int kMaxElementDepth = 96;                     // XML nesting
inline constexpr int kMaxObjectDepth = 40;                      // objects inside objects
inline constexpr qsizetype kMaxChildElements = 20000;           // elements directly inside one element
inline constexpr qsizetype kMaxCollectionItems = 10000;         // items of one collection
inline constexpr qsizetype kMaxTotalElements = 2000000;         // elements of one input
inline constexpr qsizetype kMaxTextLength = 16 * 1024 * 1024;   // characters of one value
inline constexpr qsizetype kMaxCapturedObjects = 10000;         // top-level objects of a capture

// A parsed element: its name, attributes, text (leaf elements) and children.
struct XmlNode {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    QString text;
    std::vector<XmlNode> children;

    const QString* Attribute(const QString& key) const;
};

// Parses well-formed XML within the limits into root; false with a reason otherwise.
bool ParseXml(const QByteArray& data, XmlNode* root, QString* error);

// Writes the object element of object (and everything inside it).
void WriteObject(QXmlStreamWriter& writer, const EngineObject& object);
// Builds a new object tree from an object element; null with a reason on any fault.
ComPtr<EngineObject> ObjectFromNode(const XmlNode& node, QString* error);

// A whole report file.
QByteArray WriteReportFile(const EngineObject& report);
ComPtr<EngineObject> ReadReportFile(const QByteArray& data, QString* error);

// A capture text: written object by object.
class CaptureWriter {
public:
    CaptureWriter();
    ~CaptureWriter();
    void Add(const EngineObject& object);
    QByteArray Finish();

private:
    QByteArray m_data;
    std::unique_ptr<QXmlStreamWriter> m_writer;
};

// The top-level object elements of a capture text (checked only as XML here;
// each object is checked when it is taken).
bool ReadCaptureText(const QByteArray& data, std::vector<XmlNode>* objects, QString* error);

// Value texts: what a property element holds, and back.
struct ValueText {
    QString text;
    bool base64 = false;  // the text is base64 of UTF-8 (texts XML cannot carry)
    QString variantType;  // VT_VARIANT properties: the type code of the value
};
bool ValueToText(const VARIANT& value, VARTYPE type, ValueText* out);
HRESULT ValueFromText(const ValueText& in, VARTYPE type, VARIANT* out);

} // namespace KXEngine
