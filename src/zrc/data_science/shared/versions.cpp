#include "zrc/data_science/shared/versions.hpp"

namespace zrc::data_science::shared {

std::string not_built_text(std::size_t index) {
    return "data science version " + std::string(version_keys[index]) + " is not built yet";
}

void fail_not_built(std::size_t index) { throw json::Error(not_built_text(index)); }

}  // namespace zrc::data_science::shared
