#include "fakes.h"
#include "test_form.h"
#include "ui/application.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class FormShow : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  ui::Application app{::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes}};
  test::TestForm* form = nullptr;

  void SetUp() override { app.CreateForm(form); }
  HWND Window() const { return form->Handle(); }
  void Show(int command) {
    ::ShowWindow(Window(), command);
    app.ProcessMessages();
  }
};

TEST_F(FormShow, RunsOnceBeforeTheWindowIsOnTheScreen) {
  EXPECT_EQ(form->showCount, 0);  // creating a form does not show it
  Show(SW_SHOWNORMAL);
  EXPECT_EQ(form->showCount, 1);
  EXPECT_FALSE(form->visibleDuringShow);
  EXPECT_TRUE(::IsWindowVisible(Window()));
}

TEST_F(FormShow, DoesNotRunAgainAfterMinimiseRestoreHideOrShow) {
  Show(SW_SHOWNORMAL);
  app.Minimize();
  EXPECT_TRUE(::IsIconic(Window()));
  app.Restore();
  EXPECT_FALSE(::IsIconic(Window()));
  Show(SW_HIDE);
  Show(SW_SHOW);
  EXPECT_EQ(form->showCount, 1);
}

TEST_F(FormShow, AFormStartedMinimisedRunsItWhenFirstRestored) {
  const struct {
    const char* how;
    void (*restore)(HWND);
  } restores[] = {
      {"ShowWindow(SW_RESTORE)", [](HWND w) { ::ShowWindow(w, SW_RESTORE); }},
      {"system menu Restore", [](HWND w) { ::SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0); }},
      {"OpenIcon", [](HWND w) { ::OpenIcon(w); }},
  };
  for (const auto& r : restores) {
    test::TestForm* started = nullptr;
    app.CreateForm(started);
    ::ShowWindow(started->Handle(), SW_SHOWMINNOACTIVE);
    app.ProcessMessages();
    EXPECT_TRUE(::IsIconic(started->Handle())) << r.how;
    EXPECT_EQ(started->showCount, 0) << r.how;

    r.restore(started->Handle());
    app.ProcessMessages();
    EXPECT_FALSE(::IsIconic(started->Handle())) << r.how;
    EXPECT_EQ(started->showCount, 1) << r.how;
    EXPECT_FALSE(started->visibleDuringShow && ::IsIconic(started->Handle())) << r.how;

    ::ShowWindow(started->Handle(), SW_MINIMIZE);
    ::ShowWindow(started->Handle(), SW_RESTORE);
    EXPECT_EQ(started->showCount, 1) << r.how;
  }
}

TEST_F(FormShow, AFormStartedMaximisedRunsItAndIsMaximised) {
  Show(SW_SHOWMAXIMIZED);
  EXPECT_EQ(form->showCount, 1);
  EXPECT_TRUE(::IsZoomed(Window()));
}

TEST_F(FormShow, AFailingHandlerIsReportedAndTheFormIsShownAnyway) {
  bool laterStepRan = false;
  form->onShow = [&] {
    throw std::runtime_error("Show failed");
    laterStepRan = true;
  };
  Show(SW_SHOWNORMAL);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, L"Show failed.");
  EXPECT_FALSE(laterStepRan);
  EXPECT_TRUE(::IsWindowVisible(Window()));
}

TEST_F(FormShow, AFailingHandlerStillLetsAMinimisedFormBeRestored) {
  form->onShow = [] { throw std::runtime_error("Show failed"); };
  Show(SW_SHOWMINNOACTIVE);
  Show(SW_RESTORE);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(::IsIconic(Window()));
  EXPECT_TRUE(::IsWindowVisible(Window()));
}

class Run : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
};

TEST_F(Run, ShowsTheMainFormAndEndsWhenItIsClosed) {
  ui::Application app(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes});
  test::TestForm* main = nullptr;
  test::TestForm* second = nullptr;
  app.CreateForm(main);
  app.CreateForm(second);
  EXPECT_EQ(app.MainForm(), main);
  // Closing the second form does not end the loop: the main form's close comes later.
  ::PostMessageW(second->Handle(), WM_CLOSE, 0, 0);
  ::PostMessageW(main->Handle(), test::TestForm::kProbe, 0, 0);
  ::PostMessageW(main->Handle(), WM_CLOSE, 0, 0);

  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(main->probed.visible);
  EXPECT_EQ(main->showCount, 1);
  EXPECT_EQ(second->showCount, 0);  // never shown
  EXPECT_EQ(main->Handle(), nullptr);
  EXPECT_EQ(second->Handle(), nullptr);
}

TEST_F(Run, UsesTheShowCommandTheProgramWasStartedWith) {
  const struct {
    int command;
    bool minimised;
    bool maximised;
    int showCount;
  } cases[] = {
      {SW_SHOWNORMAL, false, false, 1},
      {SW_SHOWMINNOACTIVE, true, false, 0},
      {SW_SHOWMAXIMIZED, false, true, 1},
      {SW_HIDE, false, false, 1},  // a launcher started hidden could not be used
  };
  for (const auto& c : cases) {
    ui::Application app(::GetModuleHandleW(nullptr), c.command, {.boxes = &boxes});
    test::TestForm* main = nullptr;
    app.CreateForm(main);
    // Looked at from inside the loop, then closed.
    ::PostMessageW(main->Handle(), test::TestForm::kProbe, 0, 0);
    ::PostMessageW(main->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(app.Run(), 0) << c.command;
    EXPECT_TRUE(main->probed.visible) << c.command;
    EXPECT_EQ(main->probed.minimised, c.minimised) << c.command;
    EXPECT_EQ(main->probed.maximised, c.maximised) << c.command;
    EXPECT_EQ(main->showCount, c.showCount) << c.command;
  }
}

TEST(ProcessMessages, DispatchesWhatIsWaitingAndLeavesAQuitRequestForTheLoop) {
  test::RecordingMessageBoxes boxes;
  ui::Application app(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes});
  test::TestForm* form = nullptr;
  app.CreateForm(form);
  ::PostMessageW(form->Handle(), test::TestForm::kThrowStd, 0, 0);
  app.ProcessMessages();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(app.Terminated());

  ::PostQuitMessage(3);
  app.ProcessMessages();
  EXPECT_TRUE(app.Terminated());
  MSG message{};
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
