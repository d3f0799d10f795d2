#pragma once

// The application object: owns every form from creation to exit, knows the main
// form, holds the application title, runs the message loop and reports errors.

#include "ui/com.h"
#include "ui/form.h"
#include "ui/message_boxes.h"
#include "ui/shell.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace ui {

// What the program asks of the system that tests answer themselves.
struct Services {
  MessageBoxes* boxes = &SystemMessageBoxes();
  Shell* shell = &SystemShell();
};

class Application {
 public:
  // `showCommand` is how the program was asked to show its main window (the
  // value WinMain receives). Initialises OLE for the calling (GUI) thread.
  explicit Application(HINSTANCE instance, int showCommand = SW_SHOWNORMAL, Services services = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates a form and fills in the reference to it. The first form created is
  // the main form: closing it ends the application.
  template <typename FormType>
  FormType& CreateForm(FormType*& reference) {
    auto form = std::make_unique<FormType>(*this);
    reference = form.get();
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
    return *reference;
  }

  // Shows the main form and dispatches messages until the application terminates.
  // Returns the exit code of the quit request.
  int Run();
  // Dispatches every message already waiting, once, and returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }

  void Minimize();
  void Restore();

  // Task-bar title; until set, the exe's file name up to its first full stop.
  const std::wstring& Title() const { return title_; }
  void SetTitle(std::wstring title) { title_ = std::move(title); }

  // The default error report: the message in a box captioned with the title.
  void ShowException(const std::wstring& message);
  // Reports the exception being handled; for catch blocks. Never throws.
  void HandleException() noexcept;

  HINSTANCE Instance() const { return instance_; }
  Form* MainForm() const { return mainForm_; }
  MessageBoxes& Boxes() const { return *services_.boxes; }
  Shell& ShellOpen() const { return *services_.shell; }
  bool OleReady() const { return ole_.Initialised(); }

 private:
  bool Dispatch(MSG& message);

  HINSTANCE instance_;
  int showCommand_;
  Services services_;
  OleSession ole_;
  std::wstring title_;
  Form* mainForm_ = nullptr;
  std::vector<std::unique_ptr<Form>> forms_;
  bool terminated_ = false;
  int exitCode_ = 0;
};

// The full path of a module (nullptr: the exe), however long.
std::wstring ModuleFileName(HMODULE module);
// The exe's folder with its trailing separator.
std::wstring ExeFolder();

// "Marovex.exe" gives "Marovex"; "MAROVEX.EXE" gives "Marovex".
std::wstring DefaultTitleFromFileName(const std::wstring& fileName);

}  // namespace ui
