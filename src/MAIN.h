#pragma once

// The launcher window.

#include "ui/form.h"
#include "ui/handles.h"

class TForm1 final : public ui::Form {
 public:
  static constexpr int kClientWidth = 681;
  static constexpr int kClientHeight = 520;

  explicit TForm1(ui::Application& app);

  HFONT WindowFont() const { return font_.Get(); }

 protected:
  void FormShow() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  ui::OwnedFont font_;
};

extern TForm1* Form1;
