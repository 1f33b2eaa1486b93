#pragma once
// The modal dialogs that the "..." actions and list choices of the property
// editors open, reached through runners that the dialogs module installs
// (picture and RTF load dialogs, the multi-object selection dialog, the
// collection editor, the event script editor and script browser, the chart
// data editor). A runner that is not installed answers as a cancel.
#include "model/object.h"

#include "kx/com/comptr.h"
#include "kx/com/picture.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace KXDesign {
class CDSReport;
}

namespace KXDesign::KXProperty {

class CCollectionProperty;

struct PropertyDialogRunners {
    // The picture load dialog over picture, parent given; true on OK with a
    // change, picture then holding the result (null when it was cleared).
    std::function<bool(QWidget* parent, ComPtr<IPicture>* picture)> pictureLoad;
    // The RTF load dialog over rtf; true on OK with a change.
    std::function<bool(QWidget* parent, QString* rtf)> richTextLoad;
    // The multi-object selection over the candidates and the ";"-list; true
    // when OK changed the list (which is then replaced).
    std::function<bool(const std::vector<CDSObject*>& candidates, QString* list)> selectMultipleObjects;
    // The collection editor for the property and its owner object.
    std::function<void(CCollectionProperty* property, CDSObject* owner)> openCollectionEditor;
    // The event script editor over the script of the object's event (the
    // property's English name); changed only after OK with an edit, the new
    // text returned then, else an empty text.
    std::function<QString(CDSObject* object, const QString& eventName, const QString& script, bool* changed)>
        editEventScript;
    // The script browser of the report; it records and stores what it edits.
    std::function<void(CDSReport* report)> browseReportScripts;
    // The chart data editor of a chart design object; it records and stores what it edits.
    std::function<void(CDSObject* chart)> editChartData;
};

PropertyDialogRunners& GetPropertyDialogRunners();

} // namespace KXDesign::KXProperty
