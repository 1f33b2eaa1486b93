#pragma once
// The modal dialogs that the "..." actions and list choices of the property
// editors open, reached through runners that the dialogs module installs
// (picture and RTF load dialogs, the multi-object selection dialog, the
// collection editor, the text, script and format editors, the file
// browsers, the expression builder, the image list and paper settings
// dialogs). A runner that is not installed answers as a cancel, and the
// editor shows no "..." button for it.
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

    // The text dialogs over text: changed only when OK was pressed after an
    // edit; the new text is returned then. The memo text dialog takes its
    // field choices from report.
    std::function<QString(const QString& text, bool* changed)> editPlainText;
    std::function<QString(CDSReport* report, const QString& text, bool* changed)> editMemoText;
    // The event script editor for the script of the object's event, named by
    // the property's English name; true when OK changed it.
    std::function<bool(CDSObject* object, const QString& eventName, QString* script)> editEventScript;
    // The format dialogs over a format text: changed when OK was pressed.
    std::function<QString(const QString& text, bool* changed)> editNumericFormat;
    std::function<QString(const QString& text, bool* changed)> editDateTimeFormat;
    std::function<QString(const QString& text, bool* changed)> editBooleanFormat;
    // The expression builder over text, its format part disabled when
    // expressionOnly; true on OK, text then holding the dialog's text.
    std::function<bool(CDSReport* report, bool expressionOnly, QString* text)> buildExpression;
    // The centred open-file dialog; true when a path was chosen.
    std::function<bool(const QString& filter, const QString& extension, QString* path)> promptOpenFileName;
    std::function<bool(QString* path)> browsePictureFile;
    // A designer action for the designer of the object.
    std::function<void(CDSObject* object, long action)> doDesignerAction;
    // The script browser of the report; it records and stores what it edits.
    std::function<void(CDSReport* report)> browseReportScripts;
    // The chart data editor of a chart design object; it records and stores what it edits.
    std::function<void(CDSObject* chart)> editChartData;
    // The image list dialog over the report's image list; it records and
    // stores what it edits. True when the list was changed.
    std::function<bool(CDSReport* report)> editImageList;
    // The paper settings of the designer that holds the object; the dialog
    // records and stores what it edits.
    std::function<void(CDSObject* object)> reportPaperSetting;
};

PropertyDialogRunners& GetPropertyDialogRunners();

} // namespace KXDesign::KXProperty
