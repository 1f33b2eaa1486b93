#pragma once
// CaptureTextScanner: a quick reader of the XML our own writer produces (ASCII
// names, UTF-8 texts, double-quoted attributes, the five named entities,
// blanks and line feeds between elements). Every undo step reads such texts, and a
// general XML reader costs many times the work. What it meets beyond that
// plain form it declines, and the caller reads the text with the general
// reader; what it accepts it reads into exactly the tree the general reader
// would give.
#include "engine/object_xml.h"

#include <QByteArray>

namespace KXEngine {

class CaptureTextScanner {
public:
    explicit CaptureTextScanner(const QByteArray& data) : m_data(data.constData()), m_end(data.constData() + data.size()) {}

    // The whole text into root; false, with root unspecified, when the text
    // is not in the plain form (or breaks a limit of the readers).
    bool Scan(XmlNode* root);

private:
    bool ScanElement(XmlNode* node, int depth);
    bool ScanName(QString* name);
    // The text up to the next '<', entities replaced, appended to text.
    bool ScanText(QString* text, bool attribute);
    // One UTF-8 sequence, appended to text.
    bool ScanUtf8(QString* text);
    void SkipBlanks();

    const char* m_data;
    const char* m_end;
    const char* m_at = nullptr;
    qsizetype m_elements = 0;
};

} // namespace KXEngine
