#pragma once
// The modal dialogs that the "..." actions and list choices of the property
// editors open, reached through runners that the dialogs module installs
// (picture and RTF load dialogs, the multi-object selection dialog, the
// collection editor, the text, script and format editors, the file
// browsers, the expression builder). A runner that is not installed answers
// as a cancel, and the editor shows no "..." button for it.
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

    // Text editors: true when OK changed the text.
    std::function<bool(QString* text)> editPlainText;
    // The script of the object's event, named by the property's English name.
    std::function<bool(CDSObject* object, const QString& eventName, QString* script)> editEventScript;
    std::function<bool(CDSObject* report, QString* text)> editMemoText;
    std::function<bool(QString* format)> editNumericFormat;
    std::function<bool(QString* format)> editDateTimeFormat;
    std::function<bool(QString* format)> editBooleanFormat;
    // The expression builder over the text; true on OK.
    std::function<bool(QString* expression)> buildExpression;
    // The centred open-file dialog; true when a path was chosen.
    std::function<bool(const QString& filter, const QString& extension, QString* path)> promptOpenFileName;
    std::function<bool(QString* path)> browsePictureFile;
    // A designer action for the designer of the object.
    std::function<void(CDSObject* object, long action)> doDesignerAction;
    // The script browser of the report; it records and stores what it edits.
    std::function<void(CDSReport* report)> browseReportScripts;
    // The chart data editor of a chart design object; it records and stores what it edits.
    std::function<void(CDSObject* chart)> editChartData;
};

PropertyDialogRunners& GetPropertyDialogRunners();

} // namespace KXDesign::KXProperty
