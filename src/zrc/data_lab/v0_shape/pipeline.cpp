#include "zrc/data_lab/v0_shape/pipeline.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zrc/data_lab/shared/config.hpp"
#include "zrc/media/table_configs.hpp"
#include "zrc/media/version.hpp"

namespace zrc::data_lab::v0_shape {

using media::demographics_validation_config;
using media::embeddings_validation_config;
using media::matching_validation_config;
using media::segments_validation_config;
using media::users_validation_config;
using shared::Compiler;
using shared::ComputeFields;
using shared::DataLabConfigV0;
using shared::DataLabConfigV1;
using shared::DataLabDatasetConfigV0;
namespace cc = shared::cc;
namespace node = shared::node;

namespace {

constexpr std::string_view FORCE_SPARK_VALIDATION = "FORCE_SPARK_VALIDATION";

std::string suffixed(std::string_view id, std::string_view suffix) {
    std::string s(id);
    s.append(suffix);
    return s;
}

struct Dataset {
    std::string_view id;    // the leaf, the validation prefix and the mount name
    std::string_view flag;  // the provided flag that admits it; empty: always there
};

constexpr Dataset USERS{"dataset_users", {}};
constexpr Dataset SEGMENTS{"dataset_segments", "SEGMENTS_DATA"};
constexpr Dataset DEMOGRAPHICS{"dataset_demographics", "DEMOGRAPHICS_DATA"};
constexpr Dataset EMBEDDINGS{"dataset_embeddings", "EMBEDDINGS_DATA"};

struct Slot {
    std::string_view id;
    validation_config::ValidationConfig config;
};

class Run {
public:
    Run(Compiler& c, const Pipeline& p) : c_(c), p_(p), parquet_(p.parquet) {}

    void datasets() {
        std::vector<Slot> slots;
        const ComputeFields& r = c_.compute;
        slots.push_back({USERS.id, p_.unique_matching_ids
                                       ? users_validation_config(r.matchingIdFormat, r.matchingIdHashingAlgorithm)
                                       : matching_validation_config(r.matchingIdFormat, r.matchingIdHashingAlgorithm)});
        if (!p_.segments_optional || present(SEGMENTS)) slots.push_back({SEGMENTS.id, segments_validation_config()});
        if (present(DEMOGRAPHICS)) slots.push_back({DEMOGRAPHICS.id, demographics_validation_config()});
        if (present(EMBEDDINGS)) slots.push_back({EMBEDDINGS.id, embeddings_validation_config(r.numEmbeddings)});
        for (const Slot& slot : slots) validate(slot);
    }

    void statistics() {
        c_.add_asset_node(node::STATISTICS_SCRIPT, p_.script);
        c_.add_static_node(node::CONFIG, config_json());

        std::vector<cc::MountPoint> mounts{{"publisher_data_statistics.py", std::string(node::STATISTICS_SCRIPT)},
                                           {"datalab_config.json", std::string(node::CONFIG)}};
        std::vector<std::string> dependencies{std::string(node::CONFIG), std::string(node::STATISTICS_SCRIPT)};
        if (!p_.archive.empty()) {
            mounts.push_back(media::archive_mount());
            dependencies.emplace_back(node::ARCHIVE);
        }
        for (std::string_view id : validated_) {
            mounts.push_back({std::string(id), suffixed(id, "_validation")});
            dependencies.push_back(suffixed(id, "_validation"));
        }
        for (std::string_view id : validated_) dependencies.push_back(suffixed(id, "_validation_check"));
        c_.add_container_node(node::STATISTICS, "/input/publisher_data_statistics.py", std::move(mounts),
                              dependencies);
        c_.allow_compute({node::STATISTICS});
        c_.allow_room();
    }

private:
    bool present(const Dataset& d) const { return c_.provides_dataset(d.flag); }

    void validate(const Slot& slot) {
        const std::string_view x = slot.id;
        c_.add_leaf(x);
        const bool force_spark = c_.has_feature(FORCE_SPARK_VALIDATION);
        p_.validate(c_.elements, media::table_validation(c_, x, slot.config, {true, force_spark}));
        validated_.push_back(x);
        const std::string check = suffixed(x, "_validation_check"), report = suffixed(x, "_validation_report");
        c_.allow_leaf(x);
        c_.allow_compute({check, report});
        if (parquet_) c_.allow_compute({suffixed(x, "_validation_log")});
    }

    // Each dataset at its mount, as the validation node writes it: the node's output itself
    // (CSV) up to v2, its "dataset.parquet" from v3 on.
    std::optional<DataLabDatasetConfigV0> entry(const Dataset& d, bool there) const {
        if (!there) return std::nullopt;
        std::string path = suffixed("/input/", d.id);
        if (parquet_) path.append("/dataset.parquet");
        return DataLabDatasetConfigV0{std::move(path)};
    }

    std::string config_json() const {
        const bool demographics = present(DEMOGRAPHICS), embeddings = present(EMBEDDINGS);
        const bool segments = !p_.segments_optional || present(SEGMENTS);
        auto users = *entry(USERS, true);
        if (!parquet_) {
            return DataLabConfigV0{std::move(users), entry(SEGMENTS, segments), entry(DEMOGRAPHICS, demographics),
                                   entry(EMBEDDINGS, embeddings)}
                .to_json();
        }
        return DataLabConfigV1{std::move(users), entry(SEGMENTS, segments), entry(DEMOGRAPHICS, demographics),
                               entry(EMBEDDINGS, embeddings)}
            .to_json();
    }

    Compiler& c_;
    const Pipeline& p_;
    const bool parquet_;
    std::vector<std::string_view> validated_;
};

}  // namespace

Room compile(const ComputeFields& compute, FeatureSet features, const feature::Requirements& provides,
             const Pipeline& pipeline) {
    Compiler c(compute, std::move(features), provides);
    if (!pipeline.archive.empty()) c.add_asset_node(node::ARCHIVE, pipeline.archive);
    c.add_attestation_specifications();
    Run run(c, pipeline);
    run.datasets();
    run.statistics();
    c.add_authentication_method();
    return std::move(c).finish();
}

}  // namespace zrc::data_lab::v0_shape
