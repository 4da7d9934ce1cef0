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

std::string_view mount_path(std::string_view node_id, std::string_view name) {
    if (!stays_below_input(name)) {
        throw error::CompileError("Node " + text::debug_quoted(node_id) + " cannot be mounted as a dependency: its name " +
                                  text::debug_quoted(name) + " must be a relative path without \"..\" segments");
    }
    return name;
}

}  // namespace zrc::data_science::shared
