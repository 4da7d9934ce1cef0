#include "zrc/data_lab/data_room/data_lab.hpp"

#include <type_traits>
#include <utility>

#include "json/schema.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::data_lab::data_room {

using error::CompileError;
using feature::RequirementFlag;

namespace {

// Labs and creation inputs are read from text with the usual 128 levels, but a value skipped under
// a key of no member may nest deeper: it is only checked for being well-formed.
constexpr json::Nesting kNesting{.levels = 127, .skipped_count = false};

}  // namespace

DataLabV0 offer_of_new_lab(std::size_t version, const shared::CreateSwitches& s, format_types::v0::FormatType format,
                           std::optional<format_types::v0::HashingAlgorithm> hashing) {
    shared::Offer offer = versioned::with_version_as<Versions, shared::Offer>(
        version, [&]<class V>(std::type_identity<V>, auto) { return V::offer(s, format, hashing); });
    return {std::move(offer.features), std::move(offer.provides), {}};
}

void json_read(json::Source& source, DataLabComputeOrUnknown& value) {
    versioned::read_known_or_unknown(source, value.known);
}

void json_write(json::Writer& writer, const DataLabComputeOrUnknown& value) { json_write(writer, value.known); }

ZRC_JSON_DEFINE(DataLabV0, json::record("DataLabV0",
    json::field("features", &DataLabV0::features),
    json::field("provides", &DataLabV0::provides),
    json::field("compute", &DataLabV0::compute)));

ZRC_JSON_DEFINE(DataLab, json::one_key_union("DataLab", json::newtype("v0")));

DataLab DataLab::create(CreateDataLab&& input) {
    return versioned::with_version_as<Versions, DataLab>(
        input.index(), [&input]<class V>(std::type_identity<V>, auto I) {
            auto& record = std::get<I>(input);
            DataLabV0 lab = offer_of_new_lab(I, shared::switches_of(record), record.matchingIdFormat,
                                             record.matchingIdHashingAlgorithm);
            typename V::Compute compute;
            static_cast<shared::ComputeFields&>(compute) = shared::take_compute(std::move(record));
            lab.compute.known.emplace(std::in_place_index<I>, std::move(compute));
            return DataLab(std::move(lab));
        });
}

bool DataLab::is_compatible_with_lookalike_requirements(const feature::Requirements& room) const {
    const feature::Requirements& lab = inner().provides;
    const bool room_takes_what_lab_requires = std::ranges::all_of(lab.required, [&room](const RequirementFlag& f) {
        return room.contains_optional(f) || room.contains_required(f);
    });
    const bool lab_gives_what_room_requires = std::ranges::all_of(room.required, [&lab](const RequirementFlag& f) {
        return lab.contains_optional(f) || lab.contains_required(f);
    });
    return room_takes_what_lab_requires && lab_gives_what_room_requires;
}

bool DataLab::is_compatible_with_ab_media_dav(const media::compatibility::ConsumerRequirements& room) const {
    return media::compatibility::ConsumerRequirements::is_compatible_with(room, inner().provides);
}

shared::Room compile_data_lab(const DataLab& lab) {
    const DataLabV0& inner = lab.inner();
    shared::FeatureSet features = shared::feature_set(inner.features);
    if (!inner.compute.known) throw CompileError(std::string(UNKNOWN_COMPUTE));
    const DataLabCompute& compute = *inner.compute.known;
    return versioned::with_version_as<Versions, shared::Room>(
        compute.index(), [&]<class V>(std::type_identity<V>, auto I) {
            return V::compile_compute(std::get<I>(compute), std::move(features), inner.provides);
        });
}

DataLab update_enclave_specifications(DataLab lab, EnclaveSpecification driver, EnclaveSpecification python,
                                      std::string root_certificate_pem) {
    DataLabV0& inner = lab.inner();
    if (!inner.compute.known) throw CompileError(std::string(UNKNOWN_COMPUTE));
    std::visit(
        [&](auto& record) {
            if constexpr (requires { record.authenticationRootCertificatePem; }) {
                record.authenticationRootCertificatePem = std::move(root_certificate_pem);
                record.driverEnclaveSpecification = std::move(driver);
                record.pythonEnclaveSpecification = std::move(python);
            }
        },
        static_cast<DataLabCompute::Variant&>(*inner.compute.known));
    return lab;
}

std::string create_data_lab_serialized(std::string_view input) {
    return DataLab::create(versioned::read_or_throw<CreateDataLab>(input, kNesting)).to_json();
}

wire::Bytes compile_data_lab_serialized(std::string_view input) {
    return compile_data_lab(read_data_lab(input)).encode();
}

std::vector<std::string> get_data_lab_features_serialized(std::string_view input) {
    return std::move(read_data_lab(input).inner().features);
}

DataLab read_data_lab(std::string_view text) { return versioned::read_or_throw<DataLab>(text, kNesting); }

std::string update_enclave_specifications_serialized(std::string_view data_lab, std::string_view driver_spec,
                                                     std::string_view python_spec, std::string root_certificate_pem) {
    DataLab lab = read_data_lab(data_lab);
    EnclaveSpecification driver = versioned::read_or_throw<EnclaveSpecification>(driver_spec);
    EnclaveSpecification python = versioned::read_or_throw<EnclaveSpecification>(python_spec);
    return update_enclave_specifications(std::move(lab), std::move(driver), std::move(python),
                                         std::move(root_certificate_pem))
        .to_json();
}

}  // namespace zrc::data_lab::data_room
