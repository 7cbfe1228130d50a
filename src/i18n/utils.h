#pragma once

namespace Utils {

// True while the current display language is Arabic; mirrored layouts read it.
bool isArLanguage();

}  // namespace Utils
