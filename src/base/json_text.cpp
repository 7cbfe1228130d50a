/*
 * Scans a text for nesting beyond the limit before it is handed to the parser. A refused text and
 * a syntax error both come back as a discarded value, so callers need a single check.
 */
#include "base/json_text.h"

namespace {

// Counts the nesting of arrays and objects outside strings; the parser checks everything else.
bool nestedWithinLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped: in "a\"[" the quote does not end the
            // string and the bracket is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 64 open levels pass; the 65th ends the scan.
            if (++depth > maxJsonDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

nlohmann::ordered_json parseJsonText(std::string_view text) {
    if (!nestedWithinLimit(text)) {
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    }
    return nlohmann::ordered_json::parse(text, nullptr, false);
}
