#include "zrc/data_lab/compiler/data_lab.hpp"

#include <array>
#include <type_traits>
#include <utility>

#include "json/schema.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::data_lab::compiler {

using error::CompileError;
using feature::RequirementFlag;

namespace {

// Labs and creation inputs are read from text with the usual 128 levels, but a value skipped under
// a key of no member may nest deeper: it is only checked for being well-formed.
constexpr json::Nesting kNesting{.levels = 127, .skipped_count = false};

// ---- creation: what a new lab of version N offers ----------------------------------------------

// The creation switch a feature or flag follows.
enum class When : std::uint8_t { always, segments, demographics, embeddings, force_spark, drop_invalid_rows };

struct Row {
    std::string_view name;
    std::size_t from;  // the first version that writes it
    When when;
};

// The features in the order they are written; the last version is always the newest.
constexpr std::array<Row, 16> FEATURES{{
    {"USE_ANNOTATED_PARQUET_VALIDATION", 15, When::always},
    {"VALIDATION_FILE_TYPE_DETECTION", 14, When::always},
    {"FIXED_MULTIPLE_MATCHING_ID_BUG", 13, When::always},
    {"FIXED_VALIDATION_DROP_DUPLICATES_BUG", 8, When::always},
    {"FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS", 9, When::always},
    {"COMPUTE_STATISTICS", 0, When::always},
    {"VALIDATE_MATCHING", 0, When::always},
    {"OPTIONAL_SEGMENTS_DATASET", 2, When::always},
    {"FIXED_DEMOGRAPHICS_NA_BUG", 5, When::always},
    {"FIXED_SEGMENTS_DIST_DEDUPE_BUG", 6, When::always},
    {"MDCR_DATA_NODE_NAMES", 7, When::always},
    {"VALIDATE_SEGMENTS", 0, When::segments},
    {"VALIDATE_DEMOGRAPHICS", 0, When::demographics},
    {"VALIDATE_EMBEDDINGS", 0, When::embeddings},
    {"FORCE_SPARK_VALIDATION", 4, When::force_spark},
    {"DROP_INVALID_ROWS", 7, When::drop_invalid_rows},
}};

constexpr std::array<Row, 4> OPTIONAL_DATASETS{{
    {"MATCHING_DATA", 0, When::always},
    {"SEGMENTS_DATA", 0, When::segments},
    {"DEMOGRAPHICS_DATA", 0, When::demographics},
    {"EMBEDDINGS_DATA", 0, When::embeddings},
}};

constexpr std::array<Row, 2> REQUIRED{{
    {"MULTIPLE_MATCHING_ID", 1, When::always},
    {"DROP_INVALID_ROWS", 7, When::drop_invalid_rows},
}};

bool holds(When when, const shared::CreateSwitches& s) {
    switch (when) {
        case When::always: return true;
        case When::segments: return s.has_segments;  // always on for v0 and v1
        case When::demographics: return s.has_demographics;
        case When::embeddings: return s.has_embeddings;
        case When::force_spark: return s.force_spark_validation;
        case When::drop_invalid_rows: return s.drop_invalid_rows;
    }
    return false;
}

template <std::size_t N, class Make>
void add_rows(const std::array<Row, N>& rows, std::size_t version, const shared::CreateSwitches& s, Make make) {
    for (const Row& row : rows) {
        if (version >= row.from && holds(row.when, s)) make(row.name);
    }
}

}  // namespace

DataLabV0 offer_of_new_lab(std::size_t version, const shared::CreateSwitches& s, format_types::v0::FormatType format,
                           std::optional<format_types::v0::HashingAlgorithm> hashing) {
    DataLabV0 lab;
    add_rows(FEATURES, version, s, [&lab](std::string_view name) { lab.features.emplace_back(name); });
    add_rows(OPTIONAL_DATASETS, version, s, [&lab](std::string_view name) {
        lab.provides.optional.push_back({std::string(name), {feature::RequirementFlagValue(feature::Dataset{})}});
    });
    lab.provides.optional.push_back(RequirementFlag::from_matching_id_format(format));
    lab.provides.optional.push_back(RequirementFlag::from_matching_id_hashing_algorithm(hashing));
    add_rows(REQUIRED, version, s, [&lab](std::string_view name) {
        lab.provides.required.push_back(RequirementFlag::from_supported(std::string(name)));
    });
    return lab;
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

}  // namespace zrc::data_lab::compiler
