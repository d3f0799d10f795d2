#include "bitmaps.h"
#include "fakes.h"
#include "test_form.h"
#include "ui/controls/image_panel.h"
#include "ui/controls/link_label.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool Shows(const test::Capture& image, COLORREF colour) {
  return std::find(image.pixels.begin(), image.pixels.end(), colour) != image.pixels.end();
}

class LinkLabelTest : public testing::Test {
 protected:
  test::RecordingMessageBoxes boxes;
  test::RecordingShell shell;
  ui::Application app{
      ::GetModuleHandleW(nullptr), SW_SHOWNORMAL, {.boxes = &boxes, .shell = &shell}};
  test::TestForm* form = nullptr;
  ui::ImagePanel panel{app};
  ui::OwnedFont font;
  ui::LinkLabel link{app, shell};
  ui::LinkLabel next{app, shell};

  void SetUp() override {
    app.CreateForm(form);
    panel.Create(form->Handle(), {0, 0, 400, 100}, RGB(255, 255, 255));
    LOGFONTW description{};
    description.lfHeight = -11;
    description.lfUnderline = TRUE;
    wcscpy_s(description.lfFaceName, L"Tahoma");
    font.Reset(::CreateFontIndirectW(&description));
    link.Create(panel, {60, 50, 48, 13}, font.Get());
    next.Create(panel, {118, 50, 48, 13}, font.Get());
    link.SetCaption(L"Help");
    ::ShowWindow(form->Handle(), SW_SHOW);
  }

  void ClickLink() {
    ::SendMessageW(link.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ::SendMessageW(link.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageW(link.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }
};

TEST_F(LinkLabelTest, IsBlueAndTurnsRedWhileThePointerIsOverIt) {
  test::Capture shown = test::RenderClient(link.Handle());
  EXPECT_TRUE(Shows(shown, RGB(0, 0, 255)));
  EXPECT_FALSE(Shows(shown, RGB(255, 0, 0)));

  ::SendMessageW(link.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  shown = test::RenderClient(link.Handle());
  EXPECT_TRUE(Shows(shown, RGB(255, 0, 0)));
  EXPECT_FALSE(Shows(shown, RGB(0, 0, 255)));

  ::SendMessageW(link.Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(Shows(test::RenderClient(link.Handle()), RGB(0, 0, 255)));
}

TEST_F(LinkLabelTest, ShowsTheHandPointer) {
  EXPECT_EQ(reinterpret_cast<HCURSOR>(::GetClassLongPtrW(link.Handle(), GCLP_HCURSOR)),
            ::LoadCursorW(nullptr, IDC_HAND));
}

TEST_F(LinkLabelTest, SizesItselfToItsCaptionWithoutMovingOrTouchingItsNeighbour) {
  const std::wstring caption = L"Twenty characters!!!";
  link.SetCaption(caption);
  const ui::WindowDc dc(link.Handle());
  const ui::SelectedObject selected(dc.Get(), font.Get());
  SIZE extent{};
  ::GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc.Get(), &metrics);

  const ui::Bounds bounds = link.GetBounds();
  EXPECT_EQ(bounds.left, 60);
  EXPECT_EQ(bounds.top, 50);
  EXPECT_EQ(bounds.width, extent.cx);
  EXPECT_GT(bounds.width, 48);
  EXPECT_EQ(bounds.height, metrics.tmHeight);
  const ui::Bounds neighbour = next.GetBounds();
  EXPECT_EQ(neighbour.left, 118);
  EXPECT_EQ(neighbour.width, 48);
  EXPECT_EQ(link.Caption(), caption);
}

TEST_F(LinkLabelTest, AClickOpensTheStoredAddressUnchanged) {
  link.SetAddress(L"  https://www.example.com/help?x=1 \t");
  ClickLink();
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0], L"  https://www.example.com/help?x=1 \t");
}

TEST_F(LinkLabelTest, ABlankAddressOpensNothing) {
  for (const wchar_t* blank : {L"", L"   ", L" \t\r\n\x01 "}) {
    link.SetAddress(blank);
    ClickLink();
  }
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(LinkLabelTest, ReleasingOffTheLabelOpensNothing) {
  link.SetAddress(L"https://www.example.com/");
  ::SendMessageW(link.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  ::SendMessageW(link.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  ::SendMessageW(link.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 2));
  ::SendMessageW(link.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(300, 2));
  EXPECT_TRUE(shell.opened.empty());
}

}  // namespace
