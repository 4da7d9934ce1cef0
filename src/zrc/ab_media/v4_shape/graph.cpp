#include "zrc/ab_media/v4_shape/graph.hpp"

#include <string>
#include <utility>

#include "text/concat.hpp"
#include "zrc/ab_media/shared/features.hpp"

namespace zrc::ab_media::v4_shape {

Compiler::Compiler(const Graph& g, const ComputeFields& record, const Features& features)
    : media::Compiler(record, features), graph(g) {}

void Compiler::add_python_node(PythonNode node) {
    shared::add_environment_container(*this, {
                                                 .name = node.name,
                                                 .script_path = node.script_path,
                                                 .mount_points = std::move(node.mount_points),
                                                 .skip_resource_settings = true,
                                             });
}

void Compiler::add_compute_nodes() {
    shared::add_environment_room(*this, graph.archive, graph.scripts, graph.validate, shared::AudiencesReport::none);
}

media::Room compile(const Graph& graph, const ComputeFields& record, const Features& features) {
    Compiler c(graph, record, features);
    c.add_compute_nodes();
    const bool data_partners = c.has(shared::feature_name::DATA_PARTNER);
    return std::move(c).finish(data_partners);
}

}  // namespace zrc::ab_media::v4_shape
