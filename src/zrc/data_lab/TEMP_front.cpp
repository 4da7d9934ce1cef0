#include "zrc/data_lab/TEMP_front.hpp"

#include "json/writer.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_lab {
namespace dr = kelvo_data_room_api::proto::data_room;
namespace vc = validation_config::v0;
using format_types::v0::FormatType;

void compiler::check_num_embeddings(std::uint64_t n) {
    if (n > 65536) throw error::CompileError("numEmbeddings " + std::to_string(n) + " exceeds the limit of 65536");
}
dr::Permission v0::P::execute_compute(std::string_view id) { return {dr::ExecuteComputePermission{std::string(id)}}; }
dr::Permission v0::P::retrieve_compute_result(std::string_view id) {
    return {dr::RetrieveComputeResultPermission{std::string(id)}};
}
static vc::ColumnValidationV0 col(std::string n, FormatType f, bool null) { return {std::move(n), f, null, {}, {}}; }
static vc::TableValidationV0 uniq(std::vector<std::uint64_t> k) { return {{}, vc::UniquenessValidationRule{{{std::move(k)}}}, {}}; }
validation_config::ValidationConfig v1::matching_validation_config(FormatType f, std::optional<format_types::v0::HashingAlgorithm> h) {
    return vc::ValidationConfigV0{{col("user_id", FormatType::STRING, false), col("matching_id", h ? FormatType::HASH_SHA256_HEX : f, false)}, uniq({0, 1})};
}
validation_config::ValidationConfig v6::segments_validation_config() {
    return vc::ValidationConfigV0{{col("user_id", FormatType::STRING, false), col("segment", FormatType::STRING, false)}, uniq({0, 1})};
}
validation_config::ValidationConfig v6::demographics_validation_config() {
    return vc::ValidationConfigV0{{col("user_id", FormatType::STRING, false), col("age", FormatType::STRING, true), col("gender", FormatType::STRING, true)}, uniq({0})};
}
validation_config::ValidationConfig v6::embeddings_validation_config(std::uint64_t n) {
    compiler::check_num_embeddings(n);
    vc::ValidationConfigV0 c{{col("user_id", FormatType::STRING, false), col("scope", FormatType::STRING, true)}, uniq({0, 1})};
    for (std::uint64_t i = 0; i < n; ++i) c.columns.push_back(col("e" + std::to_string(i), FormatType::FLOAT, true));
    return c;
}
std::string v6::DataLabConfigV1::to_json() const {
    json::Writer w;
    auto one = [&w](std::string_view key, const std::optional<DataLabDatasetConfigV0>& d) {
        w.plain_key(key);
        if (!d) { w.null(); return; }
        w.begin_object(); w.plain_key("path"); w.string(d->path); w.end_object();
    };
    w.begin_object();
    one("dataset_users", dataset_users);
    one("dataset_segments", dataset_segments);
    one("dataset_demographics", dataset_demographics);
    one("dataset_embeddings", dataset_embeddings);
    w.end_object();
    return w.take();
}
}  // namespace zrc::data_lab
