// The picture, rich text and image list dialogs through the dialog service,
// their files chosen through the scripted open dialog: loads, clears, failed
// loads, the list's order, and the image list's one-step undo.
#include "dialogs/image_list_load_dlg.h"
#include "dialogs/picture_load_dlg.h"
#include "dialogs/rich_text_load_dlg.h"
#include "editing/undo_manager.h"
#include "model/image_list.h"
#include "model/report.h"
#include "platform/win/common_dialogs.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/test_environment.h"
#include "toolkit/pictures.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/designer_enums.h"
#include "kx/engine/engine.h"

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace KXDesign;
using namespace KXPlatform;
using namespace KXTest;

namespace {

// The ids belong to three dialogs: 1003 and 1004 to the picture dialog, 1010 to 1012 to the rich
// text dialog, 204 to 213 to the image list dialog. The tests find the controls by these numbers
// alone, so an id changed in a dialog has to be changed here too.
constexpr int kPicLoad = 1003;
constexpr int kPicClear = 1004;
constexpr int kRtfEdit = 1010;
constexpr int kRtfLoad = 1011;
constexpr int kRtfClear = 1012;
constexpr int kList = 204;
constexpr int kUp = 205;
constexpr int kDown = 206;
constexpr int kAdd = 207;
constexpr int kRemove = 208;
constexpr int kSize = 213;

// googletest builds a new fixture object for each test, so the directory, the designer and its
// undo history start fresh every time.
class PictureDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScriptableServices();
        // A failed assertion ends SetUp and keeps the test body from running, so no test sees a
        // null report because of it.
        ASSERT_TRUE(dir.isValid());
        designer = std::make_unique<CKXDesigner>();
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        designer->LoadDesign(blank.Get());
        report = designer->GetReport();
    }

    // A bitmap file of the size in pixels; its picture read back.
    QString WriteBitmap(const char* name, int width, int height)
    {
        // The width is what later tells one picture from another. Bitmaps that must be told apart
        // need different widths, as the colour is the same for all.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    QString WriteFile(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope on return, so the bytes are in the file
        // before a dialog opens the path.
        file.write(bytes);
        return path;
    }
    static ComPtr<IPicture> Load(const QString& path)
    {
        ComPtr<IPicture> picture;
        EXPECT_TRUE(KXReuse::LoadPictureFromFile(picture.GetAddressOf(), path));
        return picture;
    }
    static OLE_XSIZE_HIMETRIC Width(IPicture* picture)
    {
        // Zero is the result if get_Width writes nothing. The picture itself must not be null.
        OLE_XSIZE_HIMETRIC w = 0;
        picture->get_Width(&w);
        return w;
    }

    QTemporaryDir dir;
    ComPtr<KXEngine::IEngineReport> blank;
    // Members are destroyed in reverse order, so the designer goes before the blank report and the
    // directory.
    std::unique_ptr<CKXDesigner> designer;
    // Borrowed from the designer; the fixture does not delete it.
    CDSReport* report = nullptr;
};

TEST_F(PictureDialogs, PictureDialogLoadsClearsAndKeepsThePictureOnAFailedLoad)
{
    const QString small = WriteBitmap("small.bmp", 10, 10);
    const QString wide = WriteBitmap("wide.bmp", 40, 10);
    const QString broken = WriteFile("broken.bmp", "not a picture");
    const ComPtr<IPicture> old = Load(small);
    // The flag changed is the return value expected of EditPicture. With cleared and widened both
    // false, the picture must still be the very object it was before, not just an equal one.
    const struct {
        const char* what;
        QString file;     // empty: Clear, "-": the open dialog cancelled
        int end;
        bool changed;
        bool cleared;
        bool widened;
    } cases[] = {
        {"load", wide, IDOK, true, false, true},
        {"load cancelled", QString(), IDCANCEL, false, false, false},
        {"open dialog cancelled", QStringLiteral("-"), IDOK, false, false, false},
        {"failed load", broken, IDOK, false, false, false},
        {"clear", QString(), IDOK, true, true, false},
    };
    for (const auto& c : cases) {
        // Each row starts from the same old picture, so a load or a clear in one row has no effect
        // on the next.
        ComPtr<IPicture> picture = old;
        // The "-" has to be tested first: it is not an empty string either, and the next branch
        // would queue it as a file name.
        if (c.file == QLatin1String("-"))
            CommonDialogs().QueueFileCancel();
        else if (!c.file.isEmpty())
            CommonDialogs().QueueFile(c.file);
        Dialogs().ScriptTemplate(kPictureLoadDlgId, [&](QDialog& dialog) {
            CTemplateDialog& d = AsTemplate(dialog);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("载入图像"));
            // Clear needs both an empty file and an OK end. The "load cancelled" row has an empty
            // file too, but it ends with IDCANCEL and so clicks Load.
            d.ClickDlgButton(c.file.isEmpty() && c.end == IDOK ? kPicClear : kPicLoad);
            return c.end;
        }, c.end);
        EXPECT_EQ(EditPicture(nullptr, &picture), c.changed) << c.what;
        // A loaded picture is a new object, so it is compared by width with a second load of the
        // same file. The old picture is 10 pixels wide and the new one 40, so a picture that was
        // merely kept would fail here.
        if (c.cleared)
            EXPECT_EQ(picture.Get(), nullptr) << c.what;
        else if (c.widened)
            EXPECT_EQ(Width(picture.Get()), Width(Load(wide).Get())) << c.what;
        else
            EXPECT_EQ(picture.Get(), old.Get()) << c.what;
    }
    // Clear without a picture changes nothing.
    ComPtr<IPicture> none;
    Dialogs().ScriptTemplate(kPictureLoadDlgId, [&](QDialog& dialog) {
        AsTemplate(dialog).ClickDlgButton(kPicClear);
        return IDOK;
    });
    EXPECT_FALSE(EditPicture(nullptr, &none));
}

TEST_F(PictureDialogs, RichTextDialogLoadsClearsAndKeepsTheTextOnAFailedLoad)
{
    const QString rtf = WriteFile("text.rtf", "{\\rtf1\\ansi Loaded text\\par}");
    const QString start = QStringLiteral("{\\rtf1\\ansi Old text\\par}");
    // In "load cancelled" the control already shows the loaded text, yet the caller's string must
    // stay as it was. The file of "failed load" is never written, so that load fails on the path,
    // not on the content.
    const struct {
        const char* what;
        QString file;  // empty: no load
        int button;    // the button clicked before the end, 0 none
        int end;
        bool changed;
        const char* shown;  // the control's plain text after the click
    } cases[] = {
        {"untouched", QString(), 0, IDOK, false, "Old text"},
        {"load", rtf, kRtfLoad, IDOK, true, "Loaded text"},
        {"load cancelled", rtf, kRtfLoad, IDCANCEL, false, "Loaded text"},
        {"failed load", dir.filePath(QStringLiteral("missing.rtf")), kRtfLoad, IDOK, false, "Old text"},
        {"clear", QString(), kRtfClear, IDOK, true, ""},
    };
    for (const auto& c : cases) {
        QString text = start;
        if (!c.file.isEmpty())
            CommonDialogs().QueueFile(c.file);
        Dialogs().ScriptTemplate(kRichTextLoadDlgId, [&](QDialog& dialog) {
            CTemplateDialog& d = AsTemplate(dialog);
            auto* edit = d.Item<QTextEdit>(kRtfEdit);
            // The plain text is trimmed because the closing \par can leave an empty last line in
            // the control.
            EXPECT_EQ(edit->toPlainText().trimmed(), QStringLiteral("Old text")) << c.what;
            if (c.button)
                d.ClickDlgButton(c.button);
            EXPECT_EQ(edit->toPlainText().trimmed(), QString::fromUtf8(c.shown)) << c.what;
            return c.end;
        }, c.end);
        EXPECT_EQ(EditRichText(nullptr, &text), c.changed) << c.what;
        // Without a change the string must be identical to the start, markup included. After a
        // change only the visible words are looked for, as the control may write different RTF
        // around them.
        if (!c.changed)
            EXPECT_EQ(text, start) << c.what;
        else if (*c.shown)
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.shown))) << c.what << ": " << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Old text"))) << c.what;
    }
}

TEST_F(PictureDialogs, ImageListAddsRemovesAndReordersWithOneUndoStep)
{
    auto* list = static_cast<CDSImageList*>(report->ImageList());
    const ComPtr<IPicture> first = Load(WriteBitmap("a.bmp", 10, 10));
    // Appended to the model directly, not through the dialog, so the undo history is still empty
    // when the first dialog opens.
    list->Append(first.Get());
    const QString second = WriteBitmap("b.bmp", 20, 10);
    const QString third = WriteBitmap("c.bmp", 30, 10);
    const QString broken = WriteFile("broken.bmp", "not a picture");
    // The labels are plain positions, "1,2,3", whatever the order of the pictures. They prove the
    // count only; a move has to be checked by the selection and the size text.
    auto texts = [](CTemplateDialog& d) {
        QStringList out;
        auto* items = d.Item<QListWidget>(kList);
        for (int i = 0; i < items->count(); ++i)
            out << items->item(i)->text();
        return out.join(QLatin1Char(','));
    };
    auto sel = [](CTemplateDialog& d) { return ListBox_GetCurSel(d.GetDlgItem(kList)); };

    // Only moving the selection: OK leaves the list and the history alone.
    Dialogs().ScriptTemplate(kImageListLoadDlgId, [&](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("图像集合"));
        EXPECT_EQ(texts(d), QStringLiteral("1"));
        EXPECT_EQ(sel(d), 0);
        // The width is shown in screen pixels: 10 at 96 dpi, 15 at 144 dpi (10 * 144 / 96).
        EXPECT_EQ(d.GetDlgItemText(kSize), QStringLiteral("%1 * 10").arg(10 * d.logicalDpiX() / 96));
        d.ClickDlgButton(kUp);
        d.ClickDlgButton(kDown);
        return IDOK;
    });
    EXPECT_FALSE(EditImageList(report));
    auto* undo = designer->GetController()->GetUndoManager();
    EXPECT_EQ(undo->GetCount(), 0);

    // The three answers are used up in this order, one for each click on Add below, the broken
    // file in the middle.
    CommonDialogs().QueueFile(second);
    CommonDialogs().QueueFile(broken);
    CommonDialogs().QueueFile(third);
    Dialogs().ScriptTemplate(kImageListLoadDlgId, [&](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        d.ClickDlgButton(kAdd);
        EXPECT_EQ(texts(d), QStringLiteral("1,2"));
        EXPECT_EQ(sel(d), 1);
        d.ClickDlgButton(kAdd);  // the broken file adds nothing
        EXPECT_EQ(texts(d), QStringLiteral("1,2"));
        d.ClickDlgButton(kAdd);
        EXPECT_EQ(texts(d), QStringLiteral("1,2,3"));
        EXPECT_EQ(sel(d), 2);
        // The third goes first: up twice; up on the first changes nothing.
        d.ClickDlgButton(kUp);
        // From a, b, c with c selected, the first Up gives a, c, b and the second c, a, b. The
        // selection moves along with the picture and ends on 0.
        d.ClickDlgButton(kUp);
        d.ClickDlgButton(kUp);
        EXPECT_EQ(sel(d), 0);
        // The first word of the size text is the width, so 30 shows that c really is on top.
        EXPECT_EQ(d.GetDlgItemText(kSize).section(QLatin1Char(' '), 0, 0).toInt(),
                  30 * d.logicalDpiX() / 96);
        // Remove the middle one (the first picture): the selection stays on
        // index 1, now the second picture.
        ClickListItem(d, kList, 1);
        d.ClickDlgButton(kRemove);
        EXPECT_EQ(texts(d), QStringLiteral("1,2"));
        EXPECT_EQ(sel(d), 1);
        EXPECT_EQ(d.GetDlgItemText(kSize).section(QLatin1Char(' '), 0, 0).toInt(),
                  20 * d.logicalDpiX() / 96);
        d.ClickDlgButton(kDown);  // on the last: nothing
        EXPECT_EQ(sel(d), 1);
        return IDOK;
    });
    // Two adds, two moves and a removal reach the report together on OK, which is why the undo
    // count below is 1 and not 5.
    EXPECT_TRUE(EditImageList(report));
    ASSERT_EQ(list->Count(), 2);
    // After the removal of a, the order c, b is left, 30 and 20 pixels wide.
    EXPECT_EQ(Width(list->PictureAt(0)), Width(Load(third).Get()));
    EXPECT_EQ(Width(list->PictureAt(1)), Width(Load(second).Get()));
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_TRUE(designer->IsDesignDirty());
    EXPECT_TRUE(designer->IsPreviewStale());

    ASSERT_EQ(designer->DoAction(kxdaEditUndo), S_OK);
    // One undo takes back the whole session: list, read through the same pointer as before, holds
    // just the 10 pixel picture again.
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(Width(list->PictureAt(0)), Width(first.Get()));

    // Removing the only picture: an empty list, no selection, no size.
    Dialogs().ScriptTemplate(kImageListLoadDlgId, [&](QDialog& dialog) {
        CTemplateDialog& d = AsTemplate(dialog);
        d.ClickDlgButton(kRemove);
        EXPECT_EQ(texts(d), QString());
        EXPECT_EQ(sel(d), -1);
        EXPECT_EQ(d.GetDlgItemText(kSize), QString());
        return IDOK;
    });
    EXPECT_TRUE(EditImageList(report));
    EXPECT_EQ(list->Count(), 0);
}

} // namespace
