#include "zrc/media/create.hpp"

namespace zrc::media {

using compatibility::And;
using compatibility::Or;
using compatibility::RequirementOp;
using feature::RequirementFlag;

namespace {

RequirementFlag dataset(std::string name) { return {std::move(name), {feature::RequirementFlagValue(feature::Dataset{})}}; }

}  // namespace

compatibility::ConsumerRequirements consumer_requirements(bool insights, bool lookalike,
                                                          format_types::v0::FormatType matching_id_format,
                                                          std::optional<format_types::v0::HashingAlgorithm> hashing) {
    compatibility::ConsumerRequirements out;
    out.optional = {dataset("DEMOGRAPHICS_DATA"), dataset("EMBEDDINGS_DATA"), dataset("SEGMENTS_DATA"),
                    RequirementFlag::from_supported("MULTIPLE_MATCHING_ID")};
    And required;
    required.children.emplace_back(dataset("MATCHING_DATA"));
    if (insights) required.children.emplace_back(dataset("SEGMENTS_DATA"));
    if (lookalike) {
        Or either;
        either.children.emplace_back(dataset("SEGMENTS_DATA"));
        either.children.emplace_back(dataset("EMBEDDINGS_DATA"));
        required.children.emplace_back(std::move(either));
    }
    required.children.emplace_back(RequirementFlag::from_matching_id_format(matching_id_format));
    required.children.emplace_back(RequirementFlag::from_matching_id_hashing_algorithm(hashing));
    out.required = RequirementOp(std::move(required));
    return out;
}

}  // namespace zrc::media
