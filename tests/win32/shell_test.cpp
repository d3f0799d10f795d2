// Which way an address is opened: from an elevated process only through the
// desktop's shell, or, when that fails, web and mail addresses alone.

#include "fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Addresses = std::vector<std::wstring>;

const Addresses kAddresses = {
    L"https://www.example.com/marovex/help?x=1&y=%d",
    L"HTTP://www.example.com",
    L"mailto:help@example.com",
    L"C:\\Program Files\\Marovex\\kinvar.exe",
    L"\\\\server\\share\\setup.exe",
    L"file:///C:/Windows/system32/cmd.exe",
    L"cmd.exe",
    L"  https://www.example.com",
    L"3.5.1.1",
};

void OpenAll(test::RecordingShell& shell) {
  for (const std::wstring& address : kAddresses) shell.Open(address);
}

TEST(ShellOpen, NotElevatedEveryAddressIsOpenedHereUnchanged) {
  test::RecordingShell shell;
  shell.elevated = false;
  OpenAll(shell);
  EXPECT_EQ(shell.openedHere, kAddresses);
  EXPECT_TRUE(shell.offeredToDesktop.empty());
}

TEST(ShellOpen, ElevatedEveryAddressGoesUnchangedToTheDesktopsShellAndNothingIsOpenedHere) {
  test::RecordingShell shell;
  shell.elevated = true;
  OpenAll(shell);
  EXPECT_EQ(shell.openedThroughDesktop, kAddresses);
  EXPECT_TRUE(shell.openedHere.empty());
}

TEST(ShellOpen, ElevatedWithoutTheDesktopsShellOnlyWebAndMailAddressesAreOpenedHere) {
  test::RecordingShell shell;
  shell.elevated = true;
  shell.desktopTakesAddresses = false;
  OpenAll(shell);
  EXPECT_EQ(shell.offeredToDesktop, kAddresses);
  EXPECT_EQ(shell.openedHere, (Addresses{L"https://www.example.com/marovex/help?x=1&y=%d",
                                         L"HTTP://www.example.com", L"mailto:help@example.com"}));
  EXPECT_EQ(shell.opened, shell.openedHere);
}

}  // namespace
