// marovex-check's command: arguments, folders, output formats and exit status,
// on real folders (the shipped sets among them).

#include "check_command.h"
#include "check_test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Reads the whole file as raw bytes, so CR LF endings reach the checker unchanged. Any stream that
// fails to open is reported as kMissing with a fixed message, whatever the cause.
marovex::FileContents ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {marovex::FileContents::State::kMissing, "", "No such file or directory"};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return {marovex::FileContents::State::kRead, bytes.str(), ""};
}

// Every text one pixel wide: everything fits.
class TinyMeasure : public marovex::TextMeasure {
 public:
  // Counts each call under its DPI, so a test can see how many texts were measured at each display
  // scale.
  marovex::TextExtent SingleLine(const marovex::LayoutFont&, int dpi,
                                 const marovex::ProfileText&) override {
    ++calls[dpi];
    return {1, 13, 13};
  }
  // The wrap width is ignored: a wrapped text gets the same extent as a single line, so it also
  // fits.
  marovex::TextExtent Wrapped(const marovex::LayoutFont&, int dpi, const marovex::ProfileText&,
                              int) override {
    ++calls[dpi];
    return {1, 13, 13};
  }
  // Starts empty. A DPI appears only once something has been measured at it, so comparing the
  // whole map also shows that no other DPI was used.
  std::map<int, int> calls;  // by DPI
};

// Runs the command as the real tool would, with files read from disk. Without a measure, the
// checker reports that text fit was not checked.
check::Result Check(std::vector<std::string> args, marovex::TextMeasure* measure = nullptr) {
  return check::RunCheck(args, {.measure = measure, .readFile = ReadFile});
}

// Builds a path into the source tree named by MAROVEX_SOURCE_DIR, so the shipped language and skin
// folders are checked where they lie.
std::string Source(const char* relative) {
  return (fs::path(MAROVEX_SOURCE_DIR) / relative).string();
}

// What the sample skin is told: its link row, (226, 232, 241), gives the links'
// pointed-at red 3.2 : 1 (pure red reads 4 : 1 at best, on white); black text
// and the blue links read well. One warning a link, with its row.
constexpr const char* kSampleRedLinks[][2] = {{"lb_about", "260-317"},
                                              {"lb_Help", "318-381"},
                                              {"lb_checknew", "382-474"},
                                              {"lb_www", "496-680"}};
// Equals the number of rows in kSampleRedLinks. Each test installs a copy of the sample skin, so
// tests add this count to the warnings they expect.
constexpr int kSampleSkinWarnings = 4;

// Only the columns change from link to link; the rows 496-508 are the same for all four. For
// example, RedLinkMessage("lb_www", "496-680") gives "... 3.2 : 1 (x 496-680, y 496-508 of the
// picture); links need 4.5 : 1, ...".
std::string RedLinkMessage(const char* link, const char* columns) {
  return std::string("the background under ") + link +
         " gives the link's red (while pointed at) 3.2 : 1 (x " + columns +
         ", y 496-508 of the picture); links need 4.5 : 1, and keep their colours on any "
         "background";
}

// The sample skin's findings as lines, its MAIN.bmp named `main`.
std::string SampleSkinLines(const std::string& main) {
  // Builds one compiler-style line per link, in table order. The checker's output is compared to
  // this text exactly, so the order matters.
  std::string lines;
  for (const auto& [link, columns] : kSampleRedLinks)
    lines += main + ": warning: " + RedLinkMessage(link, columns) + " [low-link-contrast]\n";
  return lines;
}

// The sample skin's findings as JSON objects, each on a line of its own after a comma.
std::string SampleSkinJson(const std::string& main) {
  // Puts ",\n  " before every object so the result can follow other objects. Where it comes first
  // in the array, the caller drops the leading comma with substr(1).
  std::string objects;
  for (const auto& [link, columns] : kSampleRedLinks) {
    objects += ",\n  {\"path\": \"" + main +
               "\", \"line\": null, \"severity\": \"warning\", \"code\": \"low-link-contrast\", "
               "\"message\": \"" +
               RedLinkMessage(link, columns) + "\"}";
  }
  return objects;
}

// Chooses singular or plural for each count, so Summary(1, 5) gives "marovex-check: 1 error, 5
// warnings\n".
std::string Summary(int errors, int warnings) {
  return "marovex-check: " + std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
         std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") + "\n";
}

// Gives each test a fresh install in the temporary folder, holding copies of the shipped language
// folder and sample skin. Tests then change that copy with Write or by removing folders.
class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adds the run's random seed and the test's name, so that no two tests share a folder. The
    // remove_all that follows clears anything left by an earlier run that stopped before TearDown.
    root_ =
        fs::temp_directory_path() /
        ("marovex-check-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // Makes the parent folders first, because the copies below go into these destinations.
    fs::create_directories(root_ / "install" / "lang");
    fs::create_directories(root_ / "install" / "ui" / "marovex");
    fs::copy(Source("data/lang"), root_ / "install" / "lang");
    fs::copy(Source("data/ui/marovex"), root_ / "install" / "ui" / "marovex");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes bytes as given, in binary, so CR LF stays as written. The path is relative to root_,
  // and the folders must already exist.
  void Write(const fs::path& relative, const std::string& bytes) {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  std::string Install() const { return (root_ / "install").string(); }

  fs::path root_;
};

// No errors, and no warning beyond the red links' that every skin is told.
TEST_F(CheckCommandTest, ShippedSetsHaveNoErrorsAndOnlyTheRedLinksWarnings) {
  // The expected path is normalised to match the path as the checker prints it.
  const std::string main =
      (fs::path(Source("data/ui/marovex")) / "MAIN.bmp").lexically_normal().string();
  // The language folders themselves give no findings, so both must produce exactly the skin's four
  // link warnings and the summary.
  for (const char* lang : {"data/lang", "data/lang.zh-CN"}) {
    const check::Result result =
        Check({"--lang", Source(lang), "--skin", Source("data/ui/marovex")});
    // Warnings alone still give kExitClean.
    EXPECT_EQ(result.exitCode, check::kExitClean) << lang << "\n" << result.out;
    EXPECT_EQ(result.out, SampleSkinLines(main) + Summary(0, kSampleSkinWarnings)) << lang;
  }
  // Passing only the install folder checks its lang and ui/marovex folders together.
  EXPECT_EQ(Check({Install()}).exitCode, check::kExitClean);
}

TEST_F(CheckCommandTest, ErrorsAreLinesLikeACompilersThenASummary) {
  Write("install/lang/version.txt", "[main]\r\nlbProductVersoin=3.5\r\n");
  const check::Result result = Check({Install()});
  EXPECT_EQ(result.exitCode, check::kExitErrors);
  const std::string file =
      (fs::path(Install()) / "lang" / "version.txt").lexically_normal().string();
  // The missing-key finding has no line number after the path; the unknown-key finding carries
  // ":2".
  EXPECT_THAT(result.out, HasSubstr(file + ": error: key 'lbProductVersion' in [main] is missing"));
  EXPECT_THAT(result.out, HasSubstr("[missing-key]\n"));
  EXPECT_THAT(result.out, HasSubstr(file + ":2: warning: key 'lbProductVersoin' in [main]"));
  EXPECT_THAT(result.out, HasSubstr("[unknown-key]\n"));
  // The leading "\n" makes sure the summary is a line of its own at the very end.
  EXPECT_TRUE(result.out.ends_with("\n" + Summary(1, 1 + kSampleSkinWarnings))) << result.out;
}

TEST_F(CheckCommandTest, WarningsAloneExitClean) {
  // The empty file adds one warning and no error, so the run still exits clean.
  Write("install/lang/mediaplayer.txt", "");
  const check::Result result = Check({Install()});
  EXPECT_EQ(result.exitCode, check::kExitClean);
  EXPECT_THAT(result.out, HasSubstr(Summary(0, 1 + kSampleSkinWarnings)));
}

TEST_F(CheckCommandTest, ScaledPicturesAreWarningsThatNameTheirSizes) {
  const auto bytes = [](int width, int height) {
    const std::vector<std::uint8_t> bitmap = checktest::Bitmap(width, height);
    return std::string(bitmap.begin(), bitmap.end());
  };
  // The 100 % MAIN.bmp is 681 x 521. At 200 % that is exactly 1362 x 1042, so 1360 x 1042 is
  // warned of. At 125 % it is 851.25 x 651.25, and 851 x 651 draws no warning: the total stays at
  // 1 + 4.
  Write("install/ui/marovex/MAIN.scale-200.bmp", bytes(1360, 1042));
  Write("install/ui/marovex/MAIN.scale-125.bmp", bytes(851, 651));
  const check::Result result = Check({Install()});
  EXPECT_EQ(result.exitCode, check::kExitClean);
  const std::string file =
      (fs::path(Install()) / "ui" / "marovex" / "MAIN.scale-200.bmp").lexically_normal().string();
  EXPECT_THAT(result.out,
              HasSubstr(file + ": warning: picture for 200 % is 1360 x 1042 pixels where the "
                               "100 % picture's 681 x 521 make exactly 1362 x 1042"));
  EXPECT_THAT(result.out, HasSubstr("[scaled-picture-wrong-size]\n"));
  EXPECT_TRUE(result.out.ends_with("\n" + Summary(0, 1 + kSampleSkinWarnings))) << result.out;
}

TEST_F(CheckCommandTest, MissingFoldersInsideTheInstallAreFindings) {
  // Without the ui folder there is no skin to analyse, so none of the link warnings appear and
  // only errors are counted.
  fs::remove_all(root_ / "install" / "ui");
  const check::Result result = Check({Install()});
  EXPECT_EQ(result.exitCode, check::kExitErrors);
  EXPECT_THAT(result.out, HasSubstr("marovex-check: 18 errors, 0 warnings"));
}

TEST_F(CheckCommandTest, CannotRunExitsWithTwo) {
  const std::string missing = (root_ / "nowhere").string();
  // These are, in order: a missing install, a missing --lang folder, a missing --skin folder,
  // --lang with no value, an unknown option, an install together with --lang, and two installs.
  // Each must print nothing on stdout and exit kExitCannotRun.
  const std::vector<std::vector<std::string>> cases = {{missing},
                                                       {"--lang", missing},
                                                       {"--skin", missing},
                                                       {"--lang"},
                                                       {"--frob"},
                                                       {Install(), "--lang", Install()},
                                                       {Install(), Install()}};
  for (const auto& args : cases) {
    const check::Result result = Check(args);
    // The first argument is printed so a failure shows which case it was.
    EXPECT_EQ(result.exitCode, check::kExitCannotRun) << args.front();
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr("marovex-check: "));
  }
}

TEST_F(CheckCommandTest, LangOrSkinAlone) {
  // An unreadable MAIN.bmp and an empty version.txt. The --lang run must not look at the skin, and
  // the --skin run must not look at the language files. The undecodable picture gives no link
  // warnings, so each run counts one error. The --skin run also gives no note about text fit.
  Write("install/ui/marovex/MAIN.bmp", "x");
  Write("install/lang/version.txt", "");
  const check::Result lang = Check({"--lang", (root_ / "install" / "lang").string()});
  EXPECT_THAT(lang.out, HasSubstr("1 error, 0 warnings"));
  EXPECT_THAT(lang.out, Not(HasSubstr("MAIN.bmp")));
  const check::Result skin = Check({"--skin", (root_ / "install" / "ui" / "marovex").string()});
  EXPECT_THAT(skin.out, HasSubstr("MAIN.bmp: error: Bitmap image is not valid"));
  EXPECT_THAT(skin.out, HasSubstr("1 error, 0 warnings"));
  EXPECT_THAT(skin.err, Not(HasSubstr("fit")));
}

TEST_F(CheckCommandTest, PathsAreAsGivenWithoutDotSlash) {
  Write("install/lang/version.txt", "");
  // The working directory is restored before any expectation runs. With no arguments the checker
  // treats the current folder as the install.
  const fs::path previous = fs::current_path();
  fs::current_path(root_ / "install");
  const check::Result here = Check({});
  const check::Result dot = Check({"."});
  const check::Result lang = Check({"--lang", "lang"});
  fs::current_path(previous);
  // The path is built with fs::path so the separator is the platform's own. It must start the
  // output with no "./" in front.
  const std::string file = (fs::path("lang") / "version.txt").string();
  for (const auto* result : {&here, &dot, &lang}) {
    EXPECT_TRUE(result->out.starts_with(file + ": error: key 'lbProductVersion'")) << result->out;
  }
}

TEST_F(CheckCommandTest, JsonListsEveryFinding) {
  Write("install/lang/version.txt", "[main]\r\nlbProductVersoin=\"3.5\r\n");
  const check::Result result = Check({"--json", Install()});
  EXPECT_EQ(result.exitCode, check::kExitErrors);
  const std::string file =
      (fs::path(Install()) / "lang" / "version.txt").lexically_normal().string();
  const std::string main =
      (fs::path(Install()) / "ui" / "marovex" / "MAIN.bmp").lexically_normal().string();
  EXPECT_EQ(result.out,
            "[\n  {\"path\": \"" + file +
                "\", \"line\": null, \"severity\": \"error\", \"code\": \"missing-key\", "
                "\"message\": \"key 'lbProductVersion' in [main] is missing: the launcher shows "
                "3.5.1.1 as the second part of the window title (the version)\"},\n"
                "  {\"path\": \"" +
                file +
                "\", \"line\": 2, \"severity\": \"warning\", \"code\": \"unknown-key\", "
                "\"message\": \"key 'lbProductVersoin' in [main] is not read by the launcher; did "
                "you mean 'lbProductVersion'?\"}" +
                SampleSkinJson(main) + "\n]\n");
  // In JSON mode stdout holds only the array, and the summary goes to stderr.
  EXPECT_THAT(result.err, HasSubstr(Summary(1, 1 + kSampleSkinWarnings)));
  const std::string sampleMain =
      (fs::path(Source("data/ui/marovex")) / "MAIN.bmp").lexically_normal().string();
  EXPECT_EQ(Check({"--json", "--skin", Source("data/ui/marovex")}).out,
            "[" + SampleSkinJson(sampleMain).substr(1) + "\n]\n");
  EXPECT_EQ(Check({"--json", "--lang", Source("data/lang")}).out, "[]\n");
}

TEST_F(CheckCommandTest, ContrastWarningsInJson) {
  // Darkens the box x 192-448, y 88-108 (both ends included, as the message's ranges show) to
  // 0x404040. Black text there reads 2.0 : 1, so lb_Header gets a low-text-contrast warning. It
  // comes first and still exits clean.
  const std::vector<std::uint8_t> darkHeader = checktest::Picture(681, 521, [](int x, int y) {
    return x >= 192 && x <= 448 && y >= 88 && y <= 108 ? 0x404040u : checktest::kLightRgb;
  });
  Write("install/ui/marovex/MAIN.bmp", std::string(darkHeader.begin(), darkHeader.end()));
  const check::Result result = Check({"--json", "--skin", (root_ / "install/ui/marovex").string()});
  EXPECT_EQ(result.exitCode, check::kExitClean);
  const std::string main =
      (root_ / "install" / "ui" / "marovex" / "MAIN.bmp").lexically_normal().string();
  EXPECT_TRUE(result.out.starts_with(
      "[\n  {\"path\": \"" + main +
      "\", \"line\": null, \"severity\": \"warning\", \"code\": \"low-text-contrast\", "
      "\"message\": \"the background under lb_Header gives black text 2.0 : 1 (x 192-448, y "
      "88-108 of the picture); texts need 4.5 : 1 (below it the launcher draws the text on a "
      "plain backing)\"},\n"))
      << result.out;
  // On this plain light background lb_www's red reads 3.5 : 1 rather than the sample skin's 3.2 :
  // 1. The one text warning plus four link warnings make Summary(0, 5).
  EXPECT_THAT(result.out, HasSubstr("\"code\": \"low-link-contrast\", \"message\": \"the "
                                    "background under lb_www gives the link's red (while pointed "
                                    "at) 3.5 : 1 (x 496-680, y 496-508 of the picture)"));
  EXPECT_THAT(result.err, HasSubstr(Summary(0, 5)));
}

TEST_F(CheckCommandTest, SaysOnceThatTextFitIsNotChecked) {
  const check::Result without = Check({Install()});
  const std::string note = "note: text fit not checked";
  ASSERT_THAT(without.err, HasSubstr(note));
  // When find and rfind agree, the note was printed exactly once.
  EXPECT_EQ(without.err.find(note), without.err.rfind(note));

  // DPIs 96, 120, 144, 168 and 192 are 96 times 1, 1.25, 1.5, 1.75 and 2. Each sees 4 + 5 + 5 = 14
  // calls.
  TinyMeasure measure;
  const check::Result with = Check({Install()}, &measure);
  EXPECT_THAT(with.err, Not(HasSubstr(note)));
  // 4 link captions, 5 headers, 5 descriptions, at 100, 125, 150, 175 and 200 %.
  EXPECT_EQ(measure.calls,
            (std::map<int, int>{{96, 14}, {120, 14}, {144, 14}, {168, 14}, {192, 14}}));
}

}  // namespace
