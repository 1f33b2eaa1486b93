/*
 * Checks what the message box helpers hand to the installed service (text, caption, flags and
 * parent window) and the answer they pass back. The fixture installs a scriptable service before
 * each test and puts the previous one back afterwards. A test calls a helper and then reads the
 * recorded box through Last(). The resource module is not covered by the fixture, so the test that
 * replaces it has to reset it.
 */
#include "toolkit/message_box.h"
#include "toolkit/resource_strings.h"

#include "platform/win/message_box.h"
#include "platform/win/string_module.h"

#include <QApplication>

#include <QWidget>

#include <gtest/gtest.h>

using namespace KXReuse;
using namespace KXPlatform;

namespace {

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<CScriptableMessageBoxService>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty. The fixture does not own the service through it.
        m_boxes = service.get();
        m_previous = SetMessageBoxService(std::move(service));
    }
    void TearDown() override { SetMessageBoxService(std::move(m_previous)); }
    CScriptableMessageBoxService* m_boxes = nullptr;
    std::unique_ptr<IMessageBoxService> m_previous;
};

TEST_F(MessageBoxes, UseTheMessageCaptionAndTheAskedFlags)
{
    struct Case {
        int (*show)();
        UINT flags;
        int answer;
    };
    // 33 is MB_OKCANCEL (1) with MB_ICONQUESTION (32), and 35 is MB_YESNOCANCEL (3) with the same
    // icon. The three answers differ, so a helper that returned a constant would fail.
    const Case cases[] = {
        {[] { return AskOkCancelRes(26053); }, 33, IDCANCEL},
        {[] { return AskYesNoCancelRes(26053); }, 35, IDNO},
        {[] { return ShowMessageBoxRes(26053, MB_ICONINFORMATION); }, 64, IDOK},
    };
    for (const auto& c : cases) {
        m_boxes->QueueAnswer(c.answer);
        EXPECT_EQ(c.show(), c.answer);
        ASSERT_NE(m_boxes->Last(), nullptr);
        EXPECT_EQ(m_boxes->Last()->caption, u"消息");
        EXPECT_EQ(m_boxes->Last()->flags, c.flags);
        EXPECT_EQ(m_boxes->Last()->text, GetResString(26053));
    }
}

TEST_F(MessageBoxes, ParentIsTheActiveWindow)
{
    QWidget window;
    window.show();
    window.activateWindow();
    // Set directly, since activateWindow() is only a request to the window system.
    QApplication::setActiveWindow(&window);
    ShowMessageBox(QStringLiteral("x"), MB_OK);
    ASSERT_NE(m_boxes->Last(), nullptr);
    EXPECT_EQ(m_boxes->Last()->parent.data(), &window);
}

TEST_F(MessageBoxes, ErrorMessageFormatsOnlyWhatItsArgumentsCover)
{
    ShowErrorMessageRes(24012, QStringLiteral("单价"));
    EXPECT_EQ(m_boxes->Last()->text, u"不存在 '单价' 列");
    EXPECT_EQ(m_boxes->Last()->flags, 16u);
    // A string argument for a number placeholder: shown as it stands.
    KXPlatform::CStringModule other;
    ASSERT_TRUE(other.AddTable("24012\t%d and %s and %s\n"));
    bool changed = false;
    SetResourceModule(&other, &changed);
    ShowErrorMessageRes(24012, QStringLiteral("a"), QStringLiteral("b"));
    // The module is a local object, so it is detached before it goes out of scope.
    SetResourceModule(nullptr, &changed);
    EXPECT_EQ(m_boxes->Last()->text, u"%d and %s and %s");
    // No placeholders: the arguments are ignored.
    ShowErrorMessageRes(26053, QStringLiteral("ignored"));
    EXPECT_EQ(m_boxes->Last()->text, GetResString(26053));
}

} // namespace
