#pragma once

// The media-player window: created hidden at start-up; the launcher never shows it.

#include "ui/form.h"

class TfrmMediaPlayer final : public ui::Form {
 public:
  static constexpr int kClientWidth = 201;
  static constexpr int kClientHeight = 284;

  explicit TfrmMediaPlayer(ui::Application& app);

 private:
  void FormCreate();
};

extern TfrmMediaPlayer* frmMediaPlayer;
