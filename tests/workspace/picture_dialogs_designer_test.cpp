// The picture and rich text boxes' edit action as a user reaches it: a
// designer created by ProgID and activated in a shown window, a double-click
// on the box, the dialog that opens (driven through the dialog service, its
// file chosen through the scripted open dialog), the value it leaves with its
// undo record.
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/picture_box.h"
#include "model/report_header.h"
#include "model/rich_text_box.h"
#include "model/section.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/template_dialog.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/designer_fixture.h"
#include "tests/workspace/engine_report_builder.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer.h"
#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace KXDesign;
using namespace KXPlatform;

namespace {

// Drives the edit dialogs of two boxes from a double-click through to the undo stack. Each test
// queues the file the open dialog will return and scripts the template dialog before it clicks,
// because the dialog runs its script while the click is being handled. It then reads the box's
// value and the undo manager. The report is built through the engine interface, and the fixture
// looks up the designer's own objects for it once the designer is open.
ComPtr<KXEngine::IEngineReport> BuildReport()
{
    ComPtr<KXEngine::IEngineReport> report;
    EXPECT_EQ(KXEngine::CreateEngineReport(report.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineCollection> sections;
    EXPECT_EQ(report->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> header;
    EXPECT_EQ(sections->AddOfClass(u"ReportHeader", header.GetAddressOf()), S_OK);
    header->PutText(u"Name", u"ReportHeader1");
    header->PutDouble(u"Height", 4);
    const struct {
        LONG type;
        const char16_t* name;
        double left;
    } boxes[] = {{7, u"PictureBox1", 1}, {6, u"RichTextBox1", 8}};
    // The array order matters: SetUp expects the picture box as control 0 and the rich text box as
    // control 1.
    for (const auto& b : boxes)
        KXTest::AddEngineControl(header.Get(), b.type, b.name, b.left, 0.5, 5, 1.5);
    return report;
}

class PictureDialogsDesignerTest : public KXTest::TestFolder, public KXTest::DesignerFixture {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        ASSERT_TRUE(folder.isValid());
        engine = BuildReport();
        // A fatal assertion in OpenDesigner returns from that function only; the wrapper makes
        // SetUp stop too, before it uses a designer that did not open.
        ASSERT_NO_FATAL_FAILURE(OpenDesigner(engine.Get()));
        header = KXTest::FindDesignerWindow<CDSReportHeader>(window);
        ASSERT_NE(header, nullptr);
        CDSBandCell* cell = header->GetCell(0);
        ASSERT_EQ(cell->GetControlCount(), 2);
        pictureBox = dynamic_cast<CDSPictureBox*>(cell->GetControl(0));
        richTextBox = dynamic_cast<CDSRichTextBox*>(cell->GetControl(1));
        ASSERT_NE(pictureBox, nullptr);
        ASSERT_NE(richTextBox, nullptr);
        undo = impl->GetController()->GetUndoManager();
    }

    // The rectangle is relative to the section, while the mouse events go to the host's window, so
    // the middle is mapped up through the parents. Left 10 and right 110 give x = 60 before
    // mapping.
    QPoint Centre(const CDSControl* control) const
    {
        const RECT r = control->GetSectionRect();
        return header->mapTo(&host, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    void DoubleClick(const CDSControl* control)
    {
        // The single click comes first, so the double-click lands on a box that has already been
        // clicked.
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, Centre(control));
        QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, Centre(control));
    }
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed, and so flushed, when it goes out of scope at the return; the dialog
        // can then read all of it.
        file.write(bytes);
        return path;
    }
    QString WriteBitmap(const char* name)
    {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = folder.filePath(QString::fromUtf8(name));
        // The format is named, so the file's extension does not decide it.
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    // Borrowed pointers into the open design, set anew by SetUp for each test; the fixture never
    // deletes them.
    CDSSection* header = nullptr;
    CDSPictureBox* pictureBox = nullptr;
    CDSRichTextBox* richTextBox = nullptr;
    KXUndoRedo::CUndoManager* undo = nullptr;
};

TEST_F(PictureDialogsDesignerTest, PictureBoxLoadsItsPictureInThePictureDialogWithUndo)
{
    ASSERT_EQ(pictureBox->GetPicture().Get(), nullptr);
    // A file that is no picture: nothing changes.
    KXTest::CommonDialogs().QueueFile(Write("broken.bmp", "not a picture"));
    KXTest::Dialogs().ScriptTemplate(101, [](QDialog& dialog) {
        dynamic_cast<CTemplateDialog&>(dialog).ClickDlgButton(1003);
        return IDOK;
    });
    DoubleClick(pictureBox);
    // Shows that the dialog did open. Without this, the two checks below would also pass if the
    // double-click had done nothing.
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    EXPECT_EQ(pictureBox->GetPicture().Get(), nullptr);
    EXPECT_EQ(undo->GetCount(), 0);

    KXTest::CommonDialogs().QueueFile(WriteBitmap("blue.bmp"));
    KXTest::Dialogs().ScriptTemplate(101, [](QDialog& dialog) {
        dynamic_cast<CTemplateDialog&>(dialog).ClickDlgButton(1003);
        return IDOK;
    });
    DoubleClick(pictureBox);
    ASSERT_NE(pictureBox->GetPicture().Get(), nullptr);
    // The count was 0 after the broken file, so this one record comes from the good load.
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_EQ(host.focusWidget(), impl->GetController()->GetSite()->GetBandContainerWindow());
    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(pictureBox->GetPicture().Get(), nullptr);
}

TEST_F(PictureDialogsDesignerTest, RichTextBoxLoadsItsTextInTheRichTextDialogWithUndo)
{
    const QString before = richTextBox->GetRTF();
    KXTest::CommonDialogs().QueueFile(Write("text.rtf", "{\\rtf1\\ansi Quarterly sales\\par}"));
    KXTest::Dialogs().ScriptTemplate(228, [](QDialog& dialog) {
        auto& d = dynamic_cast<CTemplateDialog&>(dialog);
        d.ClickDlgButton(1011);
        // The loaded text is in the dialog's editor before OK is pressed. It is trimmed because
        // the closing \par can leave an empty paragraph at the end.
        EXPECT_EQ(d.Item<QTextEdit>(1010)->toPlainText().trimmed(), QStringLiteral("Quarterly sales"));
        return IDOK;
    });
    DoubleClick(richTextBox);
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    EXPECT_TRUE(richTextBox->GetRTF().contains(QStringLiteral("Quarterly sales"))) << richTextBox->GetRTF().toStdString();
    EXPECT_EQ(undo->GetCount(), 1);
    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    EXPECT_EQ(richTextBox->GetRTF(), before);

    // OK without a change keeps the text and records nothing.
    KXTest::Dialogs().ScriptTemplate(228, [](QDialog&) { return IDOK; });
    DoubleClick(richTextBox);
    EXPECT_EQ(richTextBox->GetRTF(), before);
    // The index tells more than the count here: the undo above left it at -1, before the first
    // record, and a newly recorded change would move it to 0.
    EXPECT_EQ(undo->GetCurrentIndex(), -1);
}

} // namespace
