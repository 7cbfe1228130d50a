#pragma once

#include <string>
#include <string_view>

// Text conversions between the client's UTF-8 and the UTF-16 of the Win32 "W" functions, and the
// quoting of command-line arguments.
namespace Win32Text {

std::string toUtf8(std::wstring_view text);
// Malformed UTF-8 becomes the replacement character.
std::wstring fromUtf8(std::string_view text);

// `argument` in double quotes, escaped so that the C runtime's argument splitting gives it back
// unchanged. Executable paths are always quoted this way: an unquoted path with a blank lets
// CreateProcess run a program named after the path's first word.
std::wstring quoteArgument(std::wstring_view argument);

}  // namespace Win32Text
