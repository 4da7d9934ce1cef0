#pragma once
#include <string>
#include <string_view>

namespace zrc::text {

// A followed by B, allocated once.
inline std::string concat(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
}

}  // namespace zrc::text
