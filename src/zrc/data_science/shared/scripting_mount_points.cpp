#include "zrc/data_science/shared/scripting_mount_points.hpp"

#include "text/quote.hpp"

namespace zrc::data_science::shared {

namespace {

// Whether "/input/" + NAME stays below "/input/": not absolute, and no segment climbs out.
bool stays_below_input(std::string_view name) {
    if (name.starts_with('/')) return false;
    while (true) {
        const auto slash = name.find('/');
        if (name.substr(0, slash) == "..") return false;
        if (slash == std::string_view::npos) return true;
        name.remove_prefix(slash + 1);
    }
}

}  // namespace

MountPoint dependency_mount_point(std::string_view node_id, std::string_view name, std::string enclave_node_id) {
    if (!stays_below_input(name)) {
        throw error::CompileError("Node " + text::debug_quoted(node_id) + " cannot be mounted as a dependency: its name " +
                                  text::debug_quoted(name) + " must be a relative path without \"..\" segments");
    }
    return MountPoint{std::string(name), std::move(enclave_node_id)};
}

}  // namespace zrc::data_science::shared
