// Must not compile: "homeConected" is no key of the English table. Built by the test
// message_key_typo_fails_the_build, which passes when the compiler refuses it.
#include "i18n/message_key.h"

constexpr MessageKey typo("homeConected");
