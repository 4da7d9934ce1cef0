#pragma once
// Data lab computations v7 to v15 for the tests: a default computation record, provides with the
// datasets asked for, compiled rooms of every version, and the readers of compiled rooms that the
// media insights tests use.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "mi_support.hpp"
#include "zrc/assets.hpp"
#include "zrc/data_lab/versions.hpp"

namespace dl_late_test {

using namespace mi_test;  // ids, element, branch, image, content, mounts, permissions
namespace dl = zrc::data_lab;

// "AA==" is a length-delimited empty attestation specification.
inline dl::shared::ComputeFields compute(std::uint64_t num_embeddings = 2) {
    return {
        .id = "lab-id",
        .name = "Lab",
        .publisherEmail = "pub@p",
        .numEmbeddings = num_embeddings,
        .matchingIdFormat = format_types::v0::FormatType::EMAIL,
        .matchingIdHashingAlgorithm = std::nullopt,
        .authenticationRootCertificatePem = "PEM",
        .driverEnclaveSpecification = {"driver", "AA==", 3},
        .pythonEnclaveSpecification = {"python", "AA==", 5},
    };
}

// Provides holding each of FLAGS as an optional dataset.
inline zrc::feature::Requirements provides(const std::vector<std::string>& flags) {
    zrc::feature::Requirements r;
    for (const auto& f : flags) r.optional.push_back({f, {zrc::feature::RequirementFlagValue{zrc::feature::Dataset{}}}});
    return r;
}

inline const std::vector<std::string> ALL_DATASETS = {"EMBEDDINGS_DATA", "DEMOGRAPHICS_DATA", "SEGMENTS_DATA"};
inline const std::vector<std::string> VERSIONS = {"v7", "v8", "v9", "v10", "v11", "v12", "v13", "v14", "v15"};

// The room of VERSION (v7 to v15) compiled from COMPUTE.
inline dr::DataRoom compile_room(std::string_view version, const dl::shared::ComputeFields& compute,
                            const std::vector<std::string>& flags = {}, dl::shared::FeatureSet features = {}) {
    const auto p = provides(flags);
    auto as = [&]<class V>() { return dl::v7_shape::compile(compute, std::move(features), p, V::graph); };
    if (version == "v7") return as.template operator()<dl::v7::V7>();
    if (version == "v8") return as.template operator()<dl::v8::V8>();
    if (version == "v9") return as.template operator()<dl::v9::V9>();
    if (version == "v10") return as.template operator()<dl::v10::V10>();
    if (version == "v11") return as.template operator()<dl::v11::V11>();
    if (version == "v12") return as.template operator()<dl::v12::V12>();
    if (version == "v13") return as.template operator()<dl::v13::V13>();
    if (version == "v14") return as.template operator()<dl::v14::V14>();
    return as.template operator()<dl::v15::V15>();
}

inline dr::DataRoom compile_room(std::string_view version, const std::vector<std::string>& flags = {},
                            dl::shared::FeatureSet features = {}) {
    return compile_room(version, compute(), flags, std::move(features));
}

// TEXT with its first FROM replaced by TO.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no " + std::string(from));
    return text.replace(at, from.size(), to);
}

inline std::vector<std::string> dependencies(const dr::DataRoom& room, std::string_view id) {
    return branch(room, id).dependencies;
}

}  // namespace dl_late_test
