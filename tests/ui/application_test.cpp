#include "fakes.h"
#include "test_form.h"
#include "ui/application.h"
#include "windows_probe.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

HINSTANCE ThisModule() {
  return ::GetModuleHandleW(nullptr);
}

TEST(DefaultTitleFromFileName, KeepsTheNameUpToTheFirstFullStopWithLaterLettersLowered) {
  const struct {
    const wchar_t* fileName;
    const wchar_t* title;
  } cases[] = {
      {L"Marovex.exe", L"Marovex"},
      {L"MAROVEX.EXE", L"Marovex"},
      {L"marovex.exe", L"marovex"},
      {L"Disc.Suite.exe", L"Disc"},
      {L"NoExtension", L"Noextension"},
      {L"\u00c9CRAN\u00c4.exe", L"\u00c9cran\u00e4"},
      {L".hidden", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::DefaultTitleFromFileName(c.fileName), c.title) << c.fileName;
}

TEST(Application, TitleStartsAsTheExeFileName) {
  test::RecordingMessageBoxes boxes;
  ui::Application app(ThisModule(), SW_SHOWNORMAL, {.boxes = &boxes});
  EXPECT_EQ(app.Title(), L"Marovexuitests");  // this exe is MarovexUiTests.exe
  app.SetTitle(L"Disc Suite 3.5");
  EXPECT_EQ(app.Title(), L"Disc Suite 3.5");
}

TEST(Application, InitialisesOleForTheGuiThreadWhenFirstNeededAndEndsItAtTheEnd) {
  {
    test::RecordingMessageBoxes boxes;
    ui::Application app(ThisModule(), SW_SHOWNORMAL, {.boxes = &boxes});
    EXPECT_FALSE(app.OleReady());
    ASSERT_TRUE(app.EnsureOle());
    EXPECT_TRUE(app.OleReady());
    EXPECT_TRUE(app.EnsureOle());
    // OLE is initialised on this thread once: a further initialisation says so.
    const HRESULT again = ::OleInitialize(nullptr);
    EXPECT_EQ(again, S_FALSE);
    if (SUCCEEDED(again)) ::OleUninitialize();
  }
  // Gone with the application: this thread starts afresh.
  const HRESULT after = ::OleInitialize(nullptr);
  EXPECT_EQ(after, S_OK);
  if (SUCCEEDED(after)) ::OleUninitialize();
}

class ErrorReport : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  ui::Application app{ThisModule(), SW_SHOWNORMAL, {.boxes = &boxes}};
  test::TestForm* form = nullptr;

  void SetUp() override { app.CreateForm(form); }
};

TEST_F(ErrorReport, ShowsTheMessageWithAFullStopUnderTheTitleWithOkAndTheStopIcon) {
  app.SetTitle(L"Disc Suite 3.5");
  app.ShowException(L"Boom");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, L"Boom.");
  EXPECT_EQ(boxes.shown[0].caption, L"Disc Suite 3.5");
  EXPECT_EQ(boxes.shown[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
}

TEST_F(ErrorReport, AnExceptionInAHandlerIsReportedAndTheWindowGoesOn) {
  const struct {
    UINT message;
    const wchar_t* shown;
  } cases[] = {
      {test::TestForm::kThrowStd, L"Boom."},
      {test::TestForm::kThrowOwn, L"Cannot open file \"C:\\skin\\MAIN.bmp\". Access is denied."},
      {test::TestForm::kThrowOther, L"An unexpected error occurred."},
  };
  for (const auto& c : cases) {
    boxes.shown.clear();
    EXPECT_EQ(::SendMessageW(form->Handle(), c.message, 0, 0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.shown);
    EXPECT_EQ(boxes.shown[0].caption, L"Marovexuitests");
    EXPECT_EQ(::SendMessageW(form->Handle(), test::TestForm::kAnswer, 0, 0), 42);
  }
}

TEST_F(ErrorReport, TheMessageLoopGoesOnAfterAHandlerFailed) {
  ::PostMessageW(form->Handle(), test::TestForm::kThrowStd, 0, 0);
  ::PostMessageW(form->Handle(), test::TestForm::kThrowStd, 0, 0);
  ::PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(form->Handle(), nullptr);
}

TEST(ErrorReportOnScreen, IsARealMessageBoxWithCaptionTextErrorIconAndOk) {
  ui::Application app(ThisModule(), SW_SHOWNORMAL);
  app.SetTitle(L"Marovex Disc Suite");
  std::optional<test::MessageBoxView> seen;
  std::thread user([&] {
    seen = test::WaitForMessageBox(0);
    if (seen) test::PressOk(seen->handle);
  });
  app.ShowException(L"Something failed");  // returns once OK is pressed
  user.join();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->caption, L"Marovex Disc Suite");
  EXPECT_EQ(seen->text, L"Something failed.");
  EXPECT_TRUE(seen->hasErrorIcon);
  EXPECT_EQ(seen->buttons, std::vector<std::wstring>{L"OK"});
}

}  // namespace
