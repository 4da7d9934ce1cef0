#include "zrc/data_lab/v13/embeddings.hpp"

#include <string>

#include "text/concat.hpp"
#include "zrc/media/table_configs.hpp"

namespace zrc::data_lab::v13 {

namespace vc = validation_config::v0;
using format_types::v0::FormatType;

validation_config::ValidationConfig embeddings_validation_config(std::uint64_t num_embeddings) {
    media::check_num_embeddings(num_embeddings);
    vc::ValidationConfigV0 config{
        .columns = {{"user_id", FormatType::STRING, false, {}, {}}, {"scope", FormatType::STRING, false, {}, {}}},
        .table = vc::TableValidationV0{.uniqueness = vc::UniquenessValidationRule{{vc::ColumnTuple{{0, 1}}}}},
    };
    config.columns.reserve(2 + num_embeddings);
    for (std::uint64_t i = 0; i < num_embeddings; ++i) {
        config.columns.push_back({text::concat("e", std::to_string(i)), FormatType::FLOAT, true, {}, {}});
    }
    return config;
}

}  // namespace zrc::data_lab::v13
