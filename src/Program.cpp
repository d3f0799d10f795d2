#include "Program.h"

#include "MAIN.h"
#include "MyMediaPlayer.h"
#include "ui/bench_marks.h"

void CreateWindowSet(ui::Application& app) {
  app.CreateForm(Form1);
  ui::BenchMark("launcher's controls");
  // The hidden web-service window of earlier versions is not created: nothing
  // in the launcher uses it, and its browser controls cost start-up time.
  app.CreateForm(frmMediaPlayer);
}

int RunProgram(HINSTANCE instance, int showCommand) {
  ui::Application app(instance, showCommand);
  ui::BenchMark("application");
  try {
    CreateWindowSet(app);
  } catch (...) {
    app.HandleException();
    if (!Form1) return 1;  // nothing to show
  }
  ui::BenchMark("windows created");
  return app.Run();
}
