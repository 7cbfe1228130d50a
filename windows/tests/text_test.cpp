/*
 * Checks argument quoting and UTF-8 conversion by undoing them: the Windows parser splits the
 * quoted text again, and converted text is converted back.
 */
#include "platform/windows/win32/win32_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <vector>

namespace {

// How the C runtime splits a command line into arguments.
std::vector<std::wstring> splitCommandLine(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> result(arguments, arguments + count);
    LocalFree(arguments);
    return result;
}

}  // namespace

class QuoteArgument : public testing::TestWithParam<std::wstring> {};

TEST_P(QuoteArgument, SplitsBackToTheSameArgument) {
    const std::wstring quoted = Win32Text::quoteArgument(GetParam());
    EXPECT_EQ(quoted.front(), L'"');
    EXPECT_EQ(quoted.back(), L'"');
    // The argument stands in the middle because the first word of a command line is parsed by
    // simpler rules, and "next" shows that the closing quote really ended it.
    const std::vector<std::wstring> arguments = splitCommandLine(L"prog.exe " + quoted + L" next");
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[1], GetParam());
    EXPECT_EQ(arguments[2], L"next");
}

// Backslashes are special only before a quote: a trailing one must be doubled ahead of the closing
// quote, and the two before the quote in the fifth value become five.
INSTANTIATE_TEST_SUITE_P(
    Arguments, QuoteArgument,
    testing::Values(L"C:\\Nuvro\\nuvro-core-windows-amd64.exe",
                    L"C:\\Program Files\\Nuvro\\data\\app\\assets\\.config\\nuvro\\core.exe",
                    L"C:\\folder with trailing backslash\\", L"say \"hi\"", L"a\\\\\"b",
                    L"C:\\用户\\加速器\\Nuvro.exe", L""));

TEST(Utf8, RoundTripsThroughUtf16) {
    for (const std::string text : {"", "plain", "设置注册表成功", "Ünïcödé ✓"}) {
        EXPECT_EQ(Win32Text::toUtf8(Win32Text::fromUtf8(text)), text);
    }
    // The byte 0xFF never occurs in UTF-8 and must become the replacement character.
    EXPECT_EQ(Win32Text::fromUtf8("\xff"), L"\xFFFD");
}
