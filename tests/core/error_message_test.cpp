/*
 * Checks WithClosingFullStop on a table of messages: a full stop is added only when the last
 * character sorts after '.', so digits, letters and '/' get one, while '!', '-', closing brackets
 * and quotes, an existing full stop and an empty message are left as they are.
 */
#include "core/error_message.h"

#include <gtest/gtest.h>

namespace {

struct FullStopCase {
  const wchar_t* message;
  const wchar_t* shown;
};

class WithClosingFullStopTest : public testing::TestWithParam<FullStopCase> {};

TEST_P(WithClosingFullStopTest, AppendsAFullStopOnlyAfterCharactersSortingAfterIt) {
  EXPECT_EQ(marovex::WithClosingFullStop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, WithClosingFullStopTest,
    testing::Values(FullStopCase{L"Boom", L"Boom."}, FullStopCase{L"Done.", L"Done."},
                    FullStopCase{L"(x)", L"(x)"},
                    FullStopCase{L"He said \"no\"", L"He said \"no\""},
                    FullStopCase{L"Wait!", L"Wait!"},     // '!' sorts before '.'
                    FullStopCase{L"File 3", L"File 3."},  // digits sort after '.'
                    FullStopCase{L"a/", L"a/."},          // '/' is the next character after '.'
                    FullStopCase{L"-", L"-"},             // '-' is the one just before
                    FullStopCase{L"Fehler \u00e4", L"Fehler \u00e4."}, FullStopCase{L"", L""}));

}  // namespace
