#pragma once
// What the descriptor of a media room version names besides its records: the validation builder
// of its tables (validate_table) and the folders of its scripts. A version states only what it
// changes: the builder it takes in place of its predecessor's, the scripts it brings anew.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "zrc/media/compiler.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::media {

// The validation nodes of the table TABLE (also its data node), run by the room's enclaves.
using Validate = void (*)(Compiler& c, std::string_view table, const validation_config::ValidationConfig& config);

// TABLE's validation (the table is its own data node) with OPTIONS, run by the enclaves of the
// compile state C: a media room's (Compiler) or a data lab's.
template <class C>
validation::TableValidation table_validation(const C& c, std::string_view table,
                                             const validation_config::ValidationConfig& config,
                                             validation::frame::Options options) {
    return {table,
            table,
            config,
            {c.driver_attestation_id, c.driver_worker_protocol, c.python_attestation_id, c.python_worker_protocol},
            options};
}

// A Validate that runs the validation builder BUILDER through the one dispatcher
// (validation::validate_with, zrc/validation/builders.hpp), its TableValidation filled from the
// compile state; the builders that can write Parquet write it, without forced Spark validation.
// The rooms' graphs grant no validation environment's report, so the builder validates in the
// worker's own Python.
template <const auto& Builder>
void validate_table(Compiler& c, std::string_view table, const validation_config::ValidationConfig& config) {
    static_assert(Builder.version.environment == validation::frame::Environment::none,
                  "a builder of a media room's audiences");
    validation::validate_with<Builder>(c.elements, table_validation(c, table, config, {.write_parquet = true}));
}

// Where a version's scripts are: each script is named by the node that runs it, and lives in the
// folder of the version that brought its text, "<kind>/<folder>/scripts/<node>.py" below assets/.
class Scripts {
public:
    // Every script of KIND ("media_insights") in FOLDER ("v0").
    constexpr Scripts(std::string_view kind, std::string_view folder) : kind_(kind), folder_(folder) {}

    // These scripts with those of NODES in FOLDER.
    constexpr Scripts with(std::string_view folder, std::initializer_list<std::string_view> nodes) const {
        Scripts out = *this;
        for (std::string_view node : nodes) {
            std::size_t i = 0;
            while (i < out.count_ && out.moved_[i].first != node) ++i;
            if (i == out.count_) {
                if (out.count_ == out.moved_.size()) throw "more scripts than a version holds";
                ++out.count_;
            }
            out.moved_[i] = {node, folder};
        }
        return out;
    }

    // The asset of the script of NODE: "media_insights/v1/scripts/overlap_basic.py".
    std::string asset(std::string_view node) const {
        std::string_view folder = folder_;
        for (std::size_t i = 0; i < count_; ++i) {
            if (moved_[i].first == node) folder = moved_[i].second;
        }
        std::string out;
        out.reserve(kind_.size() + folder.size() + node.size() + 13);
        out.append(kind_).append("/").append(folder).append("/scripts/").append(node).append(".py");
        return out;
    }

private:
    std::string_view kind_;
    std::string_view folder_;
    // The scripts not in folder_, by node: {node, folder}.
    std::array<std::pair<std::string_view, std::string_view>, 32> moved_{};
    std::size_t count_ = 0;
};

}  // namespace zrc::media
