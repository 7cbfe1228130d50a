/*
 * Checks that protected bytes can be turned back into the exact input and do not contain it, and
 * that a blob altered in any of the listed ways gives no result. The damage cases are functions
 * run on a fresh blob, so one test body serves them all.
 */
#include "platform/windows/win32/windows_data_protection.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string kUserFile =
    "{\"uuid\":\"5b1c\",\"email\":\"ana@example.com\",\"token\":\"eyJhbGciOiJIUzI1NiJ9.session\"}";

}  // namespace

TEST(DataProtection, RoundTripsAndHidesThePlainBytes) {
    // The explicit length of 10 keeps the zero byte and what follows; without it the string would
    // end after "pass".
    const std::string binary("pass\0word\xff", 10);
    for (const std::string& plain : {kUserFile, binary, std::string(64 * 1024, 'x')}) {
        const auto protectedBytes = WindowsDataProtection::protect(plain);
        ASSERT_TRUE(protectedBytes);
        EXPECT_EQ(protectedBytes->find(plain), std::string::npos);
        EXPECT_EQ(WindowsDataProtection::unprotect(*protectedBytes), plain);
    }
}

struct DamageCase {
    const char* name;
    // Takes the blob by value, so a case can change its copy freely and return it.
    std::function<std::string(std::string)> damage;
};

class TamperedBlob : public testing::TestWithParam<DamageCase> {};

TEST_P(TamperedBlob, IsRefused) {
    const auto protectedBytes = WindowsDataProtection::protect(kUserFile);
    ASSERT_TRUE(protectedBytes);
    EXPECT_EQ(WindowsDataProtection::unprotect(GetParam().damage(*protectedBytes)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, TamperedBlob,
    testing::Values(
        DamageCase{"lastByteFlipped",
                   [](std::string blob) {
                       // Flipping the lowest bit changes the byte whatever its value, so the blob
                       // is sure to differ.
                       blob.back() = static_cast<char>(blob.back() ^ 0x01);
                       return blob;
                   }},
        DamageCase{"truncated", [](std::string blob) { return blob.substr(0, blob.size() - 1); }},
        DamageCase{"halfOnly", [](std::string blob) { return blob.substr(0, blob.size() / 2); }},
        DamageCase{"plainJsonOfAnEarlierVersion", [](std::string) { return kUserFile; }},
        DamageCase{"empty", [](std::string) { return std::string(); }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });
