// The program entry: the application object, then the windows in their order.

#include "MAIN.h"
#include "MyMediaPlayer.h"
#include "ui/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR /*commandLine: not read*/, int show) {
  ui::Application app(instance, show);
  try {
    app.CreateForm(Form1);
    app.CreateForm(frmMediaPlayer);
  } catch (...) {
    app.HandleException();
    if (!Form1) return 1;  // nothing to show
  }
  return app.Run();
}
