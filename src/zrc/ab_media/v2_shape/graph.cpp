#include "zrc/ab_media/v2_shape/graph.hpp"

#include <utility>

#include "zrc/ab_media/shared/environment.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::ab_media::v2_shape {

AbMediaCompilerV2::AbMediaCompilerV2(const ComputeFields& record, const Features& features, const Graph& g)
    : Compiler(record, features), graph(g) {}

void AbMediaCompilerV2::add_container_node(ContainerNode node) { shared::add_environment_container(*this, std::move(node)); }

void AbMediaCompilerV2::add_compute_nodes() {
    // The grants on the audiences' ingestion report outlive the node, which these rooms no longer
    // build: stored rooms of data partners carry them.
    shared::add_environment_room(*this, graph.archive, graph.scripts, graph.validation,
                                 shared::AudiencesReport::data_partner);
}

media::Room compile(const Graph& graph, const ComputeFields& record, const Features& features) {
    AbMediaCompilerV2 c(record, features, graph);
    c.add_compute_nodes();
    return std::move(c).finish(c.has(shared::feature_name::DATA_PARTNER));
}

}  // namespace zrc::ab_media::v2_shape
