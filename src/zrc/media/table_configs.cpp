#include "zrc/media/table_configs.hpp"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "zrc/error/error.hpp"

namespace zrc::media {

namespace vc = validation_config::v0;
using format_types::v0::FormatType;

namespace {

vc::ColumnValidationV0 column(std::string name, FormatType format, bool allow_null) {
    return {.name = std::move(name), .formatType = format, .allowNull = allow_null};
}

ValidationConfig config(std::vector<vc::ColumnValidationV0> columns,
                        std::initializer_list<std::initializer_list<std::uint64_t>> unique_keys) {
    vc::UniquenessValidationRule uniqueness;
    for (const auto& key : unique_keys) uniqueness.uniqueKeys.push_back({std::vector<std::uint64_t>(key)});
    return vc::ValidationConfigV0{std::move(columns), vc::TableValidationV0{.uniqueness = std::move(uniqueness)}};
}

// Hashed matching ids are SHA-256 hex whatever format the record names.
FormatType matching_id_format(FormatType format, std::optional<format_types::v0::HashingAlgorithm> hashing) {
    return hashing ? FormatType::HASH_SHA256_HEX : format;
}

std::vector<vc::ColumnValidationV0> matching_columns(FormatType format,
                                                     std::optional<format_types::v0::HashingAlgorithm> hashing) {
    return {column("user_id", FormatType::STRING, false),
            column("matching_id", matching_id_format(format, hashing), false)};
}

}  // namespace

void check_num_embeddings(std::uint64_t num_embeddings) {
    if (num_embeddings <= MAX_NUM_EMBEDDINGS) return;
    throw error::CompileError("numEmbeddings " + std::to_string(num_embeddings) + " exceeds the limit of " +
                              std::to_string(MAX_NUM_EMBEDDINGS));
}

ValidationConfig advertiser_validation_config(FormatType matching_id_format) {
    return vc::ValidationConfigV0{
        .columns = {vc::ColumnValidationV0{.name = "matching_id", .formatType = matching_id_format, .allowNull = false},
                    vc::ColumnValidationV0{.name = "audience_type", .formatType = FormatType::STRING, .allowNull = false}},
        .table = vc::TableValidationV0{},
    };
}

ValidationConfig users_validation_config(FormatType format, std::optional<format_types::v0::HashingAlgorithm> hashing) {
    return config(matching_columns(format, hashing), {{0}, {1}});
}

ValidationConfig matching_validation_config(FormatType format,
                                            std::optional<format_types::v0::HashingAlgorithm> hashing) {
    return config(matching_columns(format, hashing), {{0, 1}});
}

ValidationConfig segments_validation_config() {
    return config({column("user_id", FormatType::STRING, false), column("segment", FormatType::STRING, false)},
                  {{0, 1}});
}

ValidationConfig demographics_validation_config() {
    return config({column("user_id", FormatType::STRING, false), column("age", FormatType::STRING, true),
                   column("gender", FormatType::STRING, true)},
                  {{0}});
}

ValidationConfig embeddings_validation_config(std::uint64_t num_embeddings) {
    check_num_embeddings(num_embeddings);
    std::vector<vc::ColumnValidationV0> columns{column("user_id", FormatType::STRING, false),
                                                column("scope", FormatType::STRING, true)};
    columns.reserve(2 + num_embeddings);
    for (std::uint64_t i = 0; i < num_embeddings; ++i) columns.push_back(column("e" + std::to_string(i), FormatType::FLOAT, true));
    return config(std::move(columns), {{0, 1}});
}

}  // namespace zrc::media
