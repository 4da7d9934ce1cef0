#include "zrc/versioned/document.hpp"

namespace zrc::versioned {

std::string not_built_text(std::string_view family, std::string_view key) {
    std::string text(family);
    text.append(" version ").append(key).append(" is not built yet");
    return text;
}

void fail_not_built(std::string_view family, std::string_view key) { throw json::Error(not_built_text(family, key)); }

}  // namespace zrc::versioned
