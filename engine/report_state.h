#pragma once
// What an engine report holds besides its content: its events, its file
// name, its working report and the state of an open capture or restore.
#include "engine/object_xml.h"
#include "platform/com/connection_point.h"

#include <memory>
#include <vector>

namespace KXEngine {

struct ReportState {
    ComPtr<KXPlatform::CConnectionPoint> events;
    QString fileName;
    ComPtr<EngineObject> working;
    // This report is another report's scratch report: emptied after each
    // capture and restore.
    bool isWorking = false;
    std::unique_ptr<CaptureWriter> capture;
    bool restoring = false;
    std::vector<XmlNode> restored;
    size_t restoreNext = 0;
};

} // namespace KXEngine
