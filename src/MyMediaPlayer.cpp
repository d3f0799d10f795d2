#include "MyMediaPlayer.h"

#include "ui/application.h"

TfrmMediaPlayer* frmMediaPlayer = nullptr;

TfrmMediaPlayer::TfrmMediaPlayer(ui::Application& app) : ui::Form(app) {
  // No border or caption; placed by the system when shown.
  const ui::WindowClass windowClass{
      .name = L"TfrmMediaPlayer",
      .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
  };
  CreateHandle(
      windowClass,
      {.style = WS_POPUP | WS_CLIPCHILDREN, .width = kClientWidth, .height = kClientHeight});
  FormCreate();
}

void TfrmMediaPlayer::FormCreate() {}
